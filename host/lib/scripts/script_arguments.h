// The values a script line gives, as the host passes them: how well each
// fits a declared type, and the values for a member's parameters (each
// given value, the default or the zero of each left out, one array of
// those from a ParamArray on).  Variables pass their handles; Array(a, b)
// and a ParamArray become arrays the host makes for the one action.
#pragma once

#include <string>
#include <vector>

#include "host/lib/calls/member_call.h"
#include "host/lib/declarations/declaration.h"
#include "host/lib/records/received_members.h"
#include "host/lib/scripts/scenario_script.h"
#include "host/lib/scripts/script_values.h"
#include "host/lib/scripts/script_variables.h"

namespace zrk::host {

class ScriptArguments {
 public:
  ScriptArguments(const ScriptVariables &variables, const ReceivedMembers &members,
                  ActionValues &made)
      : variables_(variables), members_(members), made_(made) {}

  // 0 not at all, 1 by conversion, 2 exactly.
  int Fit(const Literal &value, const TypeRef &type) const;

  // Appends to `out`; false, with the line that says why in `error`, for
  // a variable that holds nothing.
  bool Convert(const std::vector<Literal> &values, const std::vector<Parameter> &parameters,
               std::vector<Value> &out, std::string &error);
  bool ConvertOne(const Literal &value, const TypeRef &type, std::vector<Value> &out,
                  std::string &error);

 private:
  bool IsA(const std::string &variable, const std::string &className) const;
  void *MakeArray(const TypeRef &elementType, const std::vector<Value> &elements);

  const ScriptVariables &variables_;
  const ReceivedMembers &members_;
  ActionValues &made_;
};

}  // namespace zrk::host
