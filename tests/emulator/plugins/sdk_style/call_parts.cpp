// The call part of the test plug-in: members of every intrinsic type,
// each answering with a value made from all of its arguments, so that an
// argument in the wrong register, at the wrong width or in the wrong
// place gives a wrong answer.  As Xojo code sees it:
//
//   Class CallsZRK
//     Function Narrow(a As Int8, b As UInt8, c As Int16, d As UInt16, e As Int32) As Int64
//     Function Wide(a As UInt32, b As Int64, c As UInt64) As UInt64
//     Function Low(n As Integer) As Int8        ' and as UInt8, Int16, UInt16, Int32, UInt32,
//     Boolean Function Reals(a As Single, b As Double, c As Single, n As Integer, d As Double) As
//     Double Function Third(x As Single) As Single Function Money(c As Currency, times As Int32) As
//     Currency Function Shade(c As Color, by As UInt8) As Color Function Either(a As Boolean, b As
//     Boolean, n As Int8) As Boolean Function Joined(c As CString, w As WString) As CString
//     Function Pick(s As String, t As Text, v As Variant, a As Auto, p As Ptr, which As Int32) As
//     Ptr Sub Swap(ByRef a As Int16, ByRef b As Int16) Sub Grow(ByRef x As Double, ByRef f As
//     Single, ByRef on As Boolean, by As Int32) Sub Choose(ByRef s As String, t As String) Function
//     Rest(first As Int32, ParamArray others As Integer) As Integer() Function Pad(width As Int32,
//     Optional fill As Int8, scale As Double = 2.5, mark As Color = &c00FF00, title As CString =
//     "x") As Double Function Many(a As Integer, b As Integer, c As Integer, d As Integer, e As
//     Integer, f As Integer) As Integer Property Left As Int32, Top As Int32 (one accessor pair,
//     param 7 and 9) Property Scale As Single (param -3) Function Accessed() As CString   ' what
//     the accessors received since last asked Shared Property Level As Int16 Shared Function Sum(a
//     As Int8, b As Single, c As UInt16) As Double
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>

#include "plugin_records.h"

namespace sdk_style {

namespace {

using Boolean = unsigned char;

// ---- every intrinsic type ----

std::int64_t Narrow(Handle, std::int8_t a, std::uint8_t b, std::int16_t c, std::uint16_t d,
                    std::int32_t e) {
  return a + b * 1000LL + c * 1000000LL + d * 100000000000LL + e;
}
std::uint64_t Wide(Handle, std::uint32_t a, std::int64_t b, std::uint64_t c) {
  return c - static_cast<std::uint64_t>(b) + a;
}
// Answers a whole register of which only the declared width is the value.
std::uint64_t Low(Handle, std::int64_t n) { return 0xA5A5A5A5A5A5A500ULL | (n & 0xFF); }
double Reals(Handle, float a, double b, float c, std::int64_t n, double d) {
  return a * 10000.0 + b * 1000 + c * 100 + static_cast<double>(n) * 10 + d;
}
float Third(Handle, float x) { return x / 3; }
std::int64_t Money(Handle, std::int64_t currency, std::int32_t times) { return currency * times; }
std::uint32_t Shade(Handle, std::uint32_t color, std::uint8_t by) {
  return color + (static_cast<std::uint32_t>(by) << 16);
}
Boolean Either(Handle, Boolean a, Boolean b, std::int8_t n) {
  return static_cast<Boolean>((a != 0) != (b != 0) ? 1 : 0) + static_cast<Boolean>(n < 0 ? 2 : 0);
}
char joined[128];
const char *Joined(Handle, const char *c, const wchar_t *w) {
  std::string text = c != nullptr ? c : "(nil)";
  text += "|";
  for (; w != nullptr && *w != 0; ++w) text += *w < 0x80 ? static_cast<char>(*w) : '?';
  std::snprintf(joined, sizeof joined, "%s", text.c_str());
  return joined;
}
Handle Pick(Handle, Handle s, Handle t, Handle v, Handle a, std::int32_t which) {
  const Handle all[] = {s, t, v, a};
  return which >= 0 && which < 4 ? all[which] : nullptr;
}
Handle Same(Handle, Handle p) { return p; }

// ---- ByRef, ParamArray, Optional and defaults ----

void Swap(Handle, std::int16_t *a, std::int16_t *b) {
  const std::int16_t kept = *a;
  *a = static_cast<std::int16_t>(*b + 1);
  *b = kept;
}
void Grow(Handle, double *x, float *f, Boolean *on, std::int32_t by) {
  *x *= by;
  *f += 0.5F;
  *on = *on == 0 ? 1 : 0;
}
// The host owns both strings; the plug-in only points the slot elsewhere.
void Choose(Handle, Handle *s, Handle t) { *s = t; }
// The array is lent; returned, it carries a reference of its own.
__attribute__((no_sanitize("function"))) Handle Rest(Handle, std::int32_t, Handle others) {
  if (const auto lock = Entry<void (*)(Handle)>("REALLockObject")) lock(others);
  return others;
}
// How many items, times 10, plus how many of them are the instance
// itself: read through the host's array entries.
std::int64_t Mine(Handle self, Handle items) {
  const auto upperBound = Entry<std::int64_t (*)(Handle)>("RuntimeUBound");
  const auto getterOf = Entry<void *(*)(Handle)>("PluginObjectArrayGetProc");
  if (upperBound == nullptr || getterOf == nullptr) return -1;
  const auto element = reinterpret_cast<Handle (*)(Handle, std::int64_t)>(getterOf(items));
  const std::int64_t last = upperBound(items);
  std::int64_t mine = 0;
  for (std::int64_t i = 0; i <= last; ++i) mine += element(items, i) == self ? 1 : 0;
  return (last + 1) * 10 + mine;
}
double Pad(Handle, std::int32_t width, std::int8_t fill, double scale, std::uint32_t mark,
           const char *title) {
  return width * 1000.0 + fill * 100.0 + scale + static_cast<double>(mark >> 8) / 1000 +
         static_cast<double>(std::strlen(title));
}
std::int64_t Many(Handle, std::int64_t a, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                  std::int64_t) {
  return a;
}

// ---- accessors that keep what they receive ----

char accessed[256];
void RecordGet(std::int32_t param) {
  const std::size_t used = std::strlen(accessed);
  std::snprintf(accessed + used, sizeof accessed - used, "get %d; ", static_cast<int>(param));
}
void RecordSet(std::int32_t param, long long value) {
  const std::size_t used = std::strlen(accessed);
  std::snprintf(accessed + used, sizeof accessed - used, "set %d = %lld; ", static_cast<int>(param),
                value);
}
std::int32_t places[2];  // Left, then Top
std::int32_t GetPlace(Handle, std::int32_t param) {
  RecordGet(param);
  return places[param == 9 ? 1 : 0] + param;
}
void SetPlace(Handle, std::int32_t param, std::int32_t value) {
  RecordSet(param, value);
  places[param == 9 ? 1 : 0] = value;
}
float scale = 1.0F;
float GetScale(Handle, std::int32_t param) {
  RecordGet(param);
  return scale;
}
void SetScale(Handle, std::int32_t param, float value) {
  RecordSet(param, static_cast<long long>(value * 4));  // in quarters
  scale = value;
}
const char *Accessed(Handle) {
  static char answer[sizeof accessed];
  std::memcpy(answer, accessed, sizeof accessed);
  accessed[0] = '\0';
  return answer;
}

std::int16_t level = 0;
std::int16_t GetLevel() { return level; }
void SetLevel(std::int16_t value) { level = value; }
double Sum(std::int8_t a, float b, std::uint16_t c) { return a + static_cast<double>(b) + c; }

// ---- the records ----

// clang-format off
Method methods[] = {
    MethodRow(AsFunction(&Narrow),   "Narrow(a As Int8, b As UInt8, c As Int16, d As UInt16, e As Int32) As Int64"),
    MethodRow(AsFunction(&Wide),     "Wide(a As UInt32, b As Int64, c As UInt64) As UInt64"),
    MethodRow(AsFunction(&Low),      "Low8(n As Integer) As Int8"),
    MethodRow(AsFunction(&Low),      "LowU8(n As Integer) As UInt8"),
    MethodRow(AsFunction(&Low),      "Low16(n As Integer) As Int16"),
    MethodRow(AsFunction(&Low),      "LowU16(n As Integer) As UInt16"),
    MethodRow(AsFunction(&Low),      "Low32(n As Integer) As Int32"),
    MethodRow(AsFunction(&Low),      "LowU32(n As Integer) As UInt32"),
    MethodRow(AsFunction(&Low),      "LowBoolean(n As Integer) As Boolean"),
    MethodRow(AsFunction(&Reals),    "Reals(a As Single, b As Double, c As Single, n As Integer, d As Double) As Double"),
    MethodRow(AsFunction(&Third),    "Third(x As Single) As Single"),
    MethodRow(AsFunction(&Money),    "Money(c As Currency, times As Int32) As Currency"),
    MethodRow(AsFunction(&Shade),    "Shade(c As Color, by As UInt8) As Color"),
    MethodRow(AsFunction(&Either),   "Either(a As Boolean, b As Boolean, n As Int8) As Boolean"),
    MethodRow(AsFunction(&Joined),   "Joined(c As CString, w As WString) As CString"),
    MethodRow(AsFunction(&Pick),     "Pick(s As String, t As Text, v As Variant, a As Auto, which As Int32) As Ptr"),
    MethodRow(AsFunction(&Same),     "Same(p As Ptr) As Ptr"),
    MethodRow(AsFunction(&Swap),     "Swap(ByRef a As Int16, ByRef b As Int16)"),
    MethodRow(AsFunction(&Grow),     "Grow(ByRef x As Double, ByRef f As Single, ByRef on As Boolean, by As Int32)"),
    MethodRow(AsFunction(&Choose),   "Choose(ByRef s As String, t As String)"),
    MethodRow(AsFunction(&Rest),     "Rest(first As Int32, ParamArray others As Integer) As Integer()"),
    MethodRow(AsFunction(&Mine),     "Mine(ParamArray items As CallsZRK) As Int64"),
    MethodRow(AsFunction(&Pad),      "Pad(width As Int32, Optional fill As Int8, scale As Double = 2.5, mark As Color = &c00FF00, title As CString = \"x\") As Double"),
    MethodRow(AsFunction(&Many),     "Many(a As Integer, b As Integer, c As Integer, d As Integer, e As Integer, f As Integer) As Integer"),
    MethodRow(AsFunction(&Accessed), "Accessed() As CString"),
};

Property properties[] = {
    PropertyRow("Left",  "Int32",  AsFunction(&GetPlace), AsFunction(&SetPlace), 7),
    PropertyRow("Top",   "Int32",  AsFunction(&GetPlace), AsFunction(&SetPlace), 9),
    PropertyRow("Scale", "Single", AsFunction(&GetScale), AsFunction(&SetScale), -3),
};

Property sharedProperties[] = {
    PropertyRow("Level", "Int16", AsFunction(&GetLevel), AsFunction(&SetLevel), 0),
};

Method sharedMethods[] = {
    MethodRow(AsFunction(&Sum), "Sum(a As Int8, b As Single, c As UInt16) As Double"),
};
// clang-format on

Class callsClass = {
    .version = 13,
    .reserved0 = 0,
    .name = "CallsZRK",
    .superName = nullptr,
    .dataSize = 0,
    .forSystemUse = 0,
    .constructor = nullptr,
    .destructor = nullptr,
    .properties = properties,
    .propertyCount = std::size(properties),
    .methods = methods,
    .methodCount = std::size(methods),
    .events = nullptr,
    .eventCount = 0,
    .eventInstances = nullptr,
    .eventInstanceCount = 0,
    .reserved1 = nullptr,
    .attributes = nullptr,
    .attributeCount = 0,
    .constants = nullptr,
    .constantCount = 0,
    .flags = 0,
    .reserved2 = 0,
    .sharedProperties = sharedProperties,
    .sharedPropertyCount = std::size(sharedProperties),
    .sharedMethods = sharedMethods,
    .sharedMethodCount = std::size(sharedMethods),
    .delegates = nullptr,
    .delegateCount = 0,
    .enums = nullptr,
    .enumCount = 0,
};

}  // namespace

void RegisterCallParts() {
  accessed[0] = '\0';
  places[0] = places[1] = 0;
  scale = 1.0F;
  level = 0;
  RegisterRecord("PluginRegisterClass", &callsClass);
}

}  // namespace sdk_style
