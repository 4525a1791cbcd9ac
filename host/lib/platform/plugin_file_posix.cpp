#include <dlfcn.h>

#include "host/lib/platform/plugin_file.h"

namespace zrk::host {

void *OpenPluginMain(const std::string &file, std::string &reason) {
  void *library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror names the file first; the caller names it already.
    const char *said = dlerror();
    reason = said != nullptr ? said : "not a library";
    if (reason.rfind(file + ": ", 0) == 0) reason.erase(0, file.size() + 2);
    return nullptr;
  }
  void *main = dlsym(library, "REALPluginMain");
  if (main == nullptr) reason = "no REALPluginMain in it";
  return main;
}

}  // namespace zrk::host
