#include "host/lib/testing/scenario_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/lib/scripts/scenario_file.h"

namespace zrk::host {

namespace fs = std::filesystem;

Result<std::vector<std::string>> ScenarioFiles(const std::vector<std::string> &arguments) {
  std::vector<std::string> files;
  for (const std::string &argument : arguments) {
    std::error_code failure;
    const fs::file_status status = fs::status(argument, failure);
    if (fs::is_directory(status)) {
      std::vector<std::string> found;
      for (const fs::directory_entry &entry : fs::directory_iterator(argument, failure)) {
        const std::string name = entry.path().filename().string();
        if (IsScenarioFile(name) && entry.is_regular_file(failure)) {
          found.push_back((fs::path(argument) / name).generic_string());
        }
      }
      if (failure) return Failure("cannot read the folder " + argument + ": " + failure.message());
      if (found.empty()) return Failure(argument + " holds no scenario file (NAME.scenario)");
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else if (fs::is_regular_file(status) && IsScenarioFile(argument)) {
      files.push_back(argument);
    } else if (!fs::exists(status)) {
      return Failure("no such scenario file or folder: " + argument);
    } else {
      return Failure(argument + " is neither a scenario file (NAME.scenario) nor a folder");
    }
  }
  return files;
}

}  // namespace zrk::host
