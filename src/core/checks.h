// The field-by-field checks a record passes before the host sees it.
// Every problem becomes one "Error: " or "Warning: " line; the verdict
// says whether the record may go on to the host.
#pragma once

#include "core/records.h"

namespace zrk {

// The largest count of a consistent list, but a class's constants.
inline constexpr Count kListLimit = 1000;
// The largest constantCount of a consistent class record.
inline constexpr Count kClassConstantLimit = 4000;
// The largest list a member check walks; a longer one is only reported.
inline constexpr Count kMemberCheckLimit = 10000;
// Hosts below this version draw the iOS-only class warning.
inline constexpr double kIosClassesFromHostVersion = 2020.02;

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
