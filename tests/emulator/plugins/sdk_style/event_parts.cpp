// The event part of the test plug-in: a class whose events have wide
// signatures, and methods that raise them with their own C types, as an
// SDK-built plug-in does (the handler from GetEventInstance, called with
// the instance first).
//
//   Class EventsZRK
//     RaiseTitled(n As Integer) As String     the handler's string ("none" without one)
//     RaiseOwner() As Integer                 what Owner gave: 0 Nil, 1 this instance, 2 another
//     RaiseEdit(start As Integer) As String   what Edit left in its ByRef parameters
//     RaiseEditWithoutTitle(start As Integer) As Integer   Edit with a null title pointer
//     RaiseWide() As Single
//     RaiseMany() As Double
//     RaiseNarrow() As Integer
//     RaiseTexts() As String
//     RaiseMove() As String                   what Move left in its ByRef parameters
//     Event Titled(n As Integer) As String
//     Event Owner() As EventsZRK
//     Event Edit(ByRef count As Integer, ByRef title As String) As Boolean
//     Event Wide(...11 parameters of every register class...) As Single
//     Event Many(d1 As Double, ... d9 As Double, s As Single, n As Int32) As Double
//     Event Narrow(a As UInt8, b As Int16, c As UInt32) As Int8
//     Event Texts(c As CString, w As WString, t As Text, o As Object) As CString
//     Event Move(ByRef target As EventsZRK, ByRef scale As Single) As Double
//     Event Crowd(a As Integer, ... p As Integer)   16 parameters, never raised
// Without a handler each method answers -1 (or "none").
#include <cstdint>
#include <iterator>
#include <string>

#include "plugin_records.h"

namespace sdk_style {

namespace {

constexpr std::uint32_t kUTF8 = 0x08000100;

using Unlock = void (*)(Handle);

Handle BuildUtf8(const std::string &text) {
  const auto build =
      Entry<Handle (*)(const char *, int, std::uint32_t)>("REALBuildStringWithEncoding");
  return build != nullptr ? build(text.data(), static_cast<int>(text.size()), kUTF8) : nullptr;
}

std::string BytesOf(Handle s) {
  const auto cString = Entry<const char *(*)(Handle)>("StringGetCString");
  if (s == nullptr) return "Nil";
  const char *bytes = cString != nullptr ? cString(s) : nullptr;
  return bytes != nullptr ? bytes : "?";
}

void UnlockString(Handle s) {
  const auto unlock = Entry<Unlock>("REALUnlockString");
  if (s != nullptr && unlock != nullptr) unlock(s);
}

Event events[] = {
    {.declaration = "Titled(n As Integer) As String",
     .hostOwned = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    {.declaration = "Owner() As EventsZRK",
     .hostOwned = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    {.declaration = "Edit(ByRef count As Integer, ByRef title As String) As Boolean",
     .hostOwned = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    {.declaration = "Wide(a As Int8, b As Single, c As Color, d As Currency, e As Double, "
                    "f As UInt16, g As Boolean, h As Single, i As Int64, j As Double, "
                    "k As UInt64) As Single",
     .hostOwned = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    {.declaration = "Many(d1 As Double, d2 As Double, d3 As Double, d4 As Double, d5 As Double, "
                    "d6 As Double, d7 As Double, d8 As Double, d9 As Double, s As Single, "
                    "n As Int32) As Double",
     .hostOwned = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    {.declaration = "Narrow(a As UInt8, b As Int16, c As UInt32) As Int8",
     .hostOwned = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    {.declaration = "Texts(c As CString, w As WString, t As Text, o As Object) As CString",
     .hostOwned = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    {.declaration = "Move(ByRef target As EventsZRK, ByRef scale As Single) As Double",
     .hostOwned = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    // One parameter more than a handler takes.
    {.declaration = "Crowd(a As Integer, b As Integer, c As Integer, d As Integer, e As Integer, "
                    "f As Integer, g As Integer, h As Integer, i As Integer, j As Integer, "
                    "k As Integer, l As Integer, m As Integer, n As Integer, o As Integer, "
                    "p As Integer)",
     .hostOwned = 0,
     .attributeCount = 0,
     .attributes = nullptr},
};
enum : std::size_t { kTitled, kOwner, kEdit, kWide, kMany, kNarrow, kTexts, kMove, kCrowd };
static_assert(std::size(events) == kCrowd + 1, "one row per event, in the order above");

// The handler Xojo code installed for the event, as a function of `Shape`.
template <typename Shape>
Shape HandlerOf(Handle self, std::size_t event) {
  const auto handlerOf = Entry<void *(*)(Handle, std::int64_t)>("GetEventInstance");
  if (handlerOf == nullptr) return nullptr;
  return reinterpret_cast<Shape>(
      handlerOf(self, static_cast<std::int64_t>(events[event].hostOwned)));
}

// The handler's string is the plug-in's; returned, it passes to the host.
Handle RaiseTitled(Handle self, std::int64_t n) {
  const auto titled = HandlerOf<Handle (*)(Handle, std::int64_t)>(self, kTitled);
  return titled != nullptr ? titled(self, n) : BuildUtf8("none");
}

std::int64_t RaiseOwner(Handle self) {
  const auto owner = HandlerOf<Handle (*)(Handle)>(self, kOwner);
  if (owner == nullptr) return -1;
  Handle got = owner(self);
  if (got == nullptr) return 0;
  if (const auto unlock = Entry<Unlock>("REALUnlockObject")) unlock(got);
  return got == self ? 1 : 2;
}

// The plug-in owns the variables it passes ByRef, and whatever the
// handler left in them.
Handle RaiseEdit(Handle self, std::int64_t start) {
  const auto edit = HandlerOf<unsigned char (*)(Handle, std::int64_t *, Handle *)>(self, kEdit);
  std::int64_t count = start;
  Handle title = BuildUtf8("old");
  std::string handled = "no handler";
  if (edit != nullptr) handled = edit(self, &count, &title) != 0 ? "True" : "False";
  const std::string out =
      "count " + std::to_string(count) + ", title " + BytesOf(title) + ", " + handled;
  UnlockString(title);
  return BuildUtf8(out);
}

// A plug-in that passes null for a ByRef parameter misuses the host.
std::int64_t RaiseEditWithoutTitle(Handle self, std::int64_t start) {
  const auto edit = HandlerOf<unsigned char (*)(Handle, std::int64_t *, Handle *)>(self, kEdit);
  std::int64_t count = start;
  if (edit != nullptr) edit(self, &count, nullptr);
  return count;
}

float RaiseWide(Handle self) {
  const auto wide = HandlerOf<float (*)(Handle, std::int8_t, float, std::uint32_t, std::int64_t,
                                        double, std::uint16_t, unsigned char, float, std::int64_t,
                                        double, std::uint64_t)>(self, kWide);
  if (wide == nullptr) return -1;
  return wide(self, -5, 1.5F, 0xFF8000, 12345, 2.25, 65535, 1, -0.5F, std::int64_t{1} << 40, 1234.5,
              ~std::uint64_t{0});
}

double RaiseMany(Handle self) {
  const auto many = HandlerOf<double (*)(Handle, double, double, double, double, double, double,
                                         double, double, double, float, std::int32_t)>(self, kMany);
  if (many == nullptr) return -1;
  return many(self, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10.5F, -7);
}

std::int64_t RaiseNarrow(Handle self) {
  const auto narrow =
      HandlerOf<std::int8_t (*)(Handle, std::uint8_t, std::int16_t, std::uint32_t)>(self, kNarrow);
  if (narrow == nullptr) return -1;
  return narrow(self, 200, -2, 4000000000U);
}

Handle RaiseTexts(Handle self) {
  const auto texts =
      HandlerOf<const char *(*)(Handle, const char *, const wchar_t *, Handle, Handle)>(self,
                                                                                        kTexts);
  if (texts == nullptr) return BuildUtf8("none");
  Handle text = BuildUtf8("text");
  const char *got = texts(self, "bytes", L"wide", text, self);
  UnlockString(text);
  return BuildUtf8(std::string("got ") + (got != nullptr ? got : "Nil"));
}

// The variable holds a reference of its own to the instance it names,
// as a Xojo variable does; the handler may replace it.
Handle RaiseMove(Handle self) {
  const auto move = HandlerOf<double (*)(Handle, Handle *, float *)>(self, kMove);
  const auto lock = Entry<Unlock>("REALLockObject");
  const auto unlock = Entry<Unlock>("REALUnlockObject");
  if (move == nullptr || lock == nullptr || unlock == nullptr) return BuildUtf8("none");
  Handle target = self;
  lock(target);
  float scale = 1.5F;
  const double result = move(self, &target, &scale);
  const std::string which = target == nullptr ? "Nil" : target == self ? "this" : "another";
  if (target != nullptr) unlock(target);
  return BuildUtf8("target " + which + ", scale " + std::to_string(scale) + ", result " +
                   std::to_string(result));
}

// clang-format off
Method methods[] = {
    MethodRow(AsFunction(RaiseTitled),           "RaiseTitled(n As Integer) As String"),
    MethodRow(AsFunction(RaiseOwner),            "RaiseOwner() As Integer"),
    MethodRow(AsFunction(RaiseEdit),             "RaiseEdit(start As Integer) As String"),
    MethodRow(AsFunction(RaiseEditWithoutTitle), "RaiseEditWithoutTitle(start As Integer) As Integer"),
    MethodRow(AsFunction(RaiseWide),             "RaiseWide() As Single"),
    MethodRow(AsFunction(RaiseMany),             "RaiseMany() As Double"),
    MethodRow(AsFunction(RaiseNarrow),           "RaiseNarrow() As Integer"),
    MethodRow(AsFunction(RaiseTexts),            "RaiseTexts() As String"),
    MethodRow(AsFunction(RaiseMove),             "RaiseMove() As String"),
};
// clang-format on

Class eventsClass = {
    .version = 13,
    .reserved0 = 0,
    .name = "EventsZRK",
    .superName = nullptr,
    .dataSize = 8,
    .forSystemUse = 0,
    .constructor = nullptr,
    .destructor = nullptr,
    .properties = nullptr,
    .propertyCount = 0,
    .methods = methods,
    .methodCount = std::size(methods),
    .events = events,
    .eventCount = std::size(events),
    .eventInstances = nullptr,
    .eventInstanceCount = 0,
    .reserved1 = nullptr,
    .attributes = nullptr,
    .attributeCount = 0,
    .constants = nullptr,
    .constantCount = 0,
    .flags = 0,
    .reserved2 = 0,
    .sharedProperties = nullptr,
    .sharedPropertyCount = 0,
    .sharedMethods = nullptr,
    .sharedMethodCount = 0,
    .delegates = nullptr,
    .delegateCount = 0,
    .enums = nullptr,
    .enumCount = 0,
};

}  // namespace

void RegisterEventParts() { RegisterRecord("PluginRegisterClass", &eventsClass); }

}  // namespace sdk_style
