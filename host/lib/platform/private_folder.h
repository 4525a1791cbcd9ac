// A folder of the process's own under the system's temporary folder,
// readable by its user only, for a package's extracted library.
#pragma once

#include <string>

#include "host/lib/result.h"

namespace zrk::host {

// The new folder's path.
Result<std::string> MakePrivateFolder();

}  // namespace zrk::host
