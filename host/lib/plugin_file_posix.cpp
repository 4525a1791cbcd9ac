#include <dlfcn.h>

#include "host/lib/plugin_file.h"

namespace zrk::host {

void *OpenPluginMain(const std::string &path, std::string &error) {
  // A name without a slash would be searched for on the library path.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  void *library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror names the file first; say it once.
    const char *said = dlerror();
    std::string reason = said != nullptr ? said : "not a library";
    if (reason.rfind(file + ": ", 0) == 0) reason.erase(0, file.size() + 2);
    error = "cannot load " + path + ": " + reason;
    return nullptr;
  }
  void *main = dlsym(library, "REALPluginMain");
  if (main == nullptr) error = path + " has no REALPluginMain";
  return main;
}

}  // namespace zrk::host
