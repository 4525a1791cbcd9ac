// plugin-host: loads a plug-in as the Xojo host would and shows what it
// received.  Each command lives in its own file.  Every failure ends as
// one line on stderr and a non-zero exit: 2 for bad arguments, 1 else.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "host/cli/help_command.h"
#include "host/cli/report_command.h"
#include "host/cli/run_command.h"

namespace {

void Fail(const char *what) { (void)std::fprintf(stderr, "plugin-host: %s\n", what); }

int Run(int argc, char **argv) {
  CLI::App app{"plugin-host: a stand-in for the Xojo host that loads a plug-in and records it"};
  app.require_subcommand(1);
  // Paths such as /tmp/x.dll are paths, not options, on Windows too.
  app.allow_windows_style_options(false);
  zrk::host::AddInspectCommand(app);
  zrk::host::AddRunCommand(app);
  zrk::host::AddHelpCommand(app);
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
  return 0;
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
