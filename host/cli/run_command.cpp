// Stands in until the run command lands: adds nothing.
#include "host/cli/run_command.h"

namespace zrk::host {

void AddRunCommand(CLI::App & /*app*/) {}

}  // namespace zrk::host
