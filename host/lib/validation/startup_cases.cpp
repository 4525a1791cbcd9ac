#include "host/lib/validation/startup_cases.h"

#include "host/lib/validation/case_actions.h"
#include "host/lib/validation/package_parts.h"

namespace zrk::host {

namespace {

// The versions a load is tried at; the host's default among them.
constexpr double kHostVersions[] = {
    kBeforePartsVersion, 2020.02, 2021.03, 2022.02, 2022.04, 2023.02};
constexpr double kDefaultHostVersion = 2021.03;

}  // namespace

std::vector<double> HostVersionsFor(const std::string &part, int strictness) {
  const KnownPart *known = FindKnownPart(part);
  const double since = known != nullptr ? known->since : kBeforePartsVersion;
  std::vector<double> versions;
  for (const double version : kHostVersions) {
    if (version >= since) versions.push_back(version);
  }
  if (strictness >= kEveryHostVersionLevel || versions.empty()) return versions;
  return {kDefaultHostVersion >= since ? kDefaultHostVersion : versions.front()};
}

std::vector<ValidationCase> StartupCases(const ValidationSettings &settings) {
  std::vector<ValidationCase> cases;
  for (const double version : HostVersionsFor(settings.part, settings.strictness)) {
    CaseScript script;
    script.Add(HostVersionAction(version));
    script.Add(LoadAction());
    cases.push_back(ValidationCase{.name = "loads at " + script.actions.front().text,
                                   .actions = script.actions,
                                   .startUp = true});
  }
  // Each kind of application is offered its own members: a load at each.
  for (const Application application :
       {Application::Desktop, Application::Console, Application::Web}) {
    CaseScript script;
    script.Add(ApplicationAction(application));
    script.Add(LoadAction());
    cases.push_back(ValidationCase{
        .name = "loads as a " + std::string(ApplicationName(application)) + " application",
        .actions = script.actions,
        .startUp = true});
  }
  CaseScript load;
  load.Add(LoadAction());
  cases.push_back(ValidationCase{.name = "its records decode and pass the host's checks",
                                 .actions = load.actions,
                                 .checkRecords = true});
  cases.push_back(ValidationCase{.name = "every entry it asks for is one the host knows",
                                 .actions = load.actions,
                                 .checkEntries = true});
  return cases;
}

}  // namespace zrk::host
