// Audits that report, and never change or refuse, a record: members
// marked console-safe inside a console-unsafe class or module, and
// standard-accessor properties that lie outside the instance data.
#pragma once

#include "core/records.h"

namespace zrk {

// The console-safety audit of a class or class extension (only when its
// flags hold a bit other than 0x4; the shared property "Debugging" is
// exempt), then the instance-offset check on `dataSize` as it stands.
// Must run before the flag rule and the rounding.
void AuditClassMembers(const ClassDefinition *definition);

// The console-safety audit of a module: methods, then properties, with
// no exemption.  Must run before the member defaults and the flag rule.
void AuditModuleMembers(const ModuleDefinition *definition);

}  // namespace zrk
