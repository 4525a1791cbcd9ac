// plugin-host inspect LIBRARY [--host-version V] [--missing ENTRY ...]
//                             [--debug] [--json] [--part PART]
//
// Loads LIBRARY (or the part of a package), calls its REALPluginMain as a host of version V
// (2021.03 unless told) that lacks the named entries, and prints what the
// host received.  --debug sets ZRKDEBUG=1 before the plug-in starts.
#include "host/cli/report_command.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/cli/plugin_input.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/fault_report.h"
#include "host/lib/reports/host_report.h"

namespace zrk::host {

namespace {

struct InspectOptions {
  std::string library;
  double hostVersion = 2021.03;
  std::vector<std::string> missing;
  bool debug = false;
  bool json = false;
  std::string part;
};

void RunInspect(const InspectOptions &options) {
  InstallFaultReport();
  const PluginInput input(options.library, options.part);
  const LoadedPlugin plugin = LoadPluginInput(input);

  Scenario scenario;
  scenario.hostVersion = options.hostVersion;
  scenario.missing = options.missing;
  if (options.debug) scenario.environment.push_back({"ZRKDEBUG", "1"});
  SetFaultStep("start-up");
  const FaultMemberScope running("REALPluginMain");
  const Inspection inspection = Inspect(plugin.main, scenario, options.library);

  std::string text;
  if (options.json) {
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

}  // namespace

void AddInspectCommand(CLI::App &app) {
  auto options = std::make_shared<InspectOptions>();
  CLI::App *inspect =
      app.add_subcommand("inspect", "Load a plug-in and show what the host receives");
  inspect->add_option("LIBRARY", options->library, "the plug-in file, or a package")->required();
  inspect->add_option("--part", options->part,
                      "the part of a package to load (default: this platform's)");
  inspect
      ->add_option("--host-version", options->hostVersion,
                   "the version the host reports (default 2021.03)")
      ->check(CLI::Range(0.0, 100000.0));
  std::vector<std::string> names(std::begin(kHostEntryNames), std::end(kHostEntryNames));
  inspect->add_option("--missing", options->missing, "host entries the host lacks")
      ->check(CLI::IsMember(names));
  inspect->add_flag("--debug", options->debug, "set ZRKDEBUG=1 before the plug-in starts");
  inspect->add_flag("--json", options->json, "print JSON for tools");
  inspect->callback([options] { RunInspect(*options); });
}

}  // namespace zrk::host
