// Opening a plug-in file and finding its REALPluginMain, per platform.
#pragma once

#include <string>

namespace zrk::host {

// The address of REALPluginMain in the file at the absolute path `file`,
// or null with a few words of `reason`.  The file stays loaded for the
// rest of the process.
void *OpenPluginMain(const std::string &file, std::string &reason);

}  // namespace zrk::host
