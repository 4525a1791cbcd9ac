#include "host/lib/reports/type_records_report.h"

#include <cctype>

#include "host/lib/calls/structure_layout.h"
#include "host/lib/reports/record_attributes.h"
#include "host/lib/text/hex.h"

namespace zrk::host {

namespace {

using Json = nlohmann::ordered_json;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

// 12, -3, &hFF, &b101, &o17: an integer as Xojo writes one.
std::optional<std::int64_t> IntegerLiteral(std::string_view text) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  unsigned base = 10;
  if (text.size() > 2 && text[0] == '&') {
    const char b = static_cast<char>(std::tolower(static_cast<unsigned char>(text[1])));
    base = b == 'h' ? 16 : b == 'b' ? 2 : b == 'o' ? 8 : 0;
    if (base == 0) return std::nullopt;
    text.remove_prefix(2);
  }
  if (text.empty() || text.size() > 64) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : text) {
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : std::isxdigit(static_cast<unsigned char>(c))
                          ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                          : 99;
    if (digit >= static_cast<int>(base)) return std::nullopt;
    n = n * base + static_cast<unsigned>(digit);
  }
  const auto value = static_cast<std::int64_t>(n);
  return negative ? -value : value;
}

Result<std::shared_ptr<const StructureLayout>> LayoutOf(const ReceivedMembers &members,
                                                        std::string_view owner,
                                                        const DecodedStructure &structure) {
  if (!structure.name) return Failure("it has no name");
  return LayOutStructure(members, std::string(owner) + "." + *structure.name);
}

std::string TextOrNone(const DecodedText &text) { return text.value_or("(none)"); }
Json TextJson(const DecodedText &text) { return text ? Json(*text) : Json(nullptr); }

// A list the record states and the host could not read.
std::optional<std::string> Unread(const DecodedList<DecodedText> &list) {
  if (list.count > 0 && !list.present) return std::to_string(list.count) + " listed, no array";
  if (list.count > kMaxDecodedElements) return std::to_string(list.count) + " listed, not read";
  return std::nullopt;
}

}  // namespace

std::optional<FieldParts> SplitField(std::string_view text) {
  for (std::size_t i = 0; i + 4 <= text.size(); ++i) {
    if (std::isspace(static_cast<unsigned char>(text[i])) &&
        SameName(text.substr(i + 1, 2), "As") && i + 3 < text.size() &&
        std::isspace(static_cast<unsigned char>(text[i + 3]))) {
      return FieldParts{.name = std::string(Trimmed(text.substr(0, i))),
                        .type = std::string(Trimmed(text.substr(i + 4)))};
    }
  }
  return std::nullopt;
}

std::vector<EnumMember> EnumMembers(const DecodedEnum &decoded) {
  std::vector<EnumMember> members;
  std::optional<std::int64_t> next = 0;
  for (const DecodedText &field : decoded.fields.items) {
    const std::string_view text = field ? std::string_view(*field) : std::string_view();
    const std::size_t equals = text.find('=');
    EnumMember member{.name = std::string(Trimmed(text.substr(0, equals))), .value = next};
    if (equals != std::string_view::npos) member.value = IntegerLiteral(text.substr(equals + 1));
    next = member.value ? std::optional(*member.value + 1) : std::nullopt;
    members.push_back(std::move(member));
  }
  return members;
}

std::vector<std::string> StructureLines(const ReceivedMembers &members, std::string_view owner,
                                        const DecodedStructure &structure) {
  const auto layout = LayoutOf(members, owner, structure);
  std::string head =
      "  Structure " + TextOrNone(structure.name) + "  (flags " + Hex(structure.flags) + ", ";
  head += layout ? std::to_string((*layout)->size) + " bytes)"
                 : "not laid out: " + layout.Error() + ")";
  std::vector<std::string> lines{head + AttributesText(structure.attributes)};
  if (const auto unread = Unread(structure.fields)) lines.push_back("    Fields: " + *unread);
  for (std::size_t i = 0; i < structure.fields.items.size(); ++i) {
    std::string line = "    " + TextOrNone(structure.fields.items[i]);
    if (layout) line += "  (at " + std::to_string((*layout)->fields[i].offset) + ")";
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> EnumLines(const DecodedEnum &decoded) {
  std::string head = "  Enum " + TextOrNone(decoded.name);
  if (decoded.type && !decoded.type->empty()) head += " As " + *decoded.type;
  std::vector<std::string> lines{head + "  (flags " + Hex(decoded.flags) + ")" +
                                 AttributesText(decoded.attributes)};
  if (const auto unread = Unread(decoded.fields)) lines.push_back("    Members: " + *unread);
  const std::vector<EnumMember> values = EnumMembers(decoded);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const DecodedText &text = decoded.fields.items[i];
    lines.push_back("    " + (values[i].value
                                  ? values[i].name + " = " + std::to_string(*values[i].value)
                                  : TextOrNone(text) + "  (no value understood)"));
  }
  return lines;
}

Json StructureJson(const ReceivedMembers &members, std::string_view owner,
                   const DecodedStructure &structure) {
  const auto layout = LayoutOf(members, owner, structure);
  Json fields = Json::array();
  for (std::size_t i = 0; i < structure.fields.items.size(); ++i) {
    const DecodedText &text = structure.fields.items[i];
    const auto split = text ? SplitField(*text) : std::nullopt;
    Json field{{"declaration", TextJson(text)},
               {"name", split ? Json(split->name) : Json(nullptr)},
               {"type", split ? Json(split->type) : Json(nullptr)}};
    if (layout) {
      const StructureField &f = (*layout)->fields[i];
      field["offset"] = f.offset;
      field["size"] = f.elementSize * f.count;
    }
    fields.push_back(std::move(field));
  }
  Json out{{"name", TextJson(structure.name)},
           {"flags", structure.flags},
           {"fieldCount", structure.fields.count},
           {"fields", fields}};
  if (layout) {
    out["size"] = (*layout)->size;
    out["alignment"] = (*layout)->alignment;
  } else {
    out["size"] = nullptr;
    out["problem"] = layout.Error();
  }
  out["attributes"] = AttributesJson(structure.attributes);
  return out;
}

Json EnumJson(const DecodedEnum &decoded) {
  Json members = Json::array();
  const std::vector<EnumMember> values = EnumMembers(decoded);
  for (std::size_t i = 0; i < values.size(); ++i) {
    members.push_back(Json{{"declaration", TextJson(decoded.fields.items[i])},
                           {"name", values[i].name},
                           {"value", values[i].value ? Json(*values[i].value) : Json(nullptr)}});
  }
  return Json{{"name", TextJson(decoded.name)},
              {"type", TextJson(decoded.type)},
              {"flags", decoded.flags},
              {"memberCount", decoded.fields.count},
              {"members", members},
              {"attributes", AttributesJson(decoded.attributes)}};
}

}  // namespace zrk::host
