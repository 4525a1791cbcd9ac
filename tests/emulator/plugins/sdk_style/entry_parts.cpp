// The entry part of the test plug-in: members that use the host's entries
// the way SDK-built plug-ins do, each resolving what it needs by name.
//
//   Class EntriesZRK
//     Twice(n As Integer) As Integer
//     Shared Shout(s As String) As String        bytes and LenB, a new string
//     Shared Utf16Units(s As String) As String   PluginGetStringData as UTF-16
//     Shared KeepUtf16(s As String) As Integer   the same, never disposed of
//     Shared Last(items() As EntriesZRK) As EntriesZRK
//     Shared Element(items() As EntriesZRK, i As Integer) As EntriesZRK
//     Shared MakeVariant(which As Integer) As Variant
//     Shared Tell(s As String)                   MsgBox
//     Shared ClockRuns() As Boolean              Ticks and Microseconds
//     Shared AskUnknown() As Boolean             a function and an entry the host lacks
//     Shared CallTwice(o As EntriesZRK, n As Integer) As Integer   REALLoadObjectMethod
#include <cstdio>
#include <iterator>
#include <string>

#include "plugin_records.h"

namespace sdk_style {

namespace {

constexpr std::uint32_t kUTF8 = 0x08000100;
constexpr std::uint32_t kUTF16 = 0x00000100;

struct StringData {
  const void *data;
  std::size_t length;
  std::uint32_t encoding;
  const void *private1;
  std::uint32_t private2;
};
static_assert(sizeof(StringData) == 40);

using LoadGlobal = void *(*)(const char *module, const char *prototype);

template <typename Shape>
Shape Framework(const char *prototype) {
  const auto load = Entry<LoadGlobal>("REALLoadGlobalMethod");
  return load != nullptr ? reinterpret_cast<Shape>(load(nullptr, prototype)) : nullptr;
}

Handle BuildUtf8(const std::string &text) {
  const auto build =
      Entry<Handle (*)(const char *, int, std::uint32_t)>("REALBuildStringWithEncoding");
  return build != nullptr ? build(text.data(), static_cast<int>(text.size()), kUTF8) : nullptr;
}

std::int64_t Twice(Handle, std::int64_t n) { return 2 * n; }

// The bytes upper-cased, then "/" and their count: "abc" gives "ABC/3",
// in the encoding of the string given.
Handle Shout(Handle s) {
  const auto cString = Entry<void *(*)(Handle)>("StringGetCString");
  const auto encodingOf = Entry<std::uint32_t (*)(Handle)>("REALGetStringEncoding");
  const auto build =
      Entry<Handle (*)(const char *, int, std::uint32_t)>("REALBuildStringWithEncoding");
  const auto lenB = Framework<std::int64_t (*)(Handle)>("LenB( s as string ) as integer");
  if (cString == nullptr || encodingOf == nullptr || build == nullptr || lenB == nullptr) {
    return nullptr;
  }
  const auto *bytes = static_cast<const char *>(cString(s));
  const std::int64_t length = lenB(s);
  std::string out(bytes != nullptr ? bytes : "", static_cast<std::size_t>(length));
  for (char &c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  out += "/" + std::to_string(length);
  return build(out.data(), static_cast<int>(out.size()), encodingOf(s));
}

// The UTF-16 code units in hex, "0068 00E9", or "no data".
Handle Utf16Units(Handle s) {
  const auto get =
      Entry<unsigned char (*)(Handle, std::uint32_t, StringData *)>("PluginGetStringData");
  const auto dispose = Entry<void (*)(StringData *)>("PluginDisposeStringData");
  if (get == nullptr || dispose == nullptr) return nullptr;
  StringData data{};
  if (get(s, kUTF16, &data) == 0) return BuildUtf8("no data");
  std::string out;
  const auto *units = static_cast<const std::uint16_t *>(data.data);
  for (std::size_t i = 0; i < data.length / 2; ++i) {
    char unit[8];
    (void)std::snprintf(unit, sizeof unit, "%s%04X", i == 0 ? "" : " ", units[i]);
    out += unit;
  }
  if (data.encoding != kUTF16) out += " (wrong encoding)";
  dispose(&data);
  return BuildUtf8(out);
}

std::int64_t KeepUtf16(Handle s) {
  const auto get =
      Entry<unsigned char (*)(Handle, std::uint32_t, StringData *)>("PluginGetStringData");
  StringData data{};
  if (get == nullptr || get(s, kUTF16, &data) == 0) return -1;
  return static_cast<std::int64_t>(data.length);
}

using ElementGetter = Handle (*)(Handle array, std::int64_t index);

Handle Element(Handle items, std::int64_t index) {
  const auto getProc = Entry<void *(*)(Handle)>("PluginObjectArrayGetProc");
  if (getProc == nullptr) return nullptr;
  const auto get = reinterpret_cast<ElementGetter>(getProc(items));
  return get != nullptr ? get(items, index) : nullptr;
}

// The element is the array's; returned, it carries a reference of its own.
Handle Last(Handle items) {
  const auto uBound = Entry<std::int64_t (*)(Handle)>("RuntimeUBound");
  const auto lock = Entry<void (*)(Handle)>("REALLockObject");
  if (uBound == nullptr || lock == nullptr) return nullptr;
  const std::int64_t last = uBound(items);
  Handle element = last >= 0 ? Element(items, last) : nullptr;
  if (element != nullptr) lock(element);
  return element;
}

// 0: Integer 42, 1: Double 2.5, 2: Boolean True, 3: String "forty-two".
Handle MakeVariant(std::int64_t which) {
  switch (which) {
    case 0:
      if (const auto make = Entry<Handle (*)(std::int64_t)>("IntegerToVariant")) return make(42);
      break;
    case 1:
      if (const auto make = Entry<Handle (*)(double)>("DoubleToVariant")) return make(2.5);
      break;
    case 2:
      if (const auto make = Entry<Handle (*)(unsigned char)>("BooleanToVariant")) return make(1);
      break;
    case 3: {
      const auto make = Entry<Handle (*)(Handle)>("StringToVariant");
      const auto unlock = Entry<void (*)(Handle)>("REALUnlockString");
      if (make == nullptr || unlock == nullptr) break;
      Handle text = BuildUtf8("forty-two");
      Handle variant = make(text);
      unlock(text);
      return variant;
    }
    default:
      break;
  }
  return nullptr;
}

void Tell(Handle s) {
  if (const auto msgBox = Framework<void (*)(Handle)>("MsgBox( s as String )")) msgBox(s);
}

unsigned char ClockRuns() {
  const auto ticks = Framework<std::int64_t (*)()>("Ticks() As Integer");
  const auto microseconds = Framework<double (*)()>("Microseconds() As Double");
  if (ticks == nullptr || microseconds == nullptr) return 0;
  const double before = microseconds();
  const std::int64_t tick = ticks();
  return tick >= 0 && before >= 0.0 && microseconds() >= before ? 1 : 0;
}

// True when the host answers neither: a plug-in must check each.
unsigned char AskUnknown() {
  const bool function = Framework<void *>("Beep()") != nullptr;
  const bool entry = TheResolver()("REALGetArrayUBound") != nullptr;
  return !function && !entry ? 1 : 0;
}

std::int64_t CallTwice(Handle o, std::int64_t n) {
  const auto load = Entry<void *(*)(Handle, const char *)>("REALLoadObjectMethod");
  if (load == nullptr) return -1;
  // Not a method of the class: the host answers null.
  if (load(o, "Twice(n As Double) As Integer") != nullptr) return -2;
  const auto twice = reinterpret_cast<std::int64_t (*)(Handle, std::int64_t)>(
      load(o, "twice( n as integer ) as integer"));
  return twice != nullptr ? twice(o, n) : -1;
}

Method methods[] = {
    MethodRow(AsFunction(Twice), "Twice(n As Integer) As Integer"),
};

Method sharedMethods[] = {
    MethodRow(AsFunction(Shout), "Shout(s As String) As String"),
    MethodRow(AsFunction(Utf16Units), "Utf16Units(s As String) As String"),
    MethodRow(AsFunction(KeepUtf16), "KeepUtf16(s As String) As Integer"),
    MethodRow(AsFunction(Last), "Last(items() As EntriesZRK) As EntriesZRK"),
    MethodRow(AsFunction(Element), "Element(items() As EntriesZRK, i As Integer) As EntriesZRK"),
    MethodRow(AsFunction(MakeVariant), "MakeVariant(which As Integer) As Variant"),
    MethodRow(AsFunction(Tell), "Tell(s As String)"),
    MethodRow(AsFunction(ClockRuns), "ClockRuns() As Boolean"),
    MethodRow(AsFunction(AskUnknown), "AskUnknown() As Boolean"),
    MethodRow(AsFunction(CallTwice), "CallTwice(o As EntriesZRK, n As Integer) As Integer"),
};

Class entriesClass = {
    .version = 13,
    .reserved0 = 0,
    .name = "EntriesZRK",
    .superName = nullptr,
    .dataSize = 0,
    .forSystemUse = 0,
    .constructor = nullptr,
    .destructor = nullptr,
    .properties = nullptr,
    .propertyCount = 0,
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
    .sharedProperties = nullptr,
    .sharedPropertyCount = 0,
    .sharedMethods = sharedMethods,
    .sharedMethodCount = std::size(sharedMethods),
    .delegates = nullptr,
    .delegateCount = 0,
    .enums = nullptr,
    .enumCount = 0,
};

}  // namespace

// The objects and properties part (entry_object_parts.cpp).
void RegisterEntryObjectParts();

void RegisterEntryParts() {
  if (const auto registerClass = Entry<void (*)(Class *)>("PluginRegisterClass")) {
    registerClass(&entriesClass);
  }
  RegisterEntryObjectParts();
}

}  // namespace sdk_style
