#include "host/lib/reports/record_attributes.h"

namespace zrk::host {

namespace {

nlohmann::ordered_json TextJson(const DecodedText &text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::string AttributesText(const DecodedList<DecodedAttribute> &list) {
  if (list.items.empty()) return "";
  std::string text = "  Attributes(";
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const DecodedAttribute &a = list.items[i];
    if (i > 0) text += ", ";
    text += a.name.value_or("(none)");
    if (!a.value.has_value()) {
      text += " = (none)";
    } else if (!a.value->empty()) {
      text += " = \"" + *a.value + "\"";
    }
  }
  return text + ")";
}

nlohmann::ordered_json AttributesJson(const DecodedList<DecodedAttribute> &list) {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const DecodedAttribute &a : list.items) {
    items.push_back({{"name", TextJson(a.name)}, {"value", TextJson(a.value)}});
  }
  return items;
}

}  // namespace zrk::host
