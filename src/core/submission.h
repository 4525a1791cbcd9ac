// Hand-over: each record is checked, audited, adapted to the host's
// version and then handed to the host.  Problems are reported as lines
// and never stop the caller.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace zrk {

void RegisterClassChecked(ClassDefinition *definition);
void RegisterClassExtensionChecked(ClassDefinition *definition);
void RegisterModuleChecked(ModuleDefinition *definition);

}  // namespace zrk
