// The values one call of a case passes, with what the case must do first
// to have them: a parameter of a class the plug-in declares gets a new
// instance of it (and an array of that class one holding it), so that the
// neutral calls pass what a program would, and Nil only where the high
// levels draw it.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/declarations/declaration.h"
#include "host/lib/scripts/scenario_script.h"
#include "host/lib/validation/argument_drawing.h"

namespace zrk::host {

struct CaseArguments {
  std::vector<Literal> values;
  std::vector<std::string> shown;              // each as the case's name shows it
  std::vector<Action> setup;                   // the instances the values name, made first
  std::map<std::string, std::string> classes;  // each such variable's class

  // How well value i fits a declared type, as the host will judge it.
  int Fit(std::size_t index, const TypeRef &type) const;
  std::string Text() const;  // "a new ItemZRK, 0"
};

// The Constructor values of a class the case can make, or none.
using InstanceValues =
    std::function<std::optional<std::vector<Literal>>(const std::string &className)>;

// One neutral value per declared parameter (a ParamArray gets one), the
// assigned value apart; instances get variables named from `prefix`.
CaseArguments NeutralArguments(const Declaration &declaration, const InstanceValues &instances,
                               const std::string &prefix = "a");
// Extremes drawn for every parameter, the assigned value apart; an
// array of a class the case can make may also be a large one.
CaseArguments DrawnArguments(const Declaration &declaration, ArgumentDraw &draw,
                             const InstanceValues &instances);

}  // namespace zrk::host
