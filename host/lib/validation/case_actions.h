// The host actions a case plays, made as a scenario script's lines would
// be (scenario_script.h): each with the text a script would hold, which
// names the step in a fault line.
//
//   CaseScript script;
//   script.Add(LoadAction());
//   script.Add(NewAction("o", "ProbeZRK", {}));
//   script.Add(MemberAction(ActionKind::Call, "o", "Echo", {NeutralLiteral(type)}));
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/lib/declarations/declaration.h"
#include "host/lib/scripts/scenario_script.h"

namespace zrk::host {

Action HostVersionAction(double version);
Action ApplicationAction(Application application);
Action MissingAction(const std::string &entry);
Action LoadAction();
Action NewAction(const std::string &variable, const std::string &className,
                 const std::vector<Literal> &arguments);
Action ReleaseAction(const std::string &variable);
// Call, Read or Assign of `target.member(arguments) [= assigned]`.
Action MemberAction(ActionKind kind, const std::string &target, const std::string &member,
                    const std::vector<Literal> &arguments,
                    const std::optional<Literal> &assigned = std::nullopt,
                    bool hasArguments = true);
// A handler of `target`'s event, returning `result` when it has one.
Action HandlerAction(const std::string &target, const std::string &event,
                     const std::optional<Literal> &result);

// "(Integer, String())": the types of the parameters, as a case's name
// shows them.
std::string ParameterTypes(const Declaration &declaration);
// "0, \"\"": values as a case's name shows them.
std::string ValuesText(const std::vector<Literal> &values);

// The actions of one case, numbered as a script's lines are.
struct CaseScript {
  std::vector<Action> actions;
  std::vector<std::string> live;  // the instances made and not released, in order
  void Add(Action action);
  // Releases what is still live, newest first, as a program lets its
  // variables go: references the plug-in took keep an instance until the
  // plug-in gives them back.
  void Finish();
};

}  // namespace zrk::host
