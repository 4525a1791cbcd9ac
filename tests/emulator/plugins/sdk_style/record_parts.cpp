// The record part of the test plug-in (filled in as the emulator grows).
#include "plugin_records.h"

namespace sdk_style {

void RegisterRecordParts() {}

}  // namespace sdk_style
