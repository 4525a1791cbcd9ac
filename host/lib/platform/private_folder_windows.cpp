// The Windows builds read packages in their folder form only and load the
// library where it lies: nothing is ever extracted.
#include "host/lib/platform/private_folder.h"

namespace zrk::host {

Result<std::string> MakePrivateFolder() {
  return Failure("this build of plugin-host extracts no package");
}

}  // namespace zrk::host
