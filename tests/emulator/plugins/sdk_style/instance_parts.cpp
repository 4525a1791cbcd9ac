// The instance part of the test plug-in (filled in as the emulator grows).
#include "plugin_records.h"

namespace sdk_style {

void RegisterInstanceParts() {}

}  // namespace sdk_style
