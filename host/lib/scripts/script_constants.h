// The constants a class or module declares, as a script reads them
// (`read TestClass.kPi`): the declaration parsed, its value as a script
// value, and the type it shows in (the declared one, or the one its
// value implies: Integer, Double, Color, String, Boolean).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/lib/declarations/declaration.h"
#include "host/lib/records/received_members.h"
#include "host/lib/scripts/scenario_script.h"

namespace zrk::host {

struct ScriptConstant {
  std::string declaration;  // as the record holds it
  Literal value;
  TypeRef type;
};

// The constant of the name (in any letter case) of the module, or of the
// class or its nearest received super-class that declares one; none
// when there is none or its declaration does not parse.
std::optional<ScriptConstant> FindScriptConstant(const ReceivedMembers &members,
                                                 std::string_view owner, std::string_view name);

}  // namespace zrk::host
