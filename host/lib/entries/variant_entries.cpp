// Variants from values: each a new object of class "Variant" that the
// plug-in owns until it unlocks it (or hands it to the host as a result).
// A Variant of a string or text holds a copy of it (a nil one is the
// empty text); of a CString, WString or PString the text it points at,
// read at once; of a Ptr or CFStringRef the address alone.
#include "host/lib/entries/variant_entries.h"

#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/text/hex.h"
#include "host/lib/text/quoted_text.h"
#include "host/lib/text/wide.h"

namespace zrk::host::internal {

void *AddVariant(State &state, VariantValue value) {
  HandleInfo info;
  info.kind = HandleKind::Object;
  info.className = "Variant";
  info.variant = std::move(value);
  return AddHandle(state, std::move(info));
}

namespace {

constexpr std::uint32_t kUTF8 = 0x08000100;

Handle MakeVariant(State &state, VariantValue value, const std::string &call) {
  void *variant = state.scenario.outOfMemory ? nullptr : AddVariant(state, std::move(value));
  state.calls.push_back(call + " -> " + Describe(state, variant));
  return variant;
}

VariantValue OfInteger(VariantKind kind, std::int64_t n) {
  VariantValue v;
  v.kind = kind;
  v.integer = n;
  return v;
}

VariantValue OfReal(VariantKind kind, double d) {
  VariantValue v;
  v.kind = kind;
  v.real = d;
  return v;
}

VariantValue OfText(VariantKind kind, std::string bytes, std::optional<std::uint32_t> encoding) {
  VariantValue v;
  v.kind = kind;
  v.text = {.bytes = std::move(bytes), .encoding = encoding};
  return v;
}

VariantValue OfPointer(VariantKind kind, const void *pointer) {
  VariantValue v;
  v.kind = kind;
  v.pointer = pointer;
  return v;
}

Handle FromInteger(const char *entry, VariantKind kind, std::int64_t n, const std::string &shown) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return MakeVariant(state, OfInteger(kind, n), std::string(entry) + "(" + shown + ")");
}

Handle FromString(const char *entry, VariantKind kind, Handle string) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  VariantValue value = OfText(kind, "", std::nullopt);
  if (string != nullptr) {
    const HandleInfo *info = LiveString(state, string, entry);
    if (info == nullptr) {
      state.calls.push_back(std::string(entry) + "(" + Describe(state, string) + ") -> nil");
      return nullptr;
    }
    value.text = {.bytes = info->string.bytes, .encoding = info->string.encoding};
  }
  return MakeVariant(state, std::move(value),
                     std::string(entry) + "(" + Describe(state, string) + ")");
}

Handle FromText(const char *entry, VariantKind kind, const char *bytes, std::string text,
                std::optional<std::uint32_t> encoding) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const std::string shown = bytes == nullptr ? "null" : QuotedText(text);
  return MakeVariant(state, OfText(kind, std::move(text), encoding),
                     std::string(entry) + "(" + shown + ")");
}

Handle FromPointer(const char *entry, VariantKind kind, const void *pointer) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  // An address prints differently on every C runtime: the log names a
  // handle of the host, or says it is none.
  const std::string shown = pointer == nullptr                  ? "null"
                            : Lookup(state, pointer) != nullptr ? Describe(state, pointer)
                                                                : "a pointer";
  return MakeVariant(state, OfPointer(kind, pointer), std::string(entry) + "(" + shown + ")");
}

}  // namespace

Handle StringToVariant(Handle string) {
  return FromString("StringToVariant", VariantKind::String, string);
}

Handle PluginNewVariantText(Handle text) {
  return FromString("PluginNewVariantText", VariantKind::Text, text);
}

Handle IntegerToVariant(std::int64_t number) {
  return FromInteger("IntegerToVariant", VariantKind::Int64, number, std::to_string(number));
}

// The SDK passes a whole register; the Variant keeps its low 32 bits.
Handle Int32ToVariant(std::int64_t number) {
  const auto low = static_cast<std::int32_t>(number);
  return FromInteger("Int32ToVariant", VariantKind::Int32, low, std::to_string(number));
}

Handle Int64ToVariant(std::int64_t number) {
  return FromInteger("Int64ToVariant", VariantKind::Int64, number, std::to_string(number));
}

Handle UInt32ToVariant(std::uint32_t number) {
  return FromInteger("UInt32ToVariant", VariantKind::UInt32, number, std::to_string(number));
}

Handle UInt64ToVariant(std::uint64_t number) {
  return FromInteger("UInt64ToVariant", VariantKind::UInt64, static_cast<std::int64_t>(number),
                     std::to_string(number));
}

Handle CurrencyToVariant(std::int64_t units) {
  return FromInteger("CurrencyToVariant", VariantKind::Currency, units, std::to_string(units));
}

Handle ColorToVariant(std::uint32_t color) {
  return FromInteger("ColorToVariant", VariantKind::Color, color, Hex32(color));
}

Handle OSTypeToVariant(std::uint32_t code) {
  return FromInteger("OSTypeToVariant", VariantKind::OSType, code, Hex32(code));
}

Handle BooleanToVariant(Boolean value) {
  return FromInteger("BooleanToVariant", VariantKind::Boolean, value != 0 ? 1 : 0,
                     std::to_string(value));
}

Handle DoubleToVariant(double number) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return MakeVariant(state, OfReal(VariantKind::Double, number),
                     "DoubleToVariant(" + Number(number) + ")");
}

Handle SingleToVariant(float number) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return MakeVariant(state, OfReal(VariantKind::Single, number),
                     "SingleToVariant(" + Number(number) + ")");
}

// A CString's bytes are of no known encoding, as a String made from
// them in Xojo code is.
Handle CStringToVariant(const char *bytes) {
  return FromText("CStringToVariant", VariantKind::CString, bytes,
                  bytes != nullptr ? std::string(bytes) : "", std::nullopt);
}

Handle WStringToVariant(const wchar_t *wide) {
  return FromText("WStringToVariant", VariantKind::WString, reinterpret_cast<const char *>(wide),
                  wide != nullptr ? Utf8FromWide(wide) : "", kUTF8);
}

// A PString's first byte is its length.
Handle PStringToVariant(const unsigned char *bytes) {
  std::string text;
  if (bytes != nullptr) text.assign(reinterpret_cast<const char *>(bytes) + 1, bytes[0]);
  return FromText("PStringToVariant", VariantKind::PString, reinterpret_cast<const char *>(bytes),
                  std::move(text), std::nullopt);
}

Handle PtrToVariant(void *pointer) {
  return FromPointer("PtrToVariant", VariantKind::Ptr, pointer);
}

Handle CFStringRefToVariant(const void *string) {
  return FromPointer("CFStringRefToVariant", VariantKind::CFStringRef, string);
}

}  // namespace zrk::host::internal
