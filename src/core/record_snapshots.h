// Test builds only: hand-over adapts the static records in place, so a
// test program that starts the plug-in many times puts each record back
// as it was before its first hand-over.
#pragma once

#include "core/records.h"

namespace zrk {

#if defined(ZRK_TEST_SEAMS)
// Keeps a copy of the record and its member lists the first time it is seen.
void RememberRecordForTesting(ClassDefinition *definition);
// Writes every remembered copy back.
void RestoreRecordsForTesting();
#endif

}  // namespace zrk
