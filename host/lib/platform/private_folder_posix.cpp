#include <stdlib.h>

#include <filesystem>

#include "host/lib/platform/private_folder.h"

namespace zrk::host {

Result<std::string> MakePrivateFolder() {
  std::error_code failure;
  std::string pattern =
      (std::filesystem::temp_directory_path(failure) / "plugin-host-XXXXXX").string();
  if (failure) pattern = "/tmp/plugin-host-XXXXXX";
  // mkdtemp makes it with mode 0700.
  if (mkdtemp(pattern.data()) == nullptr) {
    return Failure("cannot make a private folder for the package's library");
  }
  return pattern;
}

}  // namespace zrk::host
