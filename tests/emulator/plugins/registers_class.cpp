// A plug-in that declares one of everything the host reads: a class
//
//   Class WidgetZRK Inherits NSViewZRK
//     caption As String; count As Integer (read-only)
//     Constructor(left as double); title as String (accessor); reset
//     Event Changed(value as integer); Const SizeSmall = 1
//     Shared Debugging As Boolean (Hidden); Shared Make as WidgetZRK
//
// a class extension of Control, and a module.  It builds one host string
// and gives it back, so that a host sees a balanced plug-in.
#include <iterator>

#include "core/records.h"
#include "platform/export.h"

namespace {

using namespace zrk;

void Nothing() {}
AnyFunction Fn() { return reinterpret_cast<AnyFunction>(&Nothing); }

AttributeDefinition classAttributes[] = {
    {.name = "Author", .value = "tests"},
};
AttributeDefinition hiddenAttributes[] = {
    {.name = "Hidden", .value = ""},
};

PropertyDefinition properties[] = {
    {.group = "",
     .name = "caption",
     .type = "String",
     .flags = 0x202,
     .padding = 0,
     .getter = Fn(),
     .setter = Fn(),
     .offset = 0,
     .editor = nullptr,
     .enumCount = 0,
     .enums = nullptr,
     .attributeCount = 0,
     .attributes = nullptr},
    {.group = nullptr,
     .name = "count",
     .type = "Integer",
     .flags = 0x202,
     .padding = 0,
     .getter = StandardAccessor(),
     .setter = nullptr,
     .offset = 8,
     .editor = nullptr,
     .enumCount = 0,
     .enums = nullptr,
     .attributeCount = 0,
     .attributes = nullptr},
};

MethodDefinition methods[] = {
    {.function = Fn(),
     .setterFunction = nullptr,
     .declaration = "Constructor(left as double)",
     .flags = 0x200,
     .padding = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    {.function = Fn(),
     .setterFunction = Fn(),
     .declaration = "title as String",
     .flags = 0x200,
     .padding = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    {.function = Fn(),
     .setterFunction = nullptr,
     .declaration = "reset",
     .flags = 0x200,
     .padding = 0,
     .attributeCount = 0,
     .attributes = nullptr},
};

EventDefinition events[] = {
    {.declaration = "Changed(value as integer)",
     .flags = 0,
     .padding = 0,
     .attributeCount = 0,
     .attributes = nullptr},
};

ConstantDefinition constants[] = {
    {.declaration = "SizeSmall = 1",
     .reserved1 = nullptr,
     .reserved2 = nullptr,
     .attributeCount = 0,
     .attributes = nullptr},
};

PropertyDefinition sharedProperties[] = {
    {.group = nullptr,
     .name = "Debugging",
     .type = "Boolean",
     .flags = 0x26,
     .padding = 0,
     .getter = Fn(),
     .setter = Fn(),
     .offset = 0,
     .editor = nullptr,
     .enumCount = 0,
     .enums = nullptr,
     .attributeCount = std::size(hiddenAttributes),
     .attributes = hiddenAttributes},
};

MethodDefinition sharedMethods[] = {
    {.function = Fn(),
     .setterFunction = nullptr,
     .declaration = "Make as WidgetZRK",
     .flags = 0x200,
     .padding = 0,
     .attributeCount = 0,
     .attributes = nullptr},
};

ClassDefinition widgetClass = {
    .version = 15,
    .padding1 = 0,
    .name = "WidgetZRK",
    .superName = "NSViewZRK",
    .dataSize = 0,
    .forSystemUse = 0,
    .constructor = nullptr,
    .reserved1 = nullptr,
    .properties = properties,
    .propertyCount = std::size(properties),
    .methods = methods,
    .methodCount = std::size(methods),
    .events = events,
    .eventCount = std::size(events),
    .eventInstances = nullptr,
    .eventInstanceCount = 0,
    .reserved2 = nullptr,
    .attributes = classAttributes,
    .attributeCount = std::size(classAttributes),
    .constants = constants,
    .constantCount = std::size(constants),
    .flags = 0x200,
    .padding2 = 0,
    .sharedProperties = sharedProperties,
    .sharedPropertyCount = std::size(sharedProperties),
    .sharedMethods = sharedMethods,
    .sharedMethodCount = std::size(sharedMethods),
    .delegates = nullptr,
    .delegateCount = 0,
    .enums = nullptr,
    .enumCount = 0,
};

MethodDefinition extensionMethods[] = {
    {.function = Fn(),
     .setterFunction = nullptr,
     .declaration = "WidgetZRK as WidgetZRK",
     .flags = 0x200,
     .padding = 0,
     .attributeCount = 0,
     .attributes = nullptr},
};

ClassDefinition controlExtension = {
    .version = 15,
    .padding1 = 0,
    .name = "Control",
    .superName = nullptr,
    .dataSize = 0,
    .forSystemUse = 0,
    .constructor = nullptr,
    .reserved1 = nullptr,
    .properties = nullptr,
    .propertyCount = 0,
    .methods = extensionMethods,
    .methodCount = std::size(extensionMethods),
    .events = nullptr,
    .eventCount = 0,
    .eventInstances = nullptr,
    .eventInstanceCount = 0,
    .reserved2 = nullptr,
    .attributes = nullptr,
    .attributeCount = 0,
    .constants = nullptr,
    .constantCount = 0,
    .flags = 0x200,
    .padding2 = 0,
    .sharedProperties = nullptr,
    .sharedPropertyCount = 0,
    .sharedMethods = nullptr,
    .sharedMethodCount = 0,
    .delegates = nullptr,
    .delegateCount = 0,
    .enums = nullptr,
    .enumCount = 0,
};

MethodDefinition moduleMethods[] = {
    {.function = Fn(),
     .setterFunction = nullptr,
     .declaration = "Twice(extends ref as Control, x as integer) as integer",
     .flags = 0x10,
     .padding = 0,
     .attributeCount = 0,
     .attributes = nullptr},
};

ModuleDefinition widgetModule = {
    .version = 13,
    .padding1 = 0,
    .name = "WidgetModule",
    .methods = moduleMethods,
    .methodCount = std::size(moduleMethods),
    .constants = nullptr,
    .constantCount = 0,
    .properties = nullptr,
    .propertyCount = 0,
    .structures = nullptr,
    .structureCount = 0,
    .enums = nullptr,
    .enumCount = 0,
    .attributes = nullptr,
    .attributeCount = 0,
    .delegates = nullptr,
    .delegateCount = 0,
    .reserved1 = {},
    .flags = 0x4,
    .padding2 = 0,
    .reserved2 = {},
};

template <typename Function>
Function Entry(void *(*resolver)(const char *), const char *name) {
  return reinterpret_cast<Function>(resolver(name));
}

}  // namespace

extern "C" ZRK_EXPORT void REALPluginMain(void *(*resolver)(const char *)) {
  if (const auto announce = Entry<void (*)(std::int32_t)>(resolver, "RegisterPluginVersion")) {
    announce(13);
  }
  const auto build = Entry<void *(*)(const char *, std::int32_t)>(resolver, "REALBuildString");
  const auto unlock = Entry<void (*)(void *)>(resolver, "REALUnlockString");
  if (build != nullptr && unlock != nullptr) unlock(build("WidgetZRK", 9));

  using Register = void (*)(ClassDefinition *);
  if (const auto add = Entry<Register>(resolver, "PluginRegisterClass")) add(&widgetClass);
  if (const auto add = Entry<Register>(resolver, "PluginRegisterClassExtension")) {
    add(&controlExtension);
  }
  if (const auto add = Entry<void (*)(ModuleDefinition *)>(resolver, "PluginRegisterModule")) {
    add(&widgetModule);
  }
}
