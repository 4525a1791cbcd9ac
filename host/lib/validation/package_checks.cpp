#include "host/lib/validation/package_checks.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "host/lib/text/quoted_text.h"
#include "host/lib/validation/binary_checks.h"
#include "host/lib/validation/package_parts.h"
#include "host/lib/validation/part_libraries.h"

namespace zrk::host {

namespace {

constexpr const char *kBuildResources = "Build Resources";
constexpr const char *kIdeResources = "IDE Resources";
constexpr const char *kHelp = "Help";
constexpr const char *kHelpIndex = "index.html";

std::vector<std::string> Steps(const std::string &name) {
  std::vector<std::string> steps;
  std::size_t start = 0;
  for (std::size_t slash; (slash = name.find('/', start)) != std::string::npos; start = slash + 1) {
    steps.push_back(name.substr(start, slash - start));
  }
  steps.push_back(name.substr(start));
  return steps;
}

bool SameLetters(const std::string &a, const std::string &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The part folders and the files in each: <Name>/Build Resources/<part>/<file>.
std::map<std::string, std::set<std::string>> PartFiles(const std::vector<std::string> &entries) {
  std::map<std::string, std::set<std::string>> parts;
  for (const std::string &entry : entries) {
    const std::vector<std::string> steps = Steps(entry);
    if (steps.size() == 4 && steps[1] == kBuildResources) parts[steps[2]].insert(steps[3]);
  }
  return parts;
}

}  // namespace

Result<void> CheckPartFolders(const std::vector<std::string> &entries) {
  for (const auto &[folder, files] : PartFiles(entries)) {
    if (FindKnownPart(folder) != nullptr) continue;
    for (const KnownPart &known : kKnownParts) {
      if (SameLetters(folder, known.folder)) {
        return Failure("the part folder \"" + ControlsEscaped(folder) + "\" must be spelt \"" +
                       known.folder + "\": the IDE matches the case");
      }
    }
    return Failure("no host knows the part folder \"" + ControlsEscaped(folder) + "\"");
  }
  return {};
}

Result<void> CheckWinUiNames(const std::vector<std::string> &entries) {
  const auto parts = PartFiles(entries);
  for (const KnownPart &known : kKnownParts) {
    if (known.twin == nullptr) continue;
    const auto winui = parts.find(known.folder);
    const auto twin = parts.find(known.twin);
    if (winui == parts.end() || twin == parts.end()) continue;
    for (const std::string &file : winui->second) {
      if (twin->second.count(file) == 0) {
        return Failure("\"" + std::string(known.folder) + "/" + ControlsEscaped(file) +
                       "\" has no namesake in \"" + known.twin +
                       "\": a WinUI library is named as its Windows twin");
      }
    }
  }
  return {};
}

Result<void> CheckHelpFolder(const std::vector<std::string> &entries) {
  bool anyHelp = false;
  bool index = false;
  for (const std::string &entry : entries) {
    const std::vector<std::string> steps = Steps(entry);
    if (steps.size() < 4 || steps[1] != kIdeResources || steps[2] != kHelp) continue;
    anyHelp = true;
    if (steps.size() > 4) {
      return Failure("the help holds a sub-folder (\"" + ControlsEscaped(entry) +
                     "\"): the IDE reads its pages from one folder");
    }
    index = index || steps[3] == kHelpIndex;
  }
  if (anyHelp && !index) return Failure("the help has no index.html: the IDE shows none of it");
  return {};
}

Result<void> CheckNoStrays(const std::vector<std::string> &entries) {
  for (const std::string &entry : entries) {
    for (const std::string &step : Steps(entry)) {
      if (step == "__MACOSX" || step == ".DS_Store") {
        return Failure("a stray \"" + ControlsEscaped(entry) + "\" from a Mac's archiver");
      }
    }
  }
  return {};
}

std::vector<ValidationCase> FileCases(const std::string &library,
                                      const std::optional<OpenedPackage> &package) {
  std::vector<ValidationCase> cases;
  if (package) {
    const auto entries = std::make_shared<const std::vector<std::string>>(package->EntryNames());
    const auto add = [&](const char *name,
                         Result<void> (*check)(const std::vector<std::string> &)) {
      cases.push_back(
          ValidationCase{.name = name, .check = [entries, check] { return check(*entries); }});
    };
    add("its part folders are named as the host names them", CheckPartFolders);
    add("its WinUI libraries are named as their Windows twins", CheckWinUiNames);
    add("its help is index.html and pages beside it", CheckHelpFolder);
    add("it holds no __MACOSX or .DS_Store", CheckNoStrays);
  }
  if (package) {
    // Each part's library, read when its case runs (in the parent, which
    // plays the checks of the files).
    const std::string path = package->Path();
    const bool zip = package->IsZip();
    for (const PartLibrary &library : PartLibraries(package->EntryNames())) {
      const std::string entry = library.entry;
      cases.push_back(ValidationCase{
          .name = "its " + ControlsEscaped(library.part) + " library exports only REALPluginMain",
          .check = [path, zip, entry]() -> Result<void> {
            const Result<std::vector<unsigned char>> bytes = ReadPartLibrary(path, zip, entry);
            if (!bytes) return bytes.Error();
            return CheckOnlyEntryExported(*bytes);
          }});
      if (!library.elf) continue;
      cases.push_back(ValidationCase{.name = "its " + ControlsEscaped(library.part) +
                                             " library needs no glibc newer than " + kOldestGlibc,
                                     .check = [path, zip, entry]() -> Result<void> {
                                       const Result<std::vector<unsigned char>> bytes =
                                           ReadPartLibrary(path, zip, entry);
                                       if (!bytes) return bytes.Error();
                                       return CheckGlibcVersions(*bytes, kOldestGlibc);
                                     }});
    }
    return cases;
  }
  const auto bytes = [library]() -> Result<std::vector<unsigned char>> {
    std::ifstream in(library, std::ios::binary);
    if (!in) return Failure("cannot read " + library);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
  };
  cases.push_back(ValidationCase{.name = "its library exports only REALPluginMain",
                                 .check = [bytes]() -> Result<void> {
                                   const auto read = bytes();
                                   if (!read) return read.Error();
                                   return CheckOnlyEntryExported(*read);
                                 }});
  // A DLL needs no glibc at all: the case passes there, and the list is
  // the same on every platform.
  cases.push_back(ValidationCase{
      .name = std::string("its library needs no glibc newer than ") + kOldestGlibc,
      .check = [bytes]() -> Result<void> {
        const auto read = bytes();
        if (!read) return read.Error();
        return IsElfImage(*read) ? CheckGlibcVersions(*read, kOldestGlibc) : Result<void>();
      }});
  return cases;
}

}  // namespace zrk::host
