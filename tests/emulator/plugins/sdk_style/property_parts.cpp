// The property part of the test plug-in: a class with a property of
// every intrinsic type, constants and shared members, and shared methods
// that read and assign properties of any object by name, with every
// family of the by-name entries, and report what each answered.  As
// Xojo code sees it:
//
//   Class PropsZRK
//     Const kPi As Double = 3.14159
//     Const kName = "props"
//     Const kTint As Color = &cFF8000
//     Const kSmall As Int8 = -5
//     Const kOn = True
//     Flag As Boolean, I8 As Int8, U8 As UInt8, I16 As Int16, U16 As UInt16,
//     I32 As Int32, U32 As UInt32, I64 As Int64, U64 As UInt64, N As Integer,
//     Cash As Currency, Tint As Color, Ratio As Single, Real As Double,
//     Where As Ptr, Bytes As CString, Wide As WString, Label As String,
//     Note As Text, Other As PropsZRK        (the host's storage)
//     Level As Int16                         (own accessors, param 3: stored times 3)
//     Shared Property Made As Integer        (how many Make made)
//     Shared Function Make(n As Integer) As PropsZRK   ' N = n
//     Shared Function Twice(n As Integer) As Integer
//     Shared Function Greet(s As String) As String
//     Shared Function Number(o As PropsZRK) As Integer ' o's N, by name
//     Shared Function ByName(o As PropsZRK) As String  ' every family, assigned then read
//     Shared Function Across(o As PropsZRK) As String  ' each read by a family of another width
//     Shared Function OnHost(o As Object) As String    ' a host object's usual properties
//
//   Class PanelZRK Inherits RectControl    ' reaches the control's properties too
//     Depth As Integer                     (the host's storage)
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>

#include "plugin_records.h"

namespace sdk_style {

namespace {

using Boolean = unsigned char;

struct PropsData {
  Boolean flag;
  std::int8_t i8;
  std::uint8_t u8;
  std::int16_t i16;
  std::uint16_t u16;
  std::int32_t i32;
  std::uint32_t u32;
  std::int64_t i64;
  std::uint64_t u64;
  std::int64_t n;
  std::int64_t cash;
  std::uint32_t tint;
  float ratio;
  double real;
  void *where;
  const char *bytes;
  const wchar_t *wide;
  Handle label;
  Handle note;
  Handle other;
  std::int16_t level;
};

Class propsClass{};
Class panelClass{};
std::int64_t made = 0;
int anchor = 0;  // what Where points at

PropsData *Data(Handle instance) {
  return reinterpret_cast<PropsData *>(static_cast<char *>(instance) + propsClass.forSystemUse);
}

std::int16_t GetLevel(Handle instance, std::int32_t param) {
  return static_cast<std::int16_t>(Data(instance)->level / param);
}
void SetLevel(Handle instance, std::int32_t param, std::int16_t value) {
  Data(instance)->level = static_cast<std::int16_t>(value * param);
}

std::int64_t GetMade() { return made; }
void SetMade(std::int64_t value) { made = value; }

Handle BuildUtf8(const std::string &text) {
  const auto build =
      Entry<Handle (*)(const char *, int, std::uint32_t)>("REALBuildStringWithEncoding");
  return build != nullptr ? build(text.data(), static_cast<int>(text.size()), 0x08000100) : nullptr;
}

std::string TextOf(Handle string) {
  const auto bytes = Entry<const char *(*)(Handle)>("StringGetCString");
  if (string == nullptr) return "nil";
  return bytes != nullptr ? std::string("\"") + bytes(string) + "\"" : "?";
}

void Unlock(Handle string) {
  if (string == nullptr) return;
  if (const auto unlock = Entry<void (*)(Handle)>("REALUnlockString")) unlock(string);
}

// One family: assign `value` to `property` and read it back with the
// same family's entries; "Name 1/1 value" with both answers.  The
// Boolean reader is named ...Bool.
template <typename R, typename T>
std::string Family(const char *family, Handle o, const char *property, T value,
                   std::string (*show)(T)) {
  const std::string set = std::string("REALSetPropValue") + family;
  const std::string get =
      std::string("REALGetPropValue") + (std::string(family) == "Boolean" ? "Bool" : family);
  const auto assign = Entry<Boolean (*)(Handle, const char *, T)>(set.c_str());
  const auto read = Entry<R (*)(Handle, const char *, T *)>(get.c_str());
  if (assign == nullptr || read == nullptr) return std::string(family) + " missing";
  T out{};
  const int a = assign(o, property, value);
  const int r = static_cast<int>(read(o, property, &out));
  return std::string(family) + " " + std::to_string(a) + "/" + std::to_string(r) + " " + show(out);
}

template <typename T>
std::string Number(T v) {
  return std::to_string(v);
}
std::string Char(char v) { return std::to_string(static_cast<int>(v)); }
std::string Byte(unsigned char v) { return std::to_string(static_cast<int>(v)); }
std::string Real(double v) {
  char text[32];
  (void)std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}
std::string RealF(float v) { return Real(v); }
std::string Hex(std::uint32_t v) {
  char text[16];
  (void)std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(v));
  return text;
}
std::string Pointer(void *v) { return v == &anchor ? "anchor" : v == nullptr ? "nil" : "other"; }
std::string Bytes(const char *v) { return v == nullptr ? "nil" : std::string("\"") + v + "\""; }
std::string Wide(const wchar_t *v) {
  if (v == nullptr) return "nil";
  std::string out = "L\"";
  for (; *v != 0; ++v) out.push_back(static_cast<char>(*v));
  return out + "\"";
}
std::string Object(Handle v) { return v == nullptr ? "nil" : "object"; }

// Every family on o's own properties, each assigned then read back; then
// the strings and the object stored cleared again.
Handle ByName(Handle o) {
  static char bytes[] = "bytes";
  static wchar_t wide[] = L"wide";
  std::string out;
  const auto add = [&](const std::string &line) { out += (out.empty() ? "" : "; ") + line; };
  add(Family<Boolean, Boolean>("Boolean", o, "Flag", 1, Byte));
  add(Family<Boolean, char>("Int8", o, "I8", -5, Char));
  add(Family<Boolean, std::int16_t>("Int16", o, "I16", -300, Number<std::int16_t>));
  add(Family<Boolean, std::int32_t>("Int", o, "I32", -70000, Number<std::int32_t>));
  add(Family<Boolean, std::int64_t>("Int64", o, "I64", -5000000000, Number<std::int64_t>));
  add(Family<Boolean, std::uint16_t>("UInt16", o, "U16", 65000, Number<std::uint16_t>));
  add(Family<Boolean, std::uint32_t>("UInt32", o, "U32", 4000000000U, Number<std::uint32_t>));
  add(Family<Boolean, std::uint64_t>("UInt64", o, "U64", 18446744073709551615ULL,
                                     Number<std::uint64_t>));
  add(Family<Boolean, std::uint64_t>("UInteger", o, "U64", 7, Number<std::uint64_t>));
  add(Family<Boolean, std::int64_t>("Integer", o, "N", 42, Number<std::int64_t>));
  add(Family<Boolean, std::int64_t>("Currency", o, "Cash", 37035, Number<std::int64_t>));
  add(Family<Boolean, std::uint32_t>("Color", o, "Tint", 0x00FF8000, Hex));
  add(Family<Boolean, float>("Single", o, "Ratio", 0.25F, RealF));
  add(Family<long, double>("Double", o, "Real", 2.5, Real));
  add(Family<long, void *>("Ptr", o, "Where", &anchor, Pointer));
  add(Family<long, const char *>("CString", o, "Bytes", bytes, Bytes));
  add(Family<long, const wchar_t *>("WString", o, "Wide", wide, Wide));
  add(Family<long, Handle>("Object", o, "Other", o, Object));
  add(Family<Boolean, std::int16_t>("Int16", o, "Level", 7, Number<std::int16_t>) + " (stored " +
      std::to_string(Data(o)->level) + ")");
  {
    const auto getUInt8 =
        Entry<Boolean (*)(Handle, const char *, unsigned char *)>("REALGetPropValueUInt8");
    unsigned char v = 0;
    Data(o)->u8 = 200;
    add(std::string("UInt8 read ") +
        (getUInt8 != nullptr ? std::to_string(getUInt8(o, "U8", &v)) + " " + Byte(v) : "missing"));
  }
  // Strings: a String property by String and by Text, each read the
  // plug-in's reference.
  Handle text = BuildUtf8("label");
  const auto setString = Entry<Boolean (*)(Handle, const char *, Handle)>("REALSetPropValueString");
  const auto getString = Entry<long (*)(Handle, const char *, Handle *)>("REALGetPropValueString");
  const auto setText = Entry<Boolean (*)(Handle, const char *, Handle)>("PluginSetPropValueText");
  const auto getText = Entry<Boolean (*)(Handle, const char *, Handle *)>("PluginGetPropValueText");
  if (setString != nullptr && getString != nullptr && setText != nullptr && getText != nullptr) {
    Handle read = nullptr;
    const int a = setString(o, "Label", text);
    const int r = static_cast<int>(getString(o, "Label", &read));
    add("String " + std::to_string(a) + "/" + std::to_string(r) + " " + TextOf(read));
    Unlock(read);
    read = nullptr;
    const int at = setText(o, "Note", text);
    const int rt = getText(o, "Note", &read);
    add("Text " + std::to_string(at) + "/" + std::to_string(rt) + " " + TextOf(read));
    Unlock(read);
    (void)setString(o, "Label", nullptr);
    (void)setText(o, "Note", nullptr);
  }
  Unlock(text);
  if (const auto setObject =
          Entry<Boolean (*)(Handle, const char *, Handle)>("REALSetPropValueObject")) {
    (void)setObject(o, "Other", nullptr);
  }
  return BuildUtf8(out);
}

// Each property read by a family of another width or kind: integers are
// cut or extended as C converts, a Single reads as a Double, and a family
// of another kind, or a name the class lacks, answers 0.
Handle Across(Handle o) {
  std::string out;
  const auto add = [&](const std::string &line) { out += (out.empty() ? "" : "; ") + line; };
  const auto getInt8 = Entry<Boolean (*)(Handle, const char *, char *)>("REALGetPropValueInt8");
  const auto getInteger =
      Entry<Boolean (*)(Handle, const char *, std::int64_t *)>("REALGetPropValueInteger");
  const auto getUInt32 =
      Entry<Boolean (*)(Handle, const char *, std::uint32_t *)>("REALGetPropValueUInt32");
  const auto getDouble = Entry<long (*)(Handle, const char *, double *)>("REALGetPropValueDouble");
  const auto getBool = Entry<Boolean (*)(Handle, const char *, Boolean *)>("REALGetPropValueBool");
  const auto getString = Entry<long (*)(Handle, const char *, Handle *)>("REALGetPropValueString");
  const auto setInt8 = Entry<Boolean (*)(Handle, const char *, char)>("REALSetPropValueInt8");
  const auto setDouble = Entry<Boolean (*)(Handle, const char *, double)>("REALSetPropValueDouble");
  if (getInt8 == nullptr || getInteger == nullptr || getUInt32 == nullptr || getDouble == nullptr ||
      getBool == nullptr || getString == nullptr || setInt8 == nullptr || setDouble == nullptr) {
    return BuildUtf8("missing");
  }
  Data(o)->n = 300;
  Data(o)->i8 = -2;
  Data(o)->ratio = 0.5F;
  char c = 0;
  std::int64_t wide = 0;
  std::uint32_t u = 0;
  double d = 0;
  Boolean b = 9;
  Handle s = nullptr;
  add("N as Int8 " + std::to_string(getInt8(o, "N", &c)) + " " + Char(c));
  add("I8 as Integer " + std::to_string(getInteger(o, "I8", &wide)) + " " + Number(wide));
  add("I8 as UInt32 " + std::to_string(getUInt32(o, "I8", &u)) + " " + Number(u));
  add("Ratio as Double " + std::to_string(getDouble(o, "Ratio", &d)) + " " + Real(d));
  add("Int8 into N " + std::to_string(setInt8(o, "N", -1)) + " " + Number(Data(o)->n));
  add("Double into Ratio " + std::to_string(setDouble(o, "Ratio", 0.75)) + " " +
      RealF(Data(o)->ratio));
  add("N as Bool " + std::to_string(getBool(o, "N", &b)) + " " + Byte(b));
  add("N as String " + std::to_string(getString(o, "N", &s)) + " " + Object(s));
  add("Flag as Integer " + std::to_string(getInteger(o, "Flag", &wide)));
  add("Missing " + std::to_string(getInteger(o, "Missing", &wide)));
  add("Double into I8 " + std::to_string(setDouble(o, "I8", 1.5)) + " " + Number(Data(o)->i8));
  return BuildUtf8(out);
}

// A host object's usual properties by name: what a new one holds, an
// assignment, a read-only one refused, a name it lacks.
Handle OnHost(Handle o) {
  std::string out;
  const auto add = [&](const std::string &line) { out += (out.empty() ? "" : "; ") + line; };
  const auto getInteger =
      Entry<Boolean (*)(Handle, const char *, std::int64_t *)>("REALGetPropValueInteger");
  const auto getInt =
      Entry<Boolean (*)(Handle, const char *, std::uint32_t *)>("REALGetPropValueInt");
  const auto setInteger =
      Entry<Boolean (*)(Handle, const char *, std::int64_t)>("REALSetPropValueInteger");
  const auto getBool = Entry<Boolean (*)(Handle, const char *, Boolean *)>("REALGetPropValueBool");
  const auto setBool = Entry<Boolean (*)(Handle, const char *, Boolean)>("REALSetPropValueBoolean");
  const auto getString = Entry<long (*)(Handle, const char *, Handle *)>("REALGetPropValueString");
  const auto setString = Entry<Boolean (*)(Handle, const char *, Handle)>("REALSetPropValueString");
  if (getInteger == nullptr || getInt == nullptr || setInteger == nullptr || getBool == nullptr ||
      setBool == nullptr || getString == nullptr || setString == nullptr) {
    return BuildUtf8("missing");
  }
  // Each name, as far as the object has it.
  const char *const integers[] = {"Left", "Width", "Height", "ErrorNumber", "Length"};
  const char *const booleans[] = {"Enabled", "Visible", "Exists", "Directory"};
  const char *const strings[] = {"Name", "NativePath", "Message"};
  std::int64_t n = 0;
  Boolean b = 0;
  Handle s = nullptr;
  for (const char *name : integers) {
    if (getInteger(o, name, &n) != 0) add(std::string(name) + " " + Number(n));
  }
  for (const char *name : booleans) {
    if (getBool(o, name, &b) != 0) add(std::string(name) + " " + Byte(b));
  }
  for (const char *name : strings) {
    if (getString(o, name, &s) != 0) add(std::string(name) + " " + TextOf(s));
    Unlock(s);
    s = nullptr;
  }
  std::uint32_t narrow = 0;
  add("Left = 12: " + std::to_string(setInteger(o, "Left", 12)) + ", as Int " +
      std::to_string(getInt(o, "left", &narrow)) + " " + Number(narrow));
  add("Enabled = False: " + std::to_string(setBool(o, "Enabled", 0)));
  Handle name = BuildUtf8("renamed");
  add("Name = \"renamed\": " + std::to_string(setString(o, "Name", name)));
  Unlock(name);
  add("Exists = True: " + std::to_string(setBool(o, "Exists", 1)));
  add("Left as Bool " + std::to_string(getBool(o, "Left", &b)));
  add("Missing " + std::to_string(getInteger(o, "Missing", &n)));
  return BuildUtf8(out);
}

Handle Make(std::int64_t n) {
  const auto byName = Entry<Handle (*)(const char *)>("PluginNewInstance");
  if (byName == nullptr) return nullptr;
  Handle o = byName("PropsZRK");
  if (o != nullptr) Data(o)->n = n;
  ++made;
  return o;
}

std::int64_t Twice(std::int64_t n) { return 2 * n; }

Handle Greet(Handle s) { return BuildUtf8("hello " + TextOf(s)); }

std::int64_t NumberOf(Handle o) {
  const auto getInteger =
      Entry<Boolean (*)(Handle, const char *, std::int64_t *)>("REALGetPropValueInteger");
  std::int64_t n = -1;
  if (getInteger == nullptr || getInteger(o, "N", &n) == 0) return -1;
  return n;
}

Constant constants[] = {
    {.declaration = "kPi As Double = 3.14159",
     .reserved1 = nullptr,
     .reserved2 = nullptr,
     .attributeCount = 0,
     .attributes = nullptr},
    {.declaration = "kName = \"props\"",
     .reserved1 = nullptr,
     .reserved2 = nullptr,
     .attributeCount = 0,
     .attributes = nullptr},
    {.declaration = "kTint As Color = &cFF8000",
     .reserved1 = nullptr,
     .reserved2 = nullptr,
     .attributeCount = 0,
     .attributes = nullptr},
    {.declaration = "kSmall As Int8 = -5",
     .reserved1 = nullptr,
     .reserved2 = nullptr,
     .attributeCount = 0,
     .attributes = nullptr},
    {.declaration = "kOn = True",
     .reserved1 = nullptr,
     .reserved2 = nullptr,
     .attributeCount = 0,
     .attributes = nullptr},
};

#define STORED(name, type, field) \
  PropertyRow(name, type, StandardAccessor(), StandardAccessor(), offsetof(PropsData, field))
Property properties[] = {
    STORED("Flag", "Boolean", flag),
    STORED("I8", "Int8", i8),
    STORED("U8", "UInt8", u8),
    STORED("I16", "Int16", i16),
    STORED("U16", "UInt16", u16),
    STORED("I32", "Int32", i32),
    STORED("U32", "UInt32", u32),
    STORED("I64", "Int64", i64),
    STORED("U64", "UInt64", u64),
    STORED("N", "Integer", n),
    STORED("Cash", "Currency", cash),
    STORED("Tint", "Color", tint),
    STORED("Ratio", "Single", ratio),
    STORED("Real", "Double", real),
    STORED("Where", "Ptr", where),
    STORED("Bytes", "CString", bytes),
    STORED("Wide", "WString", wide),
    STORED("Label", "String", label),
    STORED("Note", "Text", note),
    STORED("Other", "PropsZRK", other),
    PropertyRow("Level", "Int16", AsFunction(GetLevel), AsFunction(SetLevel), 3),
};
#undef STORED

Property sharedProperties[] = {
    PropertyRow("Made", "Integer", AsFunction(GetMade), AsFunction(SetMade), 0),
};

Method sharedMethods[] = {
    MethodRow(AsFunction(Make), "Make(n As Integer) As PropsZRK"),
    MethodRow(AsFunction(Twice), "Twice(n As Integer) As Integer"),
    MethodRow(AsFunction(Greet), "Greet(s As String) As String"),
    MethodRow(AsFunction(NumberOf), "Number(o As PropsZRK) As Integer"),
    MethodRow(AsFunction(ByName), "ByName(o As PropsZRK) As String"),
    MethodRow(AsFunction(Across), "Across(o As PropsZRK) As String"),
    MethodRow(AsFunction(OnHost), "OnHost(o As Object) As String"),
};

Property panelProperties[] = {
    PropertyRow("Depth", "Integer", StandardAccessor(), StandardAccessor(), 0),
};

}  // namespace

void RegisterPropertyParts() {
  propsClass = {
      .version = 13,
      .reserved0 = 0,
      .name = "PropsZRK",
      .superName = nullptr,
      .dataSize = sizeof(PropsData),
      .forSystemUse = 0,
      .constructor = nullptr,
      .destructor = nullptr,
      .properties = properties,
      .propertyCount = std::size(properties),
      .methods = nullptr,
      .methodCount = 0,
      .events = nullptr,
      .eventCount = 0,
      .eventInstances = nullptr,
      .eventInstanceCount = 0,
      .reserved1 = nullptr,
      .attributes = nullptr,
      .attributeCount = 0,
      .constants = constants,
      .constantCount = std::size(constants),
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
  RegisterRecord("PluginRegisterClass", &propsClass);
  panelClass = propsClass;
  panelClass.name = "PanelZRK";
  panelClass.superName = "RectControl";
  panelClass.dataSize = sizeof(std::int64_t);
  panelClass.properties = panelProperties;
  panelClass.propertyCount = std::size(panelProperties);
  panelClass.constants = nullptr;
  panelClass.constantCount = 0;
  panelClass.sharedProperties = nullptr;
  panelClass.sharedPropertyCount = 0;
  panelClass.sharedMethods = nullptr;
  panelClass.sharedMethodCount = 0;
  RegisterRecord("PluginRegisterClass", &panelClass);
}

}  // namespace sdk_style
