// The checks of a class, a class extension and a module record.  Each
// step writes its line and goes on; only an absent record or a plug-in
// part not yet set up refuses the record.  Nothing is changed.  Users
// search their logs for these texts, so they stand letter for letter,
// slips and all ("sharedPropertyCounttionCount", "delegates %d").
#include <cstring>

#include "core/check_rules.h"
#include "core/checks.h"
#include "core/flags.h"
#include "core/plugin_state.h"
#include "runtime/trace.h"

namespace zrk {

namespace {

// A super-class name holding this (case kept) marks one of ours, whose
// subclasses should keep no data of their own.
constexpr const char kSubclassMarker[] = "ZRK";

bool IsLowerCaseLetter(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

bool CheckClassDefinition(const ClassDefinition *d) {
  if (d == nullptr) {
    ReportMessage("Error: A class registered is nil.");
    return false;
  }
  const char *const name = Shown(d->name);
  if (PartName == nullptr) {
    ReportMessage("Error: gpartname is nil!? %s", name);
    return false;
  }

  if (d->version != kCurrentREALControlVersion)
    ReportMessage("Error: The class %s has the wrong kCurrentREALControlVersion: %d vs. %d", name,
                  d->version, kCurrentREALControlVersion);
  if (d->name == nullptr) ReportMessage("Error: A class without name.");
  if (d->forSystemUse != 0)
    ReportMessage("Error: The class %s has the wrong forSystemUse value: %d", name,
                  Printed(d->forSystemUse));

  if (FailsPairRule(d->properties, d->propertyCount, kListLimit))
    ReportMessage("Error: The class %s has the wrong propertyCount value: %d", name,
                  Printed(d->propertyCount));
  if (FailsPairRule(d->methods, d->methodCount, kListLimit))
    ReportMessage("Error: The class %s has the wrong methodCount value: %d", name,
                  Printed(d->methodCount));
  if (FailsPairRule(d->events, d->eventCount, kListLimit))
    ReportMessage("Error: The class %s has the wrong eventCount value: %d", name,
                  Printed(d->eventCount));
  if (FailsPairRule(d->eventInstances, d->eventInstanceCount, kListLimit))
    ReportMessage("Error: The class %s has the wrong eventInstanceCount value: %d", name,
                  Printed(d->eventInstanceCount));
  if (FailsPairRule(d->constants, d->constantCount, kClassConstantLimit))
    ReportMessage("Error: The class %s has the wrong constantCount value: %d", name,
                  Printed(d->constantCount));
  if (FailsPairRule(d->sharedProperties, d->sharedPropertyCount, kListLimit))
    ReportMessage("Error: The class %s has the wrong sharedPropertyCounttionCount value: %d", name,
                  Printed(d->sharedPropertyCount));
  if (FailsPairRule(d->sharedMethods, d->sharedMethodCount, kListLimit))
    ReportMessage("Error: The class %s has the wrong sharedMethodCount value: %d", name,
                  Printed(d->sharedMethodCount));
  if (FailsPairRule(d->attributes, d->attributeCount, kListLimit))
    ReportMessage("Error: The class %s has the wrong attributeCount value: %d", name,
                  Printed(d->attributeCount));
  if (FailsPairRule(d->delegates, d->delegateCount, kListLimit))
    ReportMessage("Error: The class %s has the wrong delegateCount value: %d", name,
                  Printed(d->delegateCount));
  if (FailsPairRule(d->enums, d->enumCount, kListLimit))
    ReportMessage("Error: The class %s has the wrong enumCount value: %d", name,
                  Printed(d->enumCount));

  if (d->superName != nullptr && d->dataSize != 0 &&
      std::strstr(d->superName, kSubclassMarker) != nullptr)
    ReportMessage("Warning: The subclass %s of %s has data size: %d", name, d->superName,
                  Printed(d->dataSize));
  if (HostVersion < kIosClassesFromHostVersion && d->flags == kTargetFlagIos)
    ReportMessage("Warning: iOS only class registered for old Xojo: %s", name);

  // The class's own attributes show an empty owner: ".Name has ...".
  CheckAttributes("", d->name, d->attributes, d->attributeCount);
  CheckMethods(d->name, d->methods, d->methodCount);
  CheckProperties(d->name, d->properties, d->propertyCount);
  CheckConstants(d->name, d->constants, d->constantCount);
  CheckEvents(d->name, d->events, d->eventCount);
  CheckDelegates(d->name, d->delegates, d->delegateCount);
  CheckMethods(d->name, d->sharedMethods, d->sharedMethodCount);
  CheckProperties(d->name, d->sharedProperties, d->sharedPropertyCount);
  return true;
}

bool CheckClassExtension(const ClassDefinition *d) {
  if (d == nullptr) {
    ReportMessage("Error: A class extension registered is nil.");
    return false;
  }
  const char *const name = Shown(d->name);
  if (PartName == nullptr) {
    ReportMessage("Error: gpartname is nil!? %s", name);
    return false;
  }

  if (d->version != kCurrentREALControlVersion)
    ReportMessage(
        "Error: The class extension %s has the wrong kCurrentREALControlVersion: %d vs. %d", name,
        d->version, kCurrentREALControlVersion);
  if (d->name == nullptr) ReportMessage("Error: A class extension without name.");
  if (d->superName != nullptr)
    ReportMessage("Error: A class extension can't have super name: %s", d->superName);
  if (d->dataSize != 0)
    ReportMessage("Error: The class extension %s has the dataSize value: %d", name,
                  Printed(d->dataSize));
  if (d->forSystemUse != 0)
    ReportMessage("Error: The class extension %s has the wrong forSystemUse value: %d", name,
                  Printed(d->forSystemUse));

  if (FailsPairRule(d->properties, d->propertyCount, kListLimit))
    ReportMessage("Error: The class extension %s has the wrong propertyCount value: %d", name,
                  Printed(d->propertyCount));
  if (FailsPairRule(d->methods, d->methodCount, kListLimit))
    ReportMessage("Error: The class extension %s has the wrong methodCount value: %d", name,
                  Printed(d->methodCount));
  // An extension may declare nothing but methods and properties.
  if (d->eventCount != 0 || d->events != nullptr)
    ReportMessage("Error: The class extension %s has events: %d", name, Printed(d->eventCount));
  if (d->eventInstanceCount != 0 || d->eventInstances != nullptr)
    ReportMessage("Error: The class extension %s has event instances: %d", name,
                  Printed(d->eventInstanceCount));
  if (d->constantCount != 0 || d->constants != nullptr)
    ReportMessage("Error: The class extension %s has constants: %d", name,
                  Printed(d->constantCount));
  if (d->sharedPropertyCount != 0 || d->sharedProperties != nullptr)
    ReportMessage("Error: The class extension %s has shared Properties: %d", name,
                  Printed(d->sharedPropertyCount));
  if (d->sharedMethodCount != 0 || d->sharedMethods != nullptr)
    ReportMessage("Error: The class extension %s has shared Methods: %d", name,
                  Printed(d->sharedMethodCount));
  if (FailsPairRule(d->attributes, d->attributeCount, kListLimit))
    ReportMessage("Error: The class extension %s has wrong attributes: %d", name,
                  Printed(d->attributeCount));
  if (d->delegateCount != 0 || d->delegates != nullptr)
    ReportMessage("Error: The class extension %s has delegates %d", name,
                  Printed(d->delegateCount));
  if (d->enumCount != 0 || d->enums != nullptr)
    ReportMessage("Error: The class extension %s has enums: %d", name, Printed(d->enumCount));

  // The extension's own attributes pass the pair rule only.
  CheckMethods(d->name, d->methods, d->methodCount);
  CheckProperties(d->name, d->properties, d->propertyCount);
  CheckConstants(d->name, d->constants, d->constantCount);
  CheckEvents(d->name, d->events, d->eventCount);
  CheckMethods(d->name, d->sharedMethods, d->sharedMethodCount);
  CheckProperties(d->name, d->sharedProperties, d->sharedPropertyCount);
  CheckDelegates(d->name, d->delegates, d->delegateCount);

  // The counts alone, whatever their arrays.
  if (d->propertyCount != 0)
    ReportMessage("Warning: The class extension %s has the propertyCount value: %d", name,
                  Printed(d->propertyCount));
  if (d->constantCount != 0)
    ReportMessage("Warning: The class extension %s has the constantCount value: %d", name,
                  Printed(d->constantCount));
  if (d->eventCount != 0)
    ReportMessage("Warning: The class extension %s has the eventCount value: %d", name,
                  Printed(d->eventCount));
  if (d->sharedPropertyCount != 0)
    ReportMessage("Warning: The class extension %s has the sharedProperties value: %d", name,
                  Printed(d->sharedPropertyCount));
  if (d->sharedMethodCount != 0)
    ReportMessage("Warning: The class extension %s has the sharedMethods value: %d", name,
                  Printed(d->sharedMethodCount));
  // Digits, underscores and anything but a to z pass.
  if (d->name != nullptr && IsLowerCaseLetter(d->name[0]))
    ReportMessage("Error: The class extension name %s does not start with capital letter.", name);
  return true;
}

bool CheckModuleDefinition(const ModuleDefinition *d) {
  if (d == nullptr) {
    ReportMessage("Error: A module registered is nil.");
    return false;
  }
  const char *const name = Shown(d->name);
  if (PartName == nullptr) {
    ReportMessage("Error: gpartname is nil!? %s", name);
    return false;
  }

  // A module handed over once already carries the SDK version.
  if (d->version != kCurrentREALControlVersion && d->version != SdkVersion)
    ReportMessage("Error: The module %s has the wrong kCurrentREALControlVersion: %d vs. %d", name,
                  d->version, kCurrentREALControlVersion);
  if (d->name == nullptr) ReportMessage("Error: A module without name.");

  if (FailsPairRule(d->properties, d->propertyCount, kListLimit))
    ReportMessage("Error: The module %s has the wrong propertyCount value: %d", name,
                  Printed(d->propertyCount));
  if (FailsPairRule(d->methods, d->methodCount, kListLimit))
    ReportMessage("Error: The module %s has the wrong methodCount value: %d", name,
                  Printed(d->methodCount));
  if (FailsPairRule(d->structures, d->structureCount, kListLimit))
    ReportMessage("Error: The module %s has the wrong structureCount value: %d", name,
                  Printed(d->structureCount));
  if (FailsPairRule(d->enums, d->enumCount, kListLimit))
    ReportMessage("Error: The module %s has the wrong enumCount value: %d", name,
                  Printed(d->enumCount));
  if (FailsPairRule(d->attributes, d->attributeCount, kListLimit))
    ReportMessage("Error: The module %s has the wrong attributeCount value: %d", name,
                  Printed(d->attributeCount));
  if (FailsPairRule(d->delegates, d->delegateCount, kListLimit))
    ReportMessage("Error: The module %s has the wrong delegateCount value: %d", name,
                  Printed(d->delegateCount));

  // The constants have no pair test; CheckConstants reports an absent array.
  CheckMethods(d->name, d->methods, d->methodCount);
  CheckProperties(d->name, d->properties, d->propertyCount);
  CheckConstants(d->name, d->constants, d->constantCount);
  CheckDelegates(d->name, d->delegates, d->delegateCount);
  return true;
}

}  // namespace zrk
