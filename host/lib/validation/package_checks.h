// The cases that read the files and run none of the plug-in's code: a
// package's layout as the IDE reads it, and what the loaded library
// shows a loader (binary_checks.h).
//
//   part folders       named exactly as the host names them (case matters)
//   WinUI parts        each library named as in its Windows twin
//   help               IDE Resources/Help/index.html, no sub-folders
//   strays             no __MACOSX folder, no .DS_Store file
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/lib/packages/plugin_package.h"
#include "host/lib/result.h"
#include "host/lib/validation/validation_case.h"

namespace zrk::host {

// The layout's checks, each on the package's entry names.
Result<void> CheckPartFolders(const std::vector<std::string> &entries);
Result<void> CheckWinUiNames(const std::vector<std::string> &entries);
Result<void> CheckHelpFolder(const std::vector<std::string> &entries);
Result<void> CheckNoStrays(const std::vector<std::string> &entries);

// The checks of the files as cases; the library's bytes are read now (a
// package's private copy goes once the library is loaded).
std::vector<ValidationCase> FileCases(const std::string &library,
                                      const std::optional<OpenedPackage> &package);

}  // namespace zrk::host
