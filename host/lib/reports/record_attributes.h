// A member's attributes as the reports show them: for a person
// `  Attributes(Hidden, Name = "x")` after the member (nothing when it
// has none), and for tools a list of name and value pairs.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "host/lib/records/record_decoder.h"

namespace zrk::host {

std::string AttributesText(const DecodedList<DecodedAttribute> &list);
nlohmann::ordered_json AttributesJson(const DecodedList<DecodedAttribute> &list);

}  // namespace zrk::host
