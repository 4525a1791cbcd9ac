// A plug-in that asks for host entries the emulator answers with a
// neutral value, as one written with the SDK's glue would:
//
//   Module NeutralZRK
//     Function DarkMode() As Boolean         ' IsDarkMode
//     Function BoundsWidth() As Integer      ' GetControlBounds on nil
//     Function FontSize() As Integer         ' PluginDefaultControlFontSize
//     Function PascalLength() As Integer     ' StringGetPString of nil
//
// It asks for each at start-up, as the glue does, and calls it only from
// its methods: a host names a neutral entry at its first call.
#include <cstddef>
#include <cstdint>

#include "platform/export.h"

namespace {

using Resolver = void *(*)(const char *name);
using Function = void (*)();
using Boolean = unsigned char;

struct Rect {
  std::int16_t top, left, bottom, right;
};

struct Method {
  Function function;
  Function setterFunction;
  const char *declaration;
  std::uint32_t flags;
  std::uint32_t reserved;
  std::uint64_t attributeCount;
  void *attributes;
};

// A module record as of version 13.
struct Module13 {
  std::int32_t version;
  std::uint32_t reserved0;
  const char *name;
  Method *methods;
  std::uint64_t methodCount;
  void *lists[12];  // constants, properties, structures, enums, attributes, delegates
  void *namespaceMembers[8];
};
static_assert(sizeof(Method) == 48 && sizeof(Module13) == 192);

Boolean (*isDarkMode)() = nullptr;
void (*getControlBounds)(void *, Rect *) = nullptr;
std::uint32_t (*defaultFontSize)() = nullptr;
unsigned char *(*stringGetPString)(void *) = nullptr;

Boolean DarkMode() { return isDarkMode != nullptr ? isDarkMode() : 2; }

std::int64_t BoundsWidth() {
  Rect bounds{1, 2, 3, 10};
  if (getControlBounds == nullptr) return -1;
  getControlBounds(nullptr, &bounds);
  return bounds.right - bounds.left;
}

std::int64_t FontSize() { return defaultFontSize != nullptr ? defaultFontSize() : -1; }

std::int64_t PascalLength() {
  const unsigned char *pascal = stringGetPString != nullptr ? stringGetPString(nullptr) : nullptr;
  return pascal != nullptr ? pascal[0] : -1;
}

template <typename F>
Function Fn(F *f) {
  return reinterpret_cast<Function>(f);
}

Method methods[] = {
    {.function = Fn(DarkMode),
     .setterFunction = nullptr,
     .declaration = "DarkMode() As Boolean",
     .flags = 0,
     .reserved = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    {.function = Fn(BoundsWidth),
     .setterFunction = nullptr,
     .declaration = "BoundsWidth() As Integer",
     .flags = 0,
     .reserved = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    {.function = Fn(FontSize),
     .setterFunction = nullptr,
     .declaration = "FontSize() As Integer",
     .flags = 0,
     .reserved = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    {.function = Fn(PascalLength),
     .setterFunction = nullptr,
     .declaration = "PascalLength() As Integer",
     .flags = 0,
     .reserved = 0,
     .attributeCount = 0,
     .attributes = nullptr},
};

Module13 module = {.version = 13,
                   .reserved0 = 0,
                   .name = "NeutralZRK",
                   .methods = methods,
                   .methodCount = sizeof methods / sizeof methods[0],
                   .lists = {},
                   .namespaceMembers = {}};

template <typename Shape>
Shape Entry(Resolver host, const char *name) {
  return reinterpret_cast<Shape>(host(name));
}

}  // namespace

extern "C" ZRK_EXPORT void REALPluginMain(Resolver host) {
  if (const auto announce = Entry<void (*)(std::int32_t)>(host, "RegisterPluginVersion")) {
    announce(13);
  }
  isDarkMode = Entry<decltype(isDarkMode)>(host, "IsDarkMode");
  getControlBounds = Entry<decltype(getControlBounds)>(host, "GetControlBounds");
  defaultFontSize = Entry<decltype(defaultFontSize)>(host, "PluginDefaultControlFontSize");
  stringGetPString = Entry<decltype(stringGetPString)>(host, "StringGetPString");
  if (const auto add = Entry<void (*)(Module13 *)>(host, "PluginRegisterModule")) add(&module);
}
