// The scenario files `plugin-host test` runs, from its arguments: a
// scenario file (NAME.scenario) stands for itself, a folder for the
// scenario files directly in it, sorted by name.
#pragma once

#include <string>
#include <vector>

#include "host/lib/result.h"

namespace zrk::host {

// In the order given; fails with one line for an argument that is
// neither, or a folder that holds none (a run of nothing passes nothing).
Result<std::vector<std::string>> ScenarioFiles(const std::vector<std::string> &arguments);

}  // namespace zrk::host
