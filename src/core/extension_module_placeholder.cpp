// Placeholder until the extension modules land.
#include "core/extension_module.h"

namespace zrk {

void ConvertExtensionToModule(const ClassDefinition *) {}
char *MakeExtendsDeclaration(const char *, const char *) { return nullptr; }

}  // namespace zrk
