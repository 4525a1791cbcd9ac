#include "host/lib/scripts/scenario_script_runner.h"

#include <vector>

#include "host/lib/controls/control_window.h"
#include "host/lib/database/database_close.h"
#include "host/lib/instances/instance_memory.h"
#include "host/lib/platform/debug_channel.h"
#include "host/lib/platform/fault_report.h"
#include "host/lib/records/interface_check.h"
#include "host/lib/scripts/lifetime_lines.h"
#include "host/lib/scripts/script_commands.h"
#include "host/lib/scripts/script_runner.h"

namespace zrk::host {

ScriptRunner::ScriptRunner(std::string libraryPath, const ScriptOptions &options)
    : libraryPath_(std::move(libraryPath)),
      options_(options),
      transcript_(options.rawPointers, options.stream) {
  scenario_.application = options.application;
}

ScriptRun ScriptRunner::Run(std::string_view script) {
  const Result<std::vector<Action>> parsed = ParseScenarioScript(script);
  if (!parsed) return {.transcript = {}, .outcome = parsed.Error()};
  return RunActions(*parsed);
}

ScriptRun ScriptRunner::RunActions(const std::vector<Action> &actions) {
  Result<void> outcome;
  for (const Action &action : actions) {
    transcript_.Line(action.text);
    transcript_.Flush();
    const auto at = static_cast<std::size_t>(action.line) - 1;
    const int fileLine = at < options_.fileLines.size() ? options_.fileLines[at] : action.line;
    SetFaultStep(options_.scriptName + (options_.scriptName.empty() ? "" : ":") + "line " +
                 std::to_string(fileLine) + " (" + action.text + ")");
    if (const Result<void> done = Perform(action); !done) {
      outcome = Failure("line " + std::to_string(action.line) + ": " + done.Error());
      break;
    }
  }
  if (outcome && loaded_) EndProgram("end of run");
  transcript_.Flush();
  return {.transcript = transcript_.Take(), .outcome = std::move(outcome)};
}

// A line that reaches the program runs with the channel cleared, and
// ends by giving back what the host made for its values and showing what
// the plug-in kept and misused.
Result<void> ScriptRunner::Perform(const Action &action) {
  const ScriptCommand &command = CommandOf(action.kind);
  if (!command.needsLoad) return command.perform(*this, action);
  if (!loaded_) return Failure("nothing is loaded yet: a \"load\" line comes first");
  ClearDebugMessages();
  const std::size_t before = HandleCount();
  Result<void> done = command.perform(*this, action);
  for (void *handle : made_.handles) ReleaseHandle(handle);
  made_ = {};
  if (done) {
    transcript_.Kept(before, HandleCount(), variables_);
    transcript_.Faults();
  }
  return done;
}

// The emulator numbers handles from 1 as it makes them and keeps each
// until Reset: the count only grows, and only the handles after the last
// count need a look.
std::size_t ScriptRunner::HandleCount() {
  while (FindHandleById(static_cast<unsigned>(handlesCounted_ + 1))) ++handlesCounted_;
  return handlesCounted_;
}

void ScriptRunner::EndProgram(const char *heading) {
  if (heading != nullptr) SetFaultStep(heading);
  const FaultMemberScope running("the destructors of the instances still alive");
  const std::size_t mark = transcript_.Mark();
  ClearDebugMessages();
  // The window closes first (the focus leaves it, its controls close),
  // then what the host made for the plug-in's databases; then the window
  // lets go of its controls, and only then do the other instances go.
  DropFocusAsWindowCloses();
  transcript_.Outcome(std::nullopt, TakePendingException());
  ClearDebugMessages();
  while (CloseLastOpenControl() || CloseLastHostDatabaseObject() || GiveBackLastPlacedControl()) {
    transcript_.Outcome(std::nullopt, TakePendingException());
    ClearDebugMessages();
  }
  while (DestroyOutermostLiveInstance()) {
    transcript_.Outcome(std::nullopt, TakePendingException());
    ClearDebugMessages();
  }
  for (const std::vector<unsigned> &cycle : LeakedInstances()) {
    transcript_.Note('?', DescribeLeak(cycle));
  }
  if (heading != nullptr) transcript_.PutHeading(mark, heading);
}

Result<void> ScriptRunner::Load() {
  if (loaded_) EndProgram(nullptr);
  if (main_ == nullptr) {
    const Result<PluginMain> loaded = LoadPluginFile(libraryPath_);
    if (!loaded) return Failure("cannot load the plug-in: " + loaded.Error());
    main_ = *loaded;
  }
  Reset(scenario_);
  handlesCounted_ = 0;
  variables_.Clear();
  transcript_.StartProgram();
  const FaultMemberScope running("REALPluginMain");
  RunPluginMain(main_);
  loaded_ = true;
  transcript_.ChannelLines();
  transcript_.HostNotes();
  for (const std::int32_t version : AnnouncedSdkVersions()) {
    transcript_.Note('+', "SDK version " + std::to_string(version));
  }
  const std::vector<Registration> registrations = Registrations();
  for (const Registration &r : registrations) {
    const DecodedText &name =
        r.kind == RecordKind::Module ? r.decodedModule.name : r.decodedClass.name;
    const std::string kind = !r.decodedControl          ? RecordKindName(r.kind)
                             : r.decodedControl->mobile ? "mobile control"
                                                        : "control";
    transcript_.Note('+', kind + " " + (name ? *name : "(no name)"));
  }
  for (const std::string &line : InterfaceLoadLines()) transcript_.Note('+', line);
  for (const std::string &finding : InterfaceFindings(registrations, ReceivedInterfaces())) {
    transcript_.Note('?', "interface check: " + finding);
  }
  members_ = CurrentReceivedMembers();
  for (const std::string &problem : members_->problems) transcript_.Note('?', problem);
  transcript_.Faults();
  return {};
}

ScriptRun RunScenarioScript(const std::string &libraryPath, std::string_view script,
                            const ScriptOptions &options) {
  return ScriptRunner(libraryPath, options).Run(script);
}

}  // namespace zrk::host
