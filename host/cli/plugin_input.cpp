#include "host/cli/plugin_input.h"

#include <stdexcept>

#include "host/lib/text/quoted_text.h"

namespace zrk::host {

PluginInput::PluginInput(const std::string &path, const std::string &part) : path_(path) {
  if (IsPackage(path)) {
    package_.emplace(path, part);
  } else if (!part.empty()) {
    throw std::runtime_error("--part chooses a part of a package, and " + path + " is none");
  }
}

PluginMain LoadPluginInput(const PluginInput &input) {
  const Result<PluginMain> plugin = LoadPluginFile(input.Library());
  if (plugin) return *plugin;
  std::string error = plugin.Error();
  if (const auto &package = input.Package()) {
    const std::string copy = package->Library();
    const std::size_t at = error.find(copy);
    if (at != std::string::npos) error.replace(at, copy.size(), ControlsEscaped(package->Entry()));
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
