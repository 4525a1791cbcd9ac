// plugin-host help LIBRARY --descriptions FILE --out DIR [--host-version V ...]
//
// Loads LIBRARY, inspects it as a host of each version V in turn (2021.03,
// which takes extensions as modules, and 3000.0, which takes them as
// class extensions, unless told), and writes index.html and one page per
// class and per extension into DIR.  A received member without a
// description, or a description of nothing received, is one line on
// stderr each and exit status 1, and no page is written.
#include "host/cli/help_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/lib/emulator.h"
#include "host/lib/help/help_descriptions.h"
#include "host/lib/help/help_model.h"
#include "host/lib/help/help_pages.h"

namespace zrk::host {

namespace {

struct HelpOptions {
  std::string library;
  std::string descriptions;
  std::string out;
  std::vector<double> hostVersions = {2021.03, 3000.0};
};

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

void RunHelp(const HelpOptions &options) {
  const LoadedPlugin plugin = LoadPluginFile(options.library);
  if (plugin.main == nullptr) throw std::runtime_error(plugin.error);
  std::vector<Inspection> inspections;
  for (const double version : options.hostVersions) {
    Scenario scenario;
    scenario.hostVersion = version;
    inspections.push_back(Inspect(plugin.main, scenario, options.library));
  }
  const HelpModel model = BuildHelpModel(inspections);
  if (!model.problems.empty()) Refuse(model.problems, "the received records cannot be shown");

  const DescriptionsParse parsed = ParseDescriptions(ReadFile(options.descriptions));
  if (!parsed.descriptions) throw std::runtime_error(options.descriptions + ": " + parsed.error);
  const std::vector<std::string> problems = CheckDescriptions(model, *parsed.descriptions);
  if (!problems.empty()) {
    Refuse(problems, options.descriptions + " does not match what the host received");
  }

  const std::vector<HelpPage> pages = RenderHelpPages(model, *parsed.descriptions);
  std::error_code error;
  std::filesystem::create_directories(options.out, error);
  if (error) throw std::runtime_error("cannot make the folder " + options.out);
  for (const HelpPage &page : pages)
    WriteFile(std::filesystem::path(options.out) / page.fileName, page.html);
  (void)std::printf("%zu help pages in %s\n", pages.size(), options.out.c_str());
}

}  // namespace

void AddHelpCommand(CLI::App &app) {
  auto options = std::make_shared<HelpOptions>();
  CLI::App *help = app.add_subcommand("help", "Write the plug-in's help pages");
  help->add_option("LIBRARY", options->library, "the plug-in file")->required();
  help->add_option("--descriptions", options->descriptions, "the descriptions (JSON)")->required();
  help->add_option("--out", options->out, "the folder for the pages")->required();
  help->add_option("--host-version", options->hostVersions,
                   "the host versions to inspect, in turn (default 2021.03 3000.0)")
      ->check(CLI::Range(0.0, 100000.0));
  help->callback([options] { RunHelp(*options); });
}

}  // namespace zrk::host
