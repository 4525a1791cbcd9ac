#include "host/cli/inspect_command.h"

namespace zrk::host {

void AddInspectCommand(CLI::App & /*app*/) {}

}  // namespace zrk::host
