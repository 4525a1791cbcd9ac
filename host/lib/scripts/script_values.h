// A script's values against declared types: how well a value fits a
// parameter, and what the host passes for it, as scenario_script.h
// describes.  Variables and arrays are the runner's; this file serves
// the values a script writes out.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/calls/member_call.h"
#include "host/lib/declarations/declaration.h"
#include "host/lib/scripts/scenario_script.h"

namespace zrk::host {

// What the host made to pass one action's values, kept until the action
// ends: host strings (given back then) and the bytes CString and WString
// parameters point at.
struct ActionValues {
  std::vector<void *> handles;
  std::deque<std::string> bytes;
  std::deque<std::wstring> wide;
};

// How well a written value fits a declared type: 0 not at all, 1 by
// conversion, 2 exactly.  Not for names of variables.
int LiteralFit(const Literal &value, const TypeRef &type);

// The value the host passes for a written value that fits `type`.
Value LiteralValueFor(const Literal &value, const TypeRef &type, ActionValues &made);

// The value a declaration's default stands for, as a script value.
Literal LiteralOfDefault(const LiteralValue &value);

}  // namespace zrk::host
