#include "host/lib/validation/case_run.h"

#include "host/lib/emulator.h"
#include "host/lib/records/received_members.h"
#include "host/lib/scripts/script_runner.h"

namespace zrk::host {

namespace {

// The host's own checks, then the order: the IDE resolves a super-class
// when the class arrives, so a super-class of this plug-in's comes first.
Result<void> CheckRecords() {
  const std::shared_ptr<const ReceivedMembers> members = CurrentReceivedMembers();
  if (!members->problems.empty()) return Failure(members->problems.front());
  const std::vector<ReceivedClass> &classes = members->classes;
  for (std::size_t i = 0; i < classes.size(); ++i) {
    if (!classes[i].superName) continue;
    for (std::size_t later = i + 1; later < classes.size(); ++later) {
      if (SameName(classes[later].name, *classes[i].superName)) {
        return Failure(classes[i].name + " Inherits " + classes[later].name +
                       ", which is registered after it");
      }
    }
  }
  return {};
}

Result<void> CheckEntries() {
  for (const ResolverQuery &query : ResolverQueries()) {
    if (!IsHostEntryName(query.name)) {
      return Failure("asked for \"" + query.name + "\", which no host has");
    }
  }
  return {};
}

}  // namespace

Result<void> RunCaseHere(const std::string &library, const ValidationCase &validationCase) {
  if (validationCase.check) return validationCase.check();
  ScriptRunner runner(library, ScriptOptions{});
  if (validationCase.maxStringBytes) {
    runner.Settings().maxStringBytes = *validationCase.maxStringBytes;
  }
  const ScriptRun run = runner.RunActions(validationCase.actions);
  if (!run.outcome && !validationCase.stopAllowed) return run.outcome.Error();
  if (validationCase.checkRecords) {
    if (Result<void> checked = CheckRecords(); !checked) return checked;
  }
  if (validationCase.checkEntries) {
    if (Result<void> checked = CheckEntries(); !checked) return checked;
  }
  const std::vector<std::string> faults = Faults();
  if (!faults.empty()) return Failure(faults.front());
  // A run that stopped left its instances alive: nothing to count.
  if (const std::size_t live = LiveHandleCount(); run.outcome && live != 0) {
    return Failure("the plug-in kept " + std::to_string(live) +
                   (live == 1 ? " handle" : " handles") + " once every instance had ended");
  }
  return {};
}

}  // namespace zrk::host
