// plugin-host inspect LIBRARY [--host-version V] [--missing ENTRY ...]
//                             [--debug] [--json] [--part PART]
//
// Loads LIBRARY (or the part of a package), calls its REALPluginMain as a host of version V
// (2021.03 unless told) that lacks the named entries, and prints what the
// host received.  --debug sets ZRKDEBUG=1 before the plug-in starts.
#include "host/cli/show_received.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/cli/plugin_input.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/fault_report.h"
#include "host/lib/reports/host_report.h"

namespace zrk::host {

void RunInspect(const InspectArguments &arguments) {
  InstallFaultReport();
  const PluginInput input(arguments.library, arguments.part);
  const PluginMain main = LoadPluginInput(input);

  Scenario scenario;
  scenario.hostVersion = arguments.hostVersion;
  scenario.missing = arguments.missing;
  scenario.application = ParseApplication(arguments.application).value_or(Application::Desktop);
  if (arguments.debug) scenario.environment.push_back({"ZRKDEBUG", "1"});
  SetFaultStep("start-up");
  const FaultMemberScope running("REALPluginMain");
  const Inspection inspection = Inspect(main, scenario, arguments.library);

  std::string text;
  if (arguments.json) {
    nlohmann::ordered_json json = InspectionJson(inspection);
    if (input.Package()) json["package"] = PackageJson(*input.Package());
    text = json.dump(2) + "\n";
  } else {
    if (input.Package()) text = input.Package()->Summary() + "\n";
    text += InspectionText(inspection);
  }
  if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
    throw std::runtime_error("cannot write the report");
  }
}

}  // namespace zrk::host
