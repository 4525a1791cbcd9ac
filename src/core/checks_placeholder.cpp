// Placeholder checks until the real ones land: every record passes.
#include "core/checks.h"

namespace zrk {

// The argument is never read, so even a null record gives true.
bool CheckClassDefinition(const ClassDefinition *) { return true; }
bool CheckClassExtension(const ClassDefinition *) { return true; }
bool CheckModuleDefinition(const ModuleDefinition *) { return true; }
// The six member checks from here on are also defined in src/core/member_checks.cpp under the same
// namespace, so linking both files would give duplicate definitions.
void CheckAttributes(const char *, const char *, const AttributeDefinition *, Count) {}
void CheckConstants(const char *, const ConstantDefinition *, Count) {}
void CheckDelegates(const char *, const DelegateDefinition *, Count) {}
void CheckEvents(const char *, const EventDefinition *, Count) {}
void CheckMethods(const char *, const MethodDefinition *, Count) {}
void CheckProperties(const char *, const PropertyDefinition *, Count) {}

}  // namespace zrk
