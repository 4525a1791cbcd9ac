// plugin-host help LIBRARY [--part P] [--descriptions FILE] [--target PART ...]
//                  --out DIR [--host-version V ...]
//
// Loads LIBRARY (a plug-in file, or a package's part as inspect and run
// choose it), inspects it as a host of each version V in turn (2021.03,
// which takes extensions as modules, and 3000.0, which takes them as
// class extensions, unless told), and writes index.html and one page per
// class and per extension into DIR.  With a description file, a received
// member without a description, or a description of nothing received,
// is one line on stderr each and exit status 1, and no page is written;
// without one, every page describes what the plug-in registers.
#include "host/cli/help_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/cli/plugin_input.h"
#include "host/lib/emulator.h"
#include "host/lib/help/help_descriptions.h"
#include "host/lib/help/help_model.h"
#include "host/lib/help/help_pages.h"
#include "host/lib/help/help_targets.h"
#include "host/lib/platform/fault_report.h"

namespace zrk::host {

namespace {

std::string ReadFile(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path &path, const std::string &text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

// Each line on stderr, then the one failure line.
[[noreturn]] void Refuse(const std::vector<std::string> &lines, const std::string &summary) {
  for (const std::string &line : lines) (void)std::fprintf(stderr, "help: %s\n", line.c_str());
  throw std::runtime_error(summary);
}

}  // namespace

void RunHelp(const HelpArguments &arguments) {
  // A plug-in that crashes at start-up ends the command as it ends inspect.
  InstallFaultReport();
  const PluginInput input(arguments.library, arguments.part);
  const PluginMain plugin = LoadPluginInput(input);
  std::vector<Inspection> inspections;
  for (const double version : arguments.hostVersions) {
    Scenario scenario;
    scenario.hostVersion = version;
    SetFaultStep("start-up");
    const FaultMemberScope running("REALPluginMain");
    inspections.push_back(Inspect(plugin, scenario, input.Library()));
  }
  HelpModel model = BuildHelpModel(inspections);
  if (!model.problems.empty()) Refuse(model.problems, "the received records cannot be shown");
  // A package's pages take its name (the folder its entries lie in), not
  // that of its private copy.
  if (input.Package()) {
    const std::string &entry = input.Package()->Entry();
    model.library = entry.substr(0, entry.find('/'));
  }
  if (!arguments.targets.empty()) {
    model.targets = HelpTargetsOf(arguments.targets);
  } else if (input.Package()) {
    model.targets = HelpTargetsOf(input.Package()->Parts());
  } else {
    model.targets = OwnHelpTargets();
  }

  HelpDescriptions descriptions;
  if (!arguments.descriptions.empty()) {
    Result<HelpDescriptions> parsed = ParseDescriptions(ReadFile(arguments.descriptions));
    if (!parsed) throw std::runtime_error(arguments.descriptions + ": " + parsed.Error());
    const std::vector<std::string> problems = CheckDescriptions(model, *parsed);
    if (!problems.empty()) {
      Refuse(problems, arguments.descriptions + " does not match what the host received");
    }
    descriptions = *std::move(parsed);
  }

  const std::vector<HelpPage> pages = RenderHelpPages(model, descriptions);
  std::error_code error;
  std::filesystem::create_directories(arguments.out, error);
  if (error) throw std::runtime_error("cannot make the folder " + arguments.out);
  for (const HelpPage &page : pages)
    WriteFile(std::filesystem::path(arguments.out) / page.fileName, page.html);
  (void)std::printf("%zu help pages in %s\n", pages.size(), arguments.out.c_str());
}

}  // namespace zrk::host
