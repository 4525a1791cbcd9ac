// plugin-host: loads a plug-in as the Xojo host would and shows what it
// received.  Each command lives in its own file.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "host/cli/inspect_command.h"
#include "host/cli/run_command.h"

int main(int argc, char **argv) {
  CLI::App app{"plugin-host: a stand-in for the Xojo host that loads a plug-in and records it"};
  app.require_subcommand(1);
  // Paths such as /tmp/x.dll are paths, not options, on Windows too.
  app.allow_windows_style_options(false);
  zrk::host::AddInspectCommand(app);
  zrk::host::AddRunCommand(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp &e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp &e) {
    return app.exit(e);
  } catch (const CLI::ParseError &e) {
    std::fprintf(stderr, "plugin-host: %s\n", e.what());
    return 2;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "plugin-host: %s\n", e.what());
    return 1;
  }
  return 0;
}
