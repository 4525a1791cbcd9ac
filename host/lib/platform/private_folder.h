// A folder of the process's own under the system's temporary folder,
// readable by its user only, for a package's extracted library.
#pragma once

#include <string>

namespace zrk::host {

// The new folder's path, or empty with `error` set.
std::string MakePrivateFolder(std::string &error);

}  // namespace zrk::host
