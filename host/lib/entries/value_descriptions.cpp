#include "host/lib/entries/value_descriptions.h"

#include "host/lib/text/hex.h"
#include "host/lib/text/number_format.h"
#include "host/lib/text/quoted_text.h"
#include "host/lib/text/wide.h"

namespace zrk::host {

std::string FormatBoolean(unsigned char value) {
  if (value == 0) return "False";
  if (value == 1) return "True";
  return "True (byte " + std::to_string(value) + ")";
}

std::string DescribeString(const StringValue &value) {
  std::string out = QuotedText(value.bytes);
  if (value.encoding) out += " encoding " + Hex32(*value.encoding);
  return out;
}

std::string DescribeVariantValue(const VariantValue &value) {
  std::string kind = VariantKindName(value.kind);
  switch (value.kind) {
    case VariantKind::Nil:
      return kind;
    case VariantKind::Boolean:
      return kind + (value.integer != 0 ? " True" : " False");
    case VariantKind::Int32:
    case VariantKind::Int64:
    case VariantKind::UInt32:
      return kind + " " + std::to_string(value.integer);
    case VariantKind::UInt64:
    case VariantKind::Currency:
    case VariantKind::Color: {
      const ValueType type = value.kind == VariantKind::UInt64     ? ValueType::UInt64
                             : value.kind == VariantKind::Currency ? ValueType::Currency
                                                                   : ValueType::Color;
      return kind + " " + DescribeValueAs(Value(std::in_place_index<1>, value.integer), type);
    }
    case VariantKind::OSType:
      return kind + " " + Hex32(static_cast<std::uint32_t>(value.integer));
    case VariantKind::Single:
      return kind + " " + FormatSingle(static_cast<float>(value.real));
    case VariantKind::Double:
      return kind + " " + FormatDouble(value.real);
    case VariantKind::Ptr:
    case VariantKind::CFStringRef:
      return kind + " " +
             DescribeValueAs(Value(std::in_place_index<3>, const_cast<void *>(value.pointer)),
                             ValueType::Ptr);
    default:
      break;
  }
  return kind + " " + DescribeString({.bytes = value.text.bytes, .encoding = value.text.encoding});
}

std::string DescribeHandle(const void *handle) {
  if (handle == nullptr) return "Nil";
  const std::optional<HandleInfo> info = FindHandle(handle);
  if (!info) return "a handle the host never made";
  std::string id = "#" + std::to_string(info->id);
  switch (info->kind) {
    case HandleKind::String:
      return id + " " + DescribeString(info->string);
    case HandleKind::Object:
      if (info->className == "Variant")
        return id + " Variant " + DescribeVariantValue(info->variant);
      return id + " " + info->className;
    case HandleKind::Array:
      return id + " array of kind " + std::to_string(info->elementKind) + ", upper bound " +
             std::to_string(info->upperBound);
  }
  return id;
}

std::string DescribeValue(const Value &value) {
  switch (ChannelOfValue(value)) {
    case Channel::Boolean:
      return FormatBoolean(std::get<0>(value));
    case Channel::Integer:
      return std::to_string(std::get<1>(value));
    case Channel::Double:
      return FormatDouble(std::get<2>(value));
    case Channel::Handle:
      break;
  }
  return DescribeHandle(std::get<3>(value));
}

std::string DescribeValueAs(const Value &value, ValueType type) {
  if (ChannelOfValue(value) != ChannelOfType(type)) return DescribeValue(value);
  switch (type) {
    case ValueType::UInt64:
      return std::to_string(static_cast<std::uint64_t>(std::get<1>(value)));
    case ValueType::Currency:
      return FormatCurrency(std::get<1>(value));
    case ValueType::Color: {
      const auto color = static_cast<std::uint32_t>(std::get<1>(value));
      return color < 0x1000000 ? "&c" + HexDigits(color, 6) : "&h" + HexDigits(color, 8);
    }
    case ValueType::Single:
      return FormatSingle(static_cast<float>(std::get<2>(value)));
    case ValueType::CString:
    case ValueType::WString: {
      const void *pointer = std::get<3>(value);
      if (pointer == nullptr) return "Nil";
      const std::string bytes = type == ValueType::CString
                                    ? std::string(static_cast<const char *>(pointer))
                                    : Utf8FromWide(static_cast<const wchar_t *>(pointer));
      return std::string(TypeName(type)) + " " +
             DescribeString({.bytes = bytes, .encoding = std::nullopt});
    }
    case ValueType::Ptr: {
      const void *pointer = std::get<3>(value);
      if (pointer == nullptr || FindHandle(pointer)) return DescribeHandle(pointer);
      return "a pointer the host never made";
    }
    default:
      break;
  }
  return DescribeValue(value);
}

std::string DescribeException(const RaisedException &exception) {
  std::string out = exception.className;
  if (const std::optional<StringValue> message = exception.Message()) {
    out += ", Message " + DescribeString(*message);
  } else {
    out += exception.MessageIsNil() ? ", Message Nil" : ", no Message";
  }
  if (const std::optional<std::int64_t> number = exception.ErrorNumber()) {
    out += ", ErrorNumber " + std::to_string(*number);
  } else {
    out += ", no ErrorNumber";
  }
  return out;
}

}  // namespace zrk::host
