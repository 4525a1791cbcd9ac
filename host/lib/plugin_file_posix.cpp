#include <dlfcn.h>

#include "host/lib/plugin_file.h"

namespace zrk::host {

void *OpenPluginMain(const std::string &path, std::string &error) {
  void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char *reason = dlerror();
    error = "cannot load " + path + ": " + (reason != nullptr ? reason : "not a library");
    return nullptr;
  }
  void *main = dlsym(library, "REALPluginMain");
  if (main == nullptr) error = path + " has no REALPluginMain";
  return main;
}

}  // namespace zrk::host
