// Inside the scenario runner: one run of a script, line by line.  The
// commands (script_commands.h) carry out their lines through it; the
// transcript, the variables and the arguments are its parts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/calls/member_lookup.h"
#include "host/lib/emulator.h"
#include "host/lib/instances/host_classes.h"
#include "host/lib/records/received_members.h"
#include "host/lib/result.h"
#include "host/lib/scripts/scenario_script.h"
#include "host/lib/scripts/scenario_script_runner.h"
#include "host/lib/scripts/script_arguments.h"
#include "host/lib/scripts/script_transcript.h"
#include "host/lib/scripts/script_values.h"
#include "host/lib/scripts/script_variables.h"

namespace zrk::host {

class ScriptRunner {
 public:
  ScriptRunner(std::string libraryPath, const ScriptOptions &options);
  ScriptRun Run(std::string_view script);
  // The same for actions made by a program rather than read from a script
  // (the validator's cases), each with its text and line set.
  ScriptRun RunActions(const std::vector<Action> &actions);

  // ---- for the commands ----
  // What the next load's host is like.
  Scenario &Settings() { return scenario_; }
  ScriptTranscript &Transcript() { return transcript_; }

  // Each carries out its line, or gives the line that says why it cannot
  // (which stops the run).
  Result<void> Load();
  Result<void> New(const Action &action);
  Result<void> MakeControl(const Action &action);
  Result<void> Release(const Action &action);
  Result<void> InstallHandler(const Action &action);
  Result<void> UseMember(const Action &action, MemberUse use);
  // Open, Close, Mouse, Key, Resize, State, Focus, Draw.
  Result<void> DriveControl(const Action &action);

 private:
  Result<void> Perform(const Action &action);
  // How many handles the emulator has made since the load.
  std::size_t HandleCount();
  // The program ends: the instances still alive are destroyed, and what
  // that caused shown, under `heading` when it is not an action's line.
  void EndProgram(const char *heading);
  // A name `new` or `control` may bind: none of a class or module.
  Result<void> CheckVariableName(const std::string &name) const;
  Result<const Candidate *> Choose(const std::vector<Candidate> &candidates, const Action &action,
                                   MemberUse use, const std::string &what);
  ScriptArguments Arguments() { return {variables_, *members_, made_}; }
  Result<void> UseMemberNow(const Action &action, MemberUse use);
  Result<void> UseStored(const Candidate &chosen, void *target,
                         const std::vector<Value> &arguments);
  // `call ...`, `read ...` or `assign ... on N threads`
  // (script_on_threads.cpp).
  Result<void> UseOnThreads(const Candidate &chosen, const Action &action,
                            const std::vector<Value> &arguments, const std::string &member,
                            const void *target, std::size_t before);
  // Binds the name, and releases the script's reference to what it held.
  void Rebind(const std::string &name, void *handle, bool control, const std::string &className);
  // The reference a result carries, given back once the line shows it.
  void GiveBack(const std::optional<Value> &result, const std::string &member, const void *target,
                std::size_t before);
  void GiveBackMadeHere(const std::optional<Value> &value, std::size_t before);

  // A member's result given as a value (`call a.Take(b.Make(3))`): what
  // the inner member gave, once the runner has carried it out.
  struct Passed {
    std::string text;  // "b.Make(3)", as the transcript names it
    std::optional<Value> value;
    std::optional<ValueType> type;
    bool raised = false;  // then the outer member is not reached
    std::optional<Literal> literal;
  };
  // Carries out every member given as a value of `action` (its arguments
  // and the value to assign), innermost first, and puts its result in
  // its place; false when one raised an exception.
  Result<bool> PassResults(Action &action);
  Result<void> PassResult(Literal &value, bool &raised);
  // The variables that held objects passed on go once the line is done.
  void ForgetPassed();
  Result<void> Construct(const Action &action);
  // `= result` of a member, or, for a member given as a value, its
  // result under its name (`= b.Make(3) -> 6`) for the outer to take.
  void ShowOutcome(const std::optional<Value> &result,
                   const std::optional<RaisedException> &exception, std::optional<ValueType> type,
                   const std::vector<std::string> &byRef = {},
                   const std::optional<std::string> &resultText = std::nullopt);
  Result<void> ReadConstant(const std::string &owner, const Action &action);
  Result<void> UseHostProperty(const HostProperty &property, void *target, const Action &action,
                               MemberUse use);
  // Whether the result was an object, now the variable's.
  bool BindResult(const std::string &name, const std::optional<Value> &result);

  std::string libraryPath_;
  ScriptOptions options_;
  PluginMain main_ = nullptr;  // once the file is loaded
  Scenario scenario_;
  bool loaded_ = false;
  std::shared_ptr<const ReceivedMembers> members_ = std::make_shared<const ReceivedMembers>();
  ScriptVariables variables_;
  ActionValues made_;                     // what the host made to pass this action's values
  std::size_t handlesCounted_ = 0;        // HandleCount's last answer
  Passed *passing_ = nullptr;             // the member given as a value that runs now
  std::vector<std::string> passedNames_;  // the variables that hold objects passed on
  // Results given as another member's value, given back when the line ends.
  struct PassedResult {
    std::optional<Value> value;
    std::string member;
    const void *target = nullptr;
    std::size_t before = 0;
  };
  std::vector<PassedResult> passedResults_;
  ScriptTranscript transcript_;
};

}  // namespace zrk::host
