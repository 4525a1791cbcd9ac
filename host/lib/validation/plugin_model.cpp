#include "host/lib/validation/plugin_model.h"

#include <algorithm>

#include "host/lib/emulator.h"
#include "host/lib/platform/fault_report.h"

namespace zrk::host {

Result<PluginModel> ReadPluginModel(const std::string &library, Application application) {
  const Result<PluginMain> main = LoadPluginFile(library);
  if (!main) return Failure("cannot load the plug-in: " + main.Error());
  Scenario scenario;
  scenario.application = application;
  Reset(scenario);
  {
    const FaultMemberScope running("REALPluginMain");
    RunPluginMain(*main);
  }
  PluginModel model;
  model.members = CurrentReceivedMembers();
  for (const Registration &r : Registrations()) {
    if (r.kind == RecordKind::Module || !r.decodedClass.name) continue;
    std::vector<Declaration> &events = model.events[*r.decodedClass.name];
    for (const DecodedEvent &event : r.decodedClass.events.items) {
      if (!event.declaration) continue;
      Result<Declaration> parsed = ParseDeclaration(*event.declaration);
      if (parsed) events.push_back(std::move(*parsed));
    }
  }
  for (const ResolverQuery &query : ResolverQueries()) {
    const auto &given = model.entriesGiven;
    if (query.answered && std::find(given.begin(), given.end(), query.name) == given.end()) {
      model.entriesGiven.push_back(query.name);
    }
  }
  Reset();
  return model;
}

}  // namespace zrk::host
