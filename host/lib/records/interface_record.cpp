#include "host/lib/records/interface_record.h"

#include <cstring>

namespace zrk::host {

DecodedInterface DecodeInterface(const void *record) {
  using namespace layout::interface_record;
  std::int32_t version = 0;
  std::memcpy(&version, static_cast<const unsigned char *>(record) + kVersion, sizeof version);
  DecodedInterface decoded{
      .version = version,
      .name = DecodeText(record, kName),
      .methods = DecodeMethods(record, kMethods, kMethodCount),
      .attributes = {},
  };
  if (version >= kAttributesFromVersion) {
    decoded.attributes = DecodeAttributes(record, kAttributes, kAttributeCount);
  }
  return decoded;
}

namespace {
bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return text;
}
}  // namespace

std::vector<std::string> InterfaceNames(std::string_view list) {
  std::vector<std::string> names;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view name = Trimmed(list.substr(0, comma));
    if (!name.empty()) names.emplace_back(name);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

std::string_view DeclaredName(std::string_view declaration) {
  declaration = Trimmed(declaration);
  std::size_t end = 0;
  while (end < declaration.size() && declaration[end] != '(' && !Blank(declaration[end])) ++end;
  return declaration.substr(0, end);
}

}  // namespace zrk::host
