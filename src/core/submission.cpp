// Placeholder hand-over until the checks and adaptation land: hands the
// record to the host unchanged.
#include "core/submission.h"

#include "core/host_entries.h"

namespace zrk {

void RegisterClassChecked(ClassDefinition *definition) { PluginRegisterClass(definition); }

void RegisterClassExtensionChecked(ClassDefinition *definition) {
  PluginRegisterClassExtension(definition);
}

void RegisterModuleChecked(ModuleDefinition *definition) { PluginRegisterModule(definition); }

}  // namespace zrk
