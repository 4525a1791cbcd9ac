#include "host/lib/packages/plugin_package.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "host/lib/packages/zip_archive.h"
#include "host/lib/platform/fault_report.h"
#include "host/lib/platform/library_image.h"
#include "host/lib/platform/package_part.h"
#include "host/lib/platform/plugin_file.h"
#include "host/lib/platform/private_folder.h"
#include "host/lib/text/quoted_text.h"

namespace zrk::host {

namespace fs = std::filesystem;

namespace {

constexpr const char *kBuildResources = "Build Resources";
constexpr const char *kLibrarySuffixes[] = {".so", ".dll", ".dylib"};

std::vector<std::string> Split(const std::string &name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = name.find('/', start)) != std::string::npos; start = end + 1) {
    parts.push_back(name.substr(start, end - start));
  }
  parts.push_back(name.substr(start));
  return parts;
}

// Absolute, with a drive, with a backslash, or with a ".." step.
bool LeavesFolder(const std::string &name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return true;
  if (name.size() >= 2 && name[1] == ':') return true;
  const std::vector<std::string> steps = Split(name);
  return std::find(steps.begin(), steps.end(), "..") != steps.end();
}

bool IsLibrary(const std::string &file) {
  return std::any_of(
      std::begin(kLibrarySuffixes), std::end(kLibrarySuffixes), [&](const char *suffix) {
        const std::string s = suffix;
        return file.size() > s.size() && file.compare(file.size() - s.size(), s.size(), s) == 0;
      });
}

// Every file of a folder-form package, named as a ZIP would name it.
std::vector<ZipEntry> FolderEntries(const fs::path &root) {
  std::vector<ZipEntry> entries;
  std::error_code failure;
  for (fs::recursive_directory_iterator it(root, failure), end; !failure && it != end;
       it.increment(failure)) {
    const bool link = it->is_symlink(failure);
    if (!link && !it->is_regular_file(failure)) continue;
    entries.push_back({.name = it->path().lexically_relative(root).generic_string(),
                       .symlink = link,
                       .index = 0});
  }
  if (failure) throw std::runtime_error(root.string() + ": cannot read the folder");
  return entries;
}

std::string ShownList(const std::vector<std::string> &names) {
  std::string list;
  for (const std::string &n : names) list += (list.empty() ? "" : ", ") + ControlsEscaped(n);
  return list;
}

[[noreturn]] void Refuse(const std::string &path, const std::string &why) {
  throw std::runtime_error(path + ": " + why);
}

}  // namespace

bool IsPackage(const std::string &path) {
  std::error_code failure;
  const fs::file_status status = fs::status(path, failure);
  if (fs::is_directory(status)) return true;
  // Only a regular file is opened: a FIFO would wait for a writer.
  if (!fs::is_regular_file(status)) return false;
  std::ifstream file(path, std::ios::binary);
  char magic[4] = {};
  return file.read(magic, sizeof magic) && magic[0] == 'P' && magic[1] == 'K' && magic[2] == 3 &&
         magic[3] == 4;
}

OpenedPackage::OpenedPackage(const std::string &path, const std::string &part) : path_(path) {
  std::error_code failure;
  zip_ = !fs::is_directory(path, failure);
  std::vector<ZipEntry> entries;
  if (!zip_) {
    entries = FolderEntries(path);
  } else {
    Result<std::vector<ZipEntry>> read = ReadZipEntries(path);
    if (!read) Refuse(path, read.Error());
    entries = *std::move(read);
  }

  for (const ZipEntry &e : entries) {
    entryNames_.push_back(e.name);
    if (LeavesFolder(e.name))
      Refuse(path, "the entry \"" + ControlsEscaped(e.name) + "\" would leave the package");
  }
  // <Name>/Build Resources/<part>/<library>
  ZipEntry chosen;
  part_ = part.empty() ? OwnPackagePart() : part;
  for (const ZipEntry &e : entries) {
    const std::vector<std::string> steps = Split(e.name);
    if (steps.size() != 4 || steps[1] != kBuildResources || steps[2].empty()) continue;
    if (std::find(parts_.begin(), parts_.end(), steps[2]) == parts_.end()) {
      parts_.push_back(steps[2]);
    }
    if (steps[2] == part_ && entry_.empty() && IsLibrary(steps[3])) {
      if (zip_ && e.symlink)
        Refuse(path, "the library \"" + ControlsEscaped(e.name) + "\" is a symbolic link");
      entry_ = e.name;
      chosen = e;
    }
  }
  std::sort(parts_.begin(), parts_.end());
  if (parts_.empty())
    Refuse(path, "no <Name>/Build Resources/<part>/ inside: not a plug-in package");
  if (std::find(parts_.begin(), parts_.end(), part_) == parts_.end()) {
    Refuse(path, "no part \"" + ControlsEscaped(part_) +
                     "\" in the package; its parts: " + ShownList(parts_));
  }
  if (entry_.empty()) Refuse(path, "the part \"" + ControlsEscaped(part_) + "\" holds no library");

  if (!zip_) {
    // A link inside the folder may still point out of it.
    std::error_code rootFailure;
    std::error_code fileFailure;
    const fs::path root = fs::weakly_canonical(path, rootFailure);
    const fs::path file = fs::weakly_canonical(fs::path(path) / entry_, fileFailure);
    const auto [end, rest] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootFailure || fileFailure || root.empty() || end != root.end()) {
      Refuse(path, "the entry \"" + ControlsEscaped(entry_) + "\" would leave the package");
    }
    library_ = file.string();
    return;
  }
  const Result<std::string> folder = MakePrivateFolder();
  if (!folder) Refuse(path, folder.Error());
  folder_ = *folder;
  library_ = (fs::path(folder_) / Split(entry_).back()).string();
  SetFaultCleanup(library_, folder_);
  // Refused before it is written out: too long, or no library this build
  // loads, in the words a load would have used.
  const EntryCheck check{
      .maxBytes = kMaxPackageLibraryBytes,
      .headBytes = kLibraryHeadBytes,
      .head = [this](std::span<const unsigned char> head, std::uint64_t size) -> Result<void> {
        const Result<void> loadable = CheckPluginImage(head, size);
        if (!loadable)
          return Failure("cannot load " + ControlsEscaped(entry_) + ": " + loadable.Error());
        return {};
      }};
  if (const Result<void> extracted = ExtractZipEntry(path, chosen, library_, check); !extracted) {
    fs::remove(library_, failure);
    fs::remove(folder_, failure);
    SetFaultCleanup("", "");
    Refuse(path, extracted.Error());
  }
}

OpenedPackage::~OpenedPackage() {
  if (folder_.empty()) return;
  std::error_code failure;
  fs::remove(library_, failure);
  fs::remove(folder_, failure);
  SetFaultCleanup("", "");
}

std::string OpenedPackage::Summary() const {
  return "package " + path_ + (zip_ ? " (ZIP)" : " (folder)") + ": parts " + ShownList(parts_) +
         "; loading " + ControlsEscaped(part_) + "/" + ControlsEscaped(Split(entry_).back());
}

}  // namespace zrk::host
