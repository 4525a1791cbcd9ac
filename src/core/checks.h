// The field-by-field checks a record passes before the host sees it.
// Every problem becomes one "Error: " or "Warning: " line; the verdict
// says whether the record may go on to the host.
#pragma once

#include "core/records.h"

namespace zrk {

// True when the record is to be handed over, false when it is dropped.
bool CheckClassDefinition(const ClassDefinition *definition);
bool CheckClassExtension(const ClassDefinition *definition);
bool CheckModuleDefinition(const ModuleDefinition *definition);

// Member checks; `owner` is the text shown before the dot in messages.
void CheckAttributes(const char *owner, const char *label, const AttributeDefinition *attributes,
                     Count count);
void CheckConstants(const char *owner, const ConstantDefinition *constants, Count count);
void CheckDelegates(const char *owner, const DelegateDefinition *delegates, Count count);
void CheckEvents(const char *owner, const EventDefinition *events, Count count);
void CheckMethods(const char *owner, const MethodDefinition *methods, Count count);
void CheckProperties(const char *owner, const PropertyDefinition *properties, Count count);

}  // namespace zrk
