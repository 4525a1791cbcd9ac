// Inside the scenario runner: one run of a script, line by line.  The
// commands (script_commands.h) carry out their lines through it; the
// transcript, the variables and the arguments are its parts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/lib/calls/member_lookup.h"
#include "host/lib/emulator.h"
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
  Result<void> UseStored(const Candidate &chosen, void *target,
                         const std::vector<Value> &arguments);
  void GiveBack(const std::optional<Value> &result, std::size_t before);

  std::string libraryPath_;
  ScriptOptions options_;
  PluginMain main_ = nullptr;  // once the file is loaded
  Scenario scenario_;
  bool loaded_ = false;
  std::shared_ptr<const ReceivedMembers> members_ = std::make_shared<const ReceivedMembers>();
  ScriptVariables variables_;
  ActionValues made_;               // what the host made to pass this action's values
  std::size_t handlesCounted_ = 0;  // HandleCount's last answer
  ScriptTranscript transcript_;
};

}  // namespace zrk::host
