// What inspect says of a control record beyond the members it shares
// with a class: its head line, the behaviour callbacks it sets, and the
// same in JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "host/lib/records/control_record.h"

namespace zrk::host {

// "Control Dial Inherits RectControl  (version 13, flags 0x1, data size 24,
// default size 100 x 40)"; the caller adds the attributes.
std::string ControlHeadLine(const DecodedControl &control, const DecodedText &name,
                            const DecodedText &superName);
// "  Behaviour: constructor, open, redraw" ("none" when it sets none, "no
// behaviour record" without one).
std::string ControlBehaviourLine(const DecodedControl &control);
// The fields above, added to the class's JSON object.
void AddControlJson(nlohmann::ordered_json &out, const DecodedControl &control);

}  // namespace zrk::host
