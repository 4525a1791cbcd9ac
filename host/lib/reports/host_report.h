// One start-up of a plug-in in the emulator, and its report: what the
// host received (classes, class extensions, modules with their members),
// what the plug-in asked for, and what it wrote on the debug channel.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/lib/database/database_records.h"
#include "host/lib/emulator.h"
#include "host/lib/records/interface_record.h"

namespace zrk::host {

struct Inspection {
  std::string library;  // as the user named it
  Scenario scenario;
  std::vector<ResolverQuery> queries;
  std::vector<std::int32_t> sdkVersions;
  std::vector<Registration> registrations;
  std::vector<Registration> offered;            // as the scenario's kind of application sees them
  std::vector<DatabaseRecord> databaseRecords;  // engines, cursor and table types
  std::vector<ReceivedInterface> interfaces;
  std::vector<ReceivedGlobalMethod> globalMethods;
  std::vector<std::string> channel;
  std::vector<std::string> faults;
  std::size_t liveHandles = 0;
};

// Resets the emulator to `scenario`, calls `main` once and collects.
Inspection Inspect(PluginMain main, const Scenario &scenario, const std::string &library);

// For a person: each record as Xojo shows its members, then the channel.
std::string InspectionText(const Inspection &inspection);
// The same for tools.
nlohmann::ordered_json InspectionJson(const Inspection &inspection);

}  // namespace zrk::host
