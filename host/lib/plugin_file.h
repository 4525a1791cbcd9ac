// Opening a plug-in file and finding its REALPluginMain, per platform.
#pragma once

#include <string>

namespace zrk::host {

// The address of the file's REALPluginMain, or null with a one-line
// `error`.  The file stays loaded for the rest of the process.
void *OpenPluginMain(const std::string &path, std::string &error);

}  // namespace zrk::host
