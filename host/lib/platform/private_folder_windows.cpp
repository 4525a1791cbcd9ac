// The Windows builds read packages in their folder form only and load the
// library where it lies: nothing is ever extracted.
#include "host/lib/platform/private_folder.h"

namespace zrk::host {

std::string MakePrivateFolder(std::string &error) {
  error = "this build of plugin-host extracts no package";
  return {};
}

}  // namespace zrk::host
