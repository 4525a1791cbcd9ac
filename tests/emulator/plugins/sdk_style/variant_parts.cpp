// Variants and framework functions as a third-party plug-in uses them:
//
//   Class VariantsZRK
//     Shared Kept As Variant                       the plug-in keeps what is assigned
//     Shared Make(which As Integer) As Variant     one XToVariant entry each
//     Shared Values(v As Variant) As String        VarType and properties by name
//     Shared MadeValues(which As Integer) As String   Values of Make(which)
//     Shared Apply(name As String, s As String) As String   a framework function
//                                                  loaded by its prototype
#include <cstdio>
#include <iterator>
#include <string>

#include "plugin_records.h"

namespace sdk_style {

namespace {

constexpr std::uint32_t kUTF8 = 0x08000100;

using LoadGlobal = void *(*)(const char *module, const char *prototype);

template <typename Shape>
Shape Framework(const char *prototype) {
  const auto load = Entry<LoadGlobal>("REALLoadGlobalMethod");
  return load != nullptr ? reinterpret_cast<Shape>(load(nullptr, prototype)) : nullptr;
}

Handle Utf8(const std::string &text) {
  const auto build =
      Entry<Handle (*)(const char *, int, std::uint32_t)>("REALBuildStringWithEncoding");
  return build != nullptr ? build(text.data(), static_cast<int>(text.size()), kUTF8) : nullptr;
}

void Unlock(Handle s) {
  if (const auto unlock = Entry<void (*)(Handle)>("REALUnlockString"); unlock && s) unlock(s);
}

// The bytes of a string the plug-in was given (lent) or made.
std::string BytesOf(Handle s) {
  const auto cString = Entry<const char *(*)(Handle)>("StringGetCString");
  const char *bytes = s != nullptr && cString != nullptr ? cString(s) : nullptr;
  return bytes != nullptr ? bytes : "";
}

// The bytes of a string the plug-in owns, which it then gives back.
std::string Taken(Handle s) {
  std::string bytes = BytesOf(s);
  Unlock(s);
  return bytes;
}

// A Variant from the entry of that name, or Nil when the host lacks it.
template <typename Argument>
Handle Made(const char *entry, Argument value) {
  const auto make = Entry<Handle (*)(Argument)>(entry);
  return make != nullptr ? make(value) : nullptr;
}

// Each conversion with a value that shows its kind.
Handle Make(std::int64_t which) {
  static const wchar_t wide[] = L"w\u00E9";
  static const unsigned char pascal[] = {2, 'p', 's', '!'};
  static int somewhere = 0;
  switch (which) {
    case 0:
      return Made<std::int64_t>("Int32ToVariant", -7);
    case 1:
      return Made<std::int64_t>("Int64ToVariant", std::int64_t{1} << 40);
    case 2:
      return Made<std::uint32_t>("UInt32ToVariant", 4000000000U);
    case 3:
      return Made<std::uint64_t>("UInt64ToVariant", ~std::uint64_t{0});
    case 4:
      return Made<std::int64_t>("CurrencyToVariant", 12345);  // 1.2345
    case 5:
      return Made<float>("SingleToVariant", 0.1F);
    case 6:
      return Made<std::uint32_t>("ColorToVariant", 0xFF8000);
    case 7:
      return Made<std::uint32_t>("OSTypeToVariant", 0x54455854);  // 'TEXT'
    case 8: {
      Handle text = Utf8("3.5 text");
      Handle variant = Made<Handle>("PluginNewVariantText", text);
      Unlock(text);
      return variant;
    }
    case 9:
      return Made<const char *>("CStringToVariant", "-12");
    case 10:
      return Made<const wchar_t *>("WStringToVariant", wide);
    case 11:
      return Made<const unsigned char *>("PStringToVariant", pascal);
    case 12:
      return Made<void *>("PtrToVariant", &somewhere);
    case 13:
      return Made<double>("DoubleToVariant", -2.75);
    default:
      break;
  }
  return nullptr;
}

// VarType, then each property read by name in the entry of its type;
// "-" where the host answers 0.
Handle Values(Handle v) {
  const auto varType = Framework<std::int64_t (*)(Handle)>("VarType(v As Variant) As Integer");
  const auto getString = Entry<long (*)(Handle, const char *, Handle *)>("REALGetPropValueString");
  const auto getInteger =
      Entry<unsigned char (*)(Handle, const char *, std::int64_t *)>("REALGetPropValueInteger");
  const auto getDouble = Entry<long (*)(Handle, const char *, double *)>("REALGetPropValueDouble");
  const auto getBoolean =
      Entry<unsigned char (*)(Handle, const char *, unsigned char *)>("REALGetPropValueBool");
  std::string out = "VarType " + (varType != nullptr ? std::to_string(varType(v)) : "-");
  if (v == nullptr) return Utf8(out);  // a nil Variant has no properties to read by name
  Handle text = nullptr;
  out += ", StringValue ";
  out += getString != nullptr && getString(v, "StringValue", &text) != 0 ? "\"" + Taken(text) + "\""
                                                                         : "-";
  std::int64_t integer = 0;
  out += ", IntegerValue ";
  out += getInteger != nullptr && getInteger(v, "IntegerValue", &integer) != 0
             ? std::to_string(integer)
             : "-";
  double real = 0;
  char shown[32] = "-";
  if (getDouble != nullptr && getDouble(v, "doublevalue", &real) != 0) {
    (void)std::snprintf(shown, sizeof shown, "%.15g", real);
  }
  out += ", DoubleValue " + std::string(shown);
  unsigned char flag = 0;
  out += ", BooleanValue ";
  out += getBoolean != nullptr && getBoolean(v, "BooleanValue", &flag) != 0
             ? (flag != 0 ? "True" : "False")
             : "-";
  out += ", IsNumeric ";
  out += getBoolean != nullptr && getBoolean(v, "IsNumeric", &flag) != 0
             ? (flag != 0 ? "True" : "False")
             : "-";
  return Utf8(out);
}

Handle MadeValues(std::int64_t which) {
  Handle variant = Make(which);
  Handle values = Values(variant);
  if (const auto unlock = Entry<void (*)(Handle)>("REALUnlockObject"); unlock && variant) {
    unlock(variant);
  }
  return values;
}

using StringOfString = Handle (*)(Handle);
using IntegerOfString = std::int64_t (*)(Handle);

std::string Called(StringOfString f, Handle s) { return f != nullptr ? Taken(f(s)) : "null"; }

std::string Counted(IntegerOfString f, Handle s) {
  return f != nullptr ? std::to_string(f(s)) : "null";
}

// The framework function `name` applied to `s` (with fixed further
// arguments), each prototype spelled as plug-ins spell them.
std::string Applied(const std::string &name, Handle s) {
  if (name == "Len") return Counted(Framework<IntegerOfString>("Len( s as string ) as integer"), s);
  if (name == "LenB") return Counted(Framework<IntegerOfString>("lenb(S As String) As Integer"), s);
  if (name == "Asc") return Counted(Framework<IntegerOfString>("Asc(s as String) as Integer"), s);
  if (name == "Uppercase")
    return Called(Framework<StringOfString>("Uppercase(s As String) As String"), s);
  if (name == "Lowercase")
    return Called(Framework<StringOfString>("LOWERCASE(S AS STRING) AS STRING"), s);
  if (name == "Trim") return Called(Framework<StringOfString>("Trim(s As String) As String"), s);
  if (name == "Titlecase")
    return Called(Framework<StringOfString>("Titlecase(s As String) As String"), s);
  if (name == "Left" || name == "Right") {
    const auto f = Framework<Handle (*)(Handle, std::int64_t)>(
        name == "Left" ? "Left(s As String, count As Integer) As String"
                       : "Right(s As String, count As Integer) As String");
    return f != nullptr ? Taken(f(s, 2)) : "null";
  }
  if (name == "Mid") {
    const auto f = Framework<Handle (*)(Handle, std::int64_t, std::int64_t)>(
        "Mid(s As String, start As Integer, length As Integer) As String");
    return f != nullptr ? Taken(f(s, 2, 3)) : "null";
  }
  if (name == "InStr") {
    const auto f = Framework<std::int64_t (*)(std::int64_t, Handle, Handle)>(
        "InStr(start As Integer, source As String, find As String) As Integer");
    Handle find = Utf8("L");
    std::string at = f != nullptr ? std::to_string(f(1, s, find)) : "null";
    Unlock(find);
    return at;
  }
  if (name == "Replace" || name == "ReplaceAll") {
    const auto f = Framework<Handle (*)(Handle, Handle, Handle)>(
        name == "Replace"
            ? "Replace(s As String, oldText As String, newText As String) As String"
            : "ReplaceAll(s As String, oldText As String, newText As String) As String");
    Handle from = Utf8("l");
    Handle to = Utf8("_");
    std::string out = f != nullptr ? Taken(f(s, from, to)) : "null";
    Unlock(from);
    Unlock(to);
    return out;
  }
  if (name == "CountFields" || name == "NthField") {
    Handle comma = Utf8(",");
    std::string out = "null";
    if (name == "CountFields") {
      const auto f = Framework<std::int64_t (*)(Handle, Handle)>(
          "CountFields(source As String, delimiter As String) As Integer");
      if (f != nullptr) out = std::to_string(f(s, comma));
    } else {
      const auto f = Framework<Handle (*)(Handle, Handle, std::int64_t)>(
          "NthField(source As String, delimiter As String, index As Integer) As String");
      if (f != nullptr) out = Taken(f(s, comma, 2));
    }
    Unlock(comma);
    return out;
  }
  // The number functions read the text as a number first.
  const auto val = Framework<double (*)(Handle)>("Val(s As String) As Double");
  const double number = val != nullptr ? val(s) : 0;
  if (name == "Val") {
    char shown[32];
    (void)std::snprintf(shown, sizeof shown, "%.15g", number);
    return shown;
  }
  if (name == "Str") {
    const auto f = Framework<Handle (*)(double)>("Str(value As Double) As String");
    return f != nullptr ? Taken(f(number)) : "null";
  }
  if (name == "Format") {
    const auto f = Framework<Handle (*)(double, Handle)>(
        "Format(number As Double, formatSpec As String) As String");
    Handle pattern = Utf8("#,##0.00;(#,##0.00)");
    std::string out = f != nullptr ? Taken(f(number, pattern)) : "null";
    Unlock(pattern);
    return out;
  }
  if (name == "Chr") {
    const auto f = Framework<Handle (*)(std::int64_t)>("Chr(codePoint As Integer) As String");
    return f != nullptr ? Taken(f(static_cast<std::int64_t>(number))) : "null";
  }
  return "no such function here";
}

Handle Apply(Handle name, Handle s) { return Utf8(Applied(BytesOf(name), s)); }

// A Variant the plug-in keeps: locked when assigned, the one it replaces
// unlocked; a read hands the host a reference of its own.
Handle kept = nullptr;

Handle GetKept() {
  if (const auto lock = Entry<void (*)(Handle)>("REALLockObject"); lock && kept) lock(kept);
  return kept;
}

void SetKept(Handle v) {
  if (const auto lock = Entry<void (*)(Handle)>("REALLockObject"); lock && v) lock(v);
  if (const auto unlock = Entry<void (*)(Handle)>("REALUnlockObject"); unlock && kept) {
    unlock(kept);
  }
  kept = v;
}

Property sharedProperties[] = {
    PropertyRow("Kept", "Variant", AsFunction(GetKept), AsFunction(SetKept), 0),
};

Method sharedMethods[] = {
    MethodRow(AsFunction(Make), "Make(which As Integer) As Variant"),
    MethodRow(AsFunction(Values), "Values(v As Variant) As String"),
    MethodRow(AsFunction(MadeValues), "MadeValues(which As Integer) As String"),
    MethodRow(AsFunction(Apply), "Apply(name As String, s As String) As String"),
};

Class variantsClass = {
    .version = 13,
    .reserved0 = 0,
    .name = "VariantsZRK",
    .superName = nullptr,
    .dataSize = 0,
    .forSystemUse = 0,
    .constructor = nullptr,
    .destructor = nullptr,
    .properties = nullptr,
    .propertyCount = 0,
    .methods = nullptr,
    .methodCount = 0,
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

// A new start forgets what an earlier host's run left kept.
void RegisterVariantParts() {
  kept = nullptr;
  RegisterRecord("PluginRegisterClass", &variantsClass);
}

}  // namespace sdk_style
