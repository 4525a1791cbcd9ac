#include "host/cli/plugin_input.h"

#include <stdexcept>

namespace zrk::host {

PluginInput::PluginInput(const std::string &path, const std::string &part) : path_(path) {
  if (IsPackage(path)) {
    package_.emplace(path, part);
  } else if (!part.empty()) {
    throw std::runtime_error("--part chooses a part of a package, and " + path + " is none");
  }
}

LoadedPlugin LoadPluginInput(const PluginInput &input) {
  LoadedPlugin plugin = LoadPluginFile(input.Library());
  if (plugin.main != nullptr) return plugin;
  std::string error = plugin.error;
  if (const auto &package = input.Package()) {
    const std::string copy = package->Library();
    const std::size_t at = error.find(copy);
    if (at != std::string::npos) error.replace(at, copy.size(), ShownName(package->Entry()));
    error = package->Path() + ": " + error;
  }
  throw std::runtime_error(error);
}

nlohmann::ordered_json PackageJson(const OpenedPackage &package) {
  return {{"path", package.Path()},
          {"form", package.IsZip() ? "zip" : "folder"},
          {"parts", package.Parts()},
          {"part", package.Part()},
          {"entry", package.Entry()}};
}

}  // namespace zrk::host
