// Opens a plug-in package made from the input, in one of three forms: the
// input's bytes as a ZIP file, a ZIP archive of entries the input
// describes (names from the package layout's steps and odd ones, files,
// links, folders), or a folder tree of such entries; each in a private
// folder of the process's own, which is also where the package's
// library is copied to.  Beyond "no crash, no leak, no bad read", it
// traps when the reader breaks one of its promises: a refusal other than
// one std::runtime_error naming the package, a library outside the
// package or not of the part asked for, a copy whose bytes differ from
// the entry's, or a private copy left behind.
//
// Bounded: at most kMostEntries entries of at most kMostSteps steps and
// kMostBytes bytes each, every one under the private folder.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "fuzz/broken_promise.h"
#include "host/lib/packages/plugin_package.h"
#include "host/lib/platform/package_part.h"

namespace {

using zrk::fuzz::Broken;
using zrk::fuzz::Require;

namespace fs = std::filesystem;

constexpr std::size_t kMostEntries = 8;
constexpr std::size_t kMostSteps = 5;
constexpr std::size_t kMostBytes = 64;

// Steps of the package layout, and the odd ones a name may hold.
constexpr const char *kSteps[] = {
    "NSControl",
    "Build Resources",
    "Linux x86-64",
    "Windows x86-64",
    "Mac arm64",
    "lib.so",
    "x.dll",
    "a.dylib",
    ".so",
    "IDE Resources",
    "..",
    ".",
    "",
    "C:",
    "a\\b",
};

// Parts asked for: the emulator's own (empty), others, or any text.
constexpr const char *kParts[] = {"", "Linux x86-64", "Windows x86-64", "Mac arm64",
                                  "linux x86-64"};

enum class Kind { File, Link, Folder };

struct Entry {
  std::string name;
  Kind kind = Kind::File;
  std::string bytes;  // a file's; a link's target
};

fs::path WorkFolder;     // everything the fuzzer makes, below
fs::path PrivateFolder;  // where the reader copies libraries (TMPDIR)
fs::path Outside;        // a library outside every package

std::vector<std::string> Split(const std::string &name) {
  std::vector<std::string> steps;
  std::size_t start = 0;
  for (std::size_t end; (end = name.find('/', start)) != std::string::npos; start = end + 1) {
    steps.push_back(name.substr(start, end - start));
  }
  steps.push_back(name.substr(start));
  return steps;
}

std::string Name(FuzzedDataProvider &input) {
  const std::size_t steps = input.ConsumeIntegralInRange<std::size_t>(1, kMostSteps);
  std::string name = input.ConsumeIntegralInRange<int>(0, 31) == 0 ? "/" : "";
  for (std::size_t i = 0; i < steps; ++i) {
    if (i > 0) name += '/';
    if (input.ConsumeIntegralInRange<int>(0, 7) == 0) {
      name += input.ConsumeRandomLengthString(16);
    } else {
      name += kSteps[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kSteps) - 1)];
    }
  }
  return name;
}

// The usual package, "NSControl/Build Resources/<part>/<library>", more
// often than chance would make it.
std::string PackageName(FuzzedDataProvider &input) {
  if (input.ConsumeIntegralInRange<int>(0, 3) == 0) return Name(input);
  const char *parts[] = {"Linux x86-64", "Windows x86-64", "Mac arm64"};
  const char *files[] = {"lib.so", "x.dll", "a.dylib", "notes.txt"};
  return std::string("NSControl/Build Resources/") +
         parts[input.ConsumeIntegralInRange<std::size_t>(0, std::size(parts) - 1)] + "/" +
         files[input.ConsumeIntegralInRange<std::size_t>(0, std::size(files) - 1)];
}

std::string LinkTarget(FuzzedDataProvider &input) {
  switch (input.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      return Outside.string();
    case 1:
      return "../../../../outside.so";
    case 2:
      return "lib.so";
    case 3:
      return "/nonexistent/lib.so";
    case 4:
      return ".";
    default:
      return input.ConsumeRandomLengthString(16);
  }
}

std::vector<Entry> Entries(FuzzedDataProvider &input) {
  std::vector<Entry> entries(input.ConsumeIntegralInRange<std::size_t>(0, kMostEntries));
  for (Entry &e : entries) {
    e.name = PackageName(input);
    const int kind = input.ConsumeIntegralInRange<int>(0, 7);
    e.kind = kind == 0 ? Kind::Link : kind == 1 ? Kind::Folder : Kind::File;
    e.bytes =
        e.kind == Kind::Link ? LinkTarget(input) : input.ConsumeRandomLengthString(kMostBytes);
  }
  return entries;
}

// ---- the three forms ----

void WriteFile(const fs::path &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A ZIP of the entries, with libzip; the bytes of each file entry as
// archived, by name (the last of a name wins).
bool WriteZip(const fs::path &path, const std::vector<Entry> &entries,
              std::map<std::string, std::string> &archived) {
  int code = 0;
  zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) return false;
  for (const Entry &e : entries) {
    if (e.kind == Kind::Folder) {
      (void)zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_RAW);
      continue;
    }
    zip_source_t *source = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
    if (source == nullptr) continue;
    const zip_int64_t index =
        zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      continue;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    (void)zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);
    const mode_t mode = e.kind == Kind::Link ? S_IFLNK | 0777 : S_IFREG | 0644;
    (void)zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                           static_cast<zip_uint32_t>(mode) << 16);
    archived[e.name.c_str()] = e.bytes;  // as libzip took the name
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    return false;
  }
  return true;
}

// The entries as a folder tree under `root`; those whose name would not
// stay under it on disk are left out.
void WriteFolder(const fs::path &root, const std::vector<Entry> &entries) {
  fs::create_directory(root);
  for (const Entry &e : entries) {
    const std::vector<std::string> steps = Split(e.name);
    const bool stays = std::none_of(steps.begin(), steps.end(), [](const std::string &s) {
      return s.empty() || s == "." || s == ".." || s.find('\0') != std::string::npos;
    });
    if (!stays) continue;
    fs::path path = root;
    for (const std::string &s : steps) path /= s;
    std::error_code failure;
    fs::create_directories(path.parent_path(), failure);
    if (failure || fs::symlink_status(path, failure).type() != fs::file_type::not_found) continue;
    switch (e.kind) {
      case Kind::Folder:
        fs::create_directory(path, failure);
        break;
      case Kind::Link:
        if (e.bytes.find('\0') == std::string::npos) fs::create_symlink(e.bytes, path, failure);
        break;
      case Kind::File:
        WriteFile(path, e.bytes);
        break;
    }
  }
}

std::string Read(const fs::path &path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool Inside(const fs::path &file, const fs::path &folder) {
  const fs::path f = fs::weakly_canonical(file);
  const fs::path root = fs::weakly_canonical(folder);
  return std::mismatch(root.begin(), root.end(), f.begin(), f.end()).first == root.end();
}

bool IsLibrary(const std::string &file) {
  for (const std::string suffix : {".so", ".dll", ".dylib"}) {
    if (file.size() > suffix.size() &&
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return true;
    }
  }
  return false;
}

void CheckOpened(const zrk::host::OpenedPackage &package, const std::string &path,
                 const std::string &part, bool zip,
                 const std::map<std::string, std::string> *archived) {
  Require(package.IsZip() == zip, "the form is told right");
  const std::string wanted = part.empty() ? zrk::host::OwnPackagePart() : part;
  Require(package.Part() == wanted, "the part asked for");
  const std::vector<std::string> &parts = package.Parts();
  Require(std::is_sorted(parts.begin(), parts.end()) &&
              std::adjacent_find(parts.begin(), parts.end()) == parts.end() &&
              std::find(parts.begin(), parts.end(), wanted) != parts.end(),
          "the parts, sorted, each once, the one asked for among them");
  const std::vector<std::string> steps = Split(package.Entry());
  Require(steps.size() == 4 && steps[1] == "Build Resources" && steps[2] == wanted &&
              IsLibrary(steps[3]),
          "the library is <Name>/Build Resources/<part>/<library>", package.Entry());
  Require(package.Summary().rfind("package " + path, 0) == 0, "the summary names the package");
  // A folder's library is where it lies, which the loader checks.
  const fs::path library = package.Library();
  if (!zip) {
    Require(Inside(library, path), "a folder's library lies inside it", library.string());
    return;
  }
  Require(fs::is_regular_file(library) && Inside(library, PrivateFolder) &&
              library.parent_path() != PrivateFolder,
          "a ZIP's library is copied into a private folder", library.string());
  if (archived != nullptr) {
    const auto found = archived->find(package.Entry());
    Require(found != archived->end() && Read(library) == found->second,
            "the copy holds the entry's bytes", package.Entry());
  }
}

void Open(const std::string &path, const std::string &part, bool zip,
          const std::map<std::string, std::string> *archived) {
  Require(zrk::host::IsPackage(path) || zip, "a folder is a package");
  try {
    const zrk::host::OpenedPackage package(path, part);
    CheckOpened(package, path, part, zip, archived);
  } catch (const std::runtime_error &refused) {
    Require(typeid(refused) == typeid(std::runtime_error), "a refusal is a std::runtime_error",
            refused.what());
    Require(std::string(refused.what()).rfind(path + ": ", 0) == 0, "a refusal names the package",
            refused.what());
  }
  Require(fs::is_empty(PrivateFolder), "no private copy stays once the package is closed");
}

void RemoveWorkFolder() {
  std::error_code failure;
  fs::remove_all(WorkFolder, failure);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // In memory where the system has a folder for it and TMPDIR names no
  // other: on a disk the files cost more than the reading.
  std::error_code failure;
  const fs::path base = std::getenv("TMPDIR") == nullptr && fs::is_directory("/dev/shm", failure)
                            ? fs::path("/dev/shm")
                            : fs::temp_directory_path(failure);
  std::string pattern = (base / "zrk-package-fuzzer-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Broken("the fuzzer makes its folder", pattern);
  WorkFolder = pattern;
  PrivateFolder = WorkFolder / "private";
  fs::create_directory(PrivateFolder);
  fs::create_directory(WorkFolder / "outside");
  Outside = WorkFolder / "outside" / "lib.so";
  WriteFile(Outside, "outside");
  // The reader's private folders go under the fuzzer's own.
  if (setenv("TMPDIR", PrivateFolder.c_str(), 1) != 0) Broken("the fuzzer sets TMPDIR");
  if (std::atexit(RemoveWorkFolder) != 0) Broken("the fuzzer cleans up after itself");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int form = input.ConsumeIntegralInRange<int>(0, 2);
  const std::string part =
      input.ConsumeIntegralInRange<int>(0, 15) == 0
          ? input.ConsumeRandomLengthString(16)
          : kParts[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kParts) - 1)];
  if (part.find('\0') != std::string::npos) return -1;
  const fs::path package = WorkFolder / "package.xojo_plugin";
  switch (form) {
    case 0: {  // the bytes as they are
      WriteFile(package, input.ConsumeRemainingBytesAsString());
      Open(package.string(), part, true, nullptr);
      break;
    }
    case 1: {
      std::map<std::string, std::string> archived;
      if (WriteZip(package, Entries(input), archived)) {
        Open(package.string(), part, true, &archived);
      }
      break;
    }
    default: {
      WriteFolder(package, Entries(input));
      Open(package.string(), part, false, nullptr);
      break;
    }
  }
  std::error_code failure;
  fs::remove_all(package, failure);
  return 0;
}
