// The LIBRARY argument of inspect and run: a plug-in file, or a package
// whose part for this platform (or the one --part names) is loaded.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/lib/emulator.h"
#include "host/lib/packages/plugin_package.h"

namespace zrk::host {

class PluginInput {
 public:
  // Throws std::runtime_error with one line when the package cannot be
  // used, or when `part` is given for a file that is no package.
  PluginInput(const std::string &path, const std::string &part);

  const std::string &Library() const { return package_ ? package_->Library() : path_; }
  const std::optional<OpenedPackage> &Package() const { return package_; }

 private:
  std::string path_;
  std::optional<OpenedPackage> package_;
};

// Loads the input's library and gives its REALPluginMain; throws one
// line, naming the package's entry for a package, when it cannot.
PluginMain LoadPluginInput(const PluginInput &input);

// The package as the JSON report shows it.
nlohmann::ordered_json PackageJson(const OpenedPackage &package);

}  // namespace zrk::host
