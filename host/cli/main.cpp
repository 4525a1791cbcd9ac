// plugin-host: loads a plug-in as the Xojo host would and shows what it
// received.  Every command's options are declared here, the only file
// that sees the argument parser (its header alone costs seconds per
// file); each command runs from its own file.  Every failure ends as one
// line on stderr and a non-zero exit: 2 for bad arguments, 1 else.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include "host/cli/help_command.h"
#include "host/cli/run_command.h"
#include "host/cli/show_received.h"
#include "host/cli/test_command.h"
#include "host/cli/validate_command.h"
#include "host/lib/emulator.h"
#include "host/lib/scripts/scenario_file.h"
#include "host/lib/scripts/script_commands.h"
#include "host/lib/testing/scenario_list.h"

namespace {

using zrk::host::HelpArguments;
using zrk::host::InspectArguments;
using zrk::host::RunArguments;
using zrk::host::TestArguments;
using zrk::host::ValidateArguments;

void Fail(const char *what) { (void)std::fprintf(stderr, "plugin-host: %s\n", what); }

// A host version is a plain decimal number: digits, and a fraction after
// one point.  Nothing else, so that "nan", "inf" and "1e3", which the
// converter would take, are refused as well as words.
constexpr double kHighestHostVersion = 100000.0;

const CLI::Validator &HostVersionCheck() {
  static const CLI::Validator check(
      [](const std::string &text) -> std::string {
        const std::size_t point = text.find('.');
        const std::string whole = text.substr(0, point);
        const std::string fraction = point == std::string::npos ? "0" : text.substr(point + 1);
        const auto digits = [](const std::string &part) {
          return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
        };
        if (digits(whole) && digits(fraction) &&
            std::strtod(text.c_str(), nullptr) <= kHighestHostVersion)
          return "";
        return "\"" + text +
               "\" is no host version: give a number from 0 to 100000, such as 2021.03";
      },
      // As the help has always shown it.
      "FLOAT in [0 - 100000]", "HostVersion");
  return check;
}

// The kind of application the host plays: members whose target flags do
// not fit it are withheld.
void AddApplicationOption(CLI::App &command, std::string &application) {
  command
      .add_option("--application", application,
                  "the kind of application: desktop, console or web (default desktop)")
      ->check(CLI::IsMember({"desktop", "console", "web"}));
}

// The commands run from their callbacks, inside the parse, so that a
// command's failure leaves the parser the way it always has.
void AddInspectCommand(CLI::App &app, InspectArguments &arguments) {
  CLI::App *inspect =
      app.add_subcommand("inspect", "Load a plug-in and show what the host receives");
  inspect->add_option("LIBRARY", arguments.library, "the plug-in file, or a package")->required();
  inspect->add_option("--part", arguments.part,
                      "the part of a package to load (default: this platform's)");
  inspect
      ->add_option("--host-version", arguments.hostVersion,
                   "the version the host reports (default 2021.03)")
      ->check(HostVersionCheck());
  std::vector<std::string> names(std::begin(zrk::host::kHostEntryNames),
                                 std::end(zrk::host::kHostEntryNames));
  names.insert(names.end(), std::begin(zrk::host::kNeutralEntryNames),
               std::end(zrk::host::kNeutralEntryNames));
  inspect->add_option("--missing", arguments.missing, "host entries the host lacks")
      ->check(CLI::IsMember(names));
  AddApplicationOption(*inspect, arguments.application);
  inspect->add_flag("--debug", arguments.debug, "set ZRKDEBUG=1 before the plug-in starts");
  inspect->add_flag("--json", arguments.json, "print JSON for tools");
  inspect->callback([&arguments] { zrk::host::RunInspect(arguments); });
}

void AddRunCommand(CLI::App &app, RunArguments &arguments) {
  CLI::App *run = app.add_subcommand("run", "Play a scenario script against a plug-in");
  run->add_option("library", arguments.library, "the plug-in file, or a package")->required();
  run->add_option("script", arguments.script, "the scenario script, or a scenario file")
      ->required();
  run->add_flag("--raw-pointers", arguments.rawPointers,
                "show pointers in channel lines as the plug-in printed them");
  run->add_option("--part", arguments.part,
                  "the part of a package to load (default: this platform's)");
  AddApplicationOption(*run, arguments.application);
  run->add_flag("--update", arguments.update,
                "rewrite the scenario file (.scenario) with what the run prints");
  run->footer("The script holds one host action a line:\n" +
              zrk::host::ScenarioScriptGrammar("  "));
  run->callback([&arguments] {
    if (arguments.update && !zrk::host::IsScenarioFile(arguments.script)) {
      throw CLI::ValidationError("--update", arguments.script +
                                                 " is a plain script: only a scenario file "
                                                 "(NAME.scenario) holds what a run prints");
    }
    zrk::host::RunScript(arguments);
  });
}

// Most CI machines have fewer cores; a wait on more children at once is
// more than Windows allows (64).
constexpr int kMostJobs = 64;

void AddTestCommand(CLI::App &app, TestArguments &arguments, int &status) {
  CLI::App *test = app.add_subcommand("test", "Run scenario files against a plug-in and compare");
  test->add_option("library", arguments.library, "the plug-in file, or a package")->required();
  test->add_option("scenarios", arguments.scenarios,
                   "scenario files (NAME.scenario), or folders of them")
      ->required();
  test->add_option("--part", arguments.part,
                   "the part of a package to load (default: this platform's)");
  test->add_flag("--update", arguments.update,
                 "rewrite each scenario file whose run differs with what it printed");
  test->add_option("--junit", arguments.junit, "write a JUnit XML report to FILE")
      ->type_name("FILE");
  test->add_option("--jobs", arguments.jobs, "run N scenarios at once (default 1)")
      ->check(CLI::Range(1, kMostJobs));
  test->footer(
      "Each scenario file runs in a process of its own, as `plugin-host run LIBRARY FILE`, and\n"
      "what it prints must be the file, line for line.  A unified diff shows each that differs;\n"
      "the last line is \"N passed, N failed\".  Exit status 0 when every one passed, 1 when\n"
      "any failed, 2 for bad usage.");
  test->callback([&arguments, &status] {
    const zrk::host::Result<std::vector<std::string>> files =
        zrk::host::ScenarioFiles(arguments.scenarios);
    if (!files) throw CLI::ValidationError("scenarios", files.Error());
    status = zrk::host::RunTests(arguments, *files);
  });
}

void AddHelpCommand(CLI::App &app, HelpArguments &arguments) {
  CLI::App *help = app.add_subcommand("help", "Write the plug-in's help pages");
  help->add_option("LIBRARY", arguments.library, "the plug-in file or package")->required();
  help->add_option("--part", arguments.part,
                   "the part of a package to load (default: this platform's)");
  help->add_option("--descriptions", arguments.descriptions,
                   "the descriptions (JSON; default: made from what the plug-in registers)");
  help->add_option("--target", arguments.targets,
                   "a part the pages name under Compatibility, repeatable (default: the "
                   "package's parts, or this platform's for a library)");
  help->add_option("--out", arguments.out, "the folder for the pages")->required();
  help->add_option("--host-version", arguments.hostVersions,
                   "the host versions to inspect, in turn (default 2021.03 3000.0)")
      ->check(HostVersionCheck());
  help->callback([&arguments] { zrk::host::RunHelp(arguments); });
}

// What CLI11 reads as plain numbers, before they become the optional ones.
struct ValidateNumbers {
  std::uint64_t seed = 0;
  std::size_t only = 0;
};

void AddValidateCommand(CLI::App &app, ValidateArguments &arguments, ValidateNumbers &numbers,
                        int &status) {
  CLI::App *validate =
      app.add_subcommand("validate", "Run a battery of cases that any plug-in must pass");
  validate->add_option("LIBRARY", arguments.library, "the plug-in file, or a package")->required();
  validate->add_option("--part", arguments.part,
                       "the part of a package to load (default: this platform's)");
  validate
      ->add_option("--strictness", arguments.strictness,
                   "how hard to look, from 1 to 10 (default 5)")
      ->check(CLI::Range(1, 10));
  CLI::Option *seed = validate->add_option(
      "--seed", numbers.seed, "the seed of the values drawn (default: a new one, printed)");
  validate
      ->add_option("--timeout", arguments.timeoutSeconds,
                   "the seconds after which a case is ended as failed (default 30)")
      ->check(CLI::Range(0.001, 86400.0));
  validate->add_flag("--in-process", arguments.inProcess,
                     "play every case in this process, for a debugger");
  AddApplicationOption(*validate, arguments.application);
  validate->add_option("--junit", arguments.junit, "write the results as JUnit XML to FILE");
  CLI::Option *only =
      validate->add_option("--case", numbers.only, "play case N alone, in this process")
          ->group("");  // what a child process is given
  validate->add_option("--without", arguments.without, "withhold ENTRY from case N's start")
      ->group("")
      ->needs(only);
  validate->footer(
      "Each case runs in a child process of its own: a crash or a hang is one\n"
      "failed case, and the run goes on.  By strictness:\n"
      "  1-3   loads (at each host version from 2), the records, the entries,\n"
      "        the package's layout, the library's exports and glibc needs\n"
      "  4-6   also every class made and released, every property read and\n"
      "        written back, every method called with neutral values, events\n"
      "        unhandled and handled, each entry withheld in turn (those a\n"
      "        member asks for while every case that asked plays again)\n"
      "  7-10  also values drawn from the seed (extreme numbers, NaN, huge and\n"
      "        badly encoded strings, Nil) and the host out of memory\n"
      "Replay a failure with the seed and strictness the first line shows.\n"
      "Exit status 0 when every case passed, 1 when one failed, 2 for bad usage.");
  validate->callback([&arguments, &numbers, &status, seed, only] {
    if (seed->count() > 0) arguments.seed = numbers.seed;
    if (only->count() > 0) arguments.only = numbers.only;
    status = zrk::host::RunValidate(arguments);
  });
}

int Run(int argc, char **argv) {
  CLI::App app{"plugin-host: a stand-in for the Xojo host that loads a plug-in and records it"};
  app.require_subcommand(1);
  // Paths such as /tmp/x.dll are paths, not options, on Windows too.
  app.allow_windows_style_options(false);
  InspectArguments inspect;
  RunArguments run;
  HelpArguments help;
  TestArguments test;
  ValidateArguments validate;
  ValidateNumbers numbers;
  int status = 0;
  AddInspectCommand(app, inspect);
  AddRunCommand(app, run);
  AddTestCommand(app, test, status);
  AddHelpCommand(app, help);
  AddValidateCommand(app, validate, numbers, status);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp &e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp &e) {
    return app.exit(e);
  } catch (const CLI::ParseError &e) {
    Fail(e.what());
    return 2;
  }
  return status;
}

}  // namespace

int main(int argc, char **argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception &e) {
    Fail(e.what());
  } catch (...) {
    Fail("unexpected failure");
  }
  return 1;
}
