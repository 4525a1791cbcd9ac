#include "host/lib/validation/part_libraries.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/lib/packages/zip_archive.h"
#include "host/lib/platform/private_folder.h"

namespace zrk::host {

namespace {

namespace fs = std::filesystem;

constexpr const char *kBuildResources = "/Build Resources/";
// What the extraction hands its check before writing out (which needs
// some): the checks that matter read the whole copy afterwards.
constexpr std::size_t kHeadBytes = 4096;

bool EndsWith(const std::string &text, const std::string &end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

Result<std::vector<unsigned char>> ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failure("cannot read " + path);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<PartLibrary> PartLibraries(const std::vector<std::string> &entries) {
  std::vector<PartLibrary> libraries;
  for (const std::string &entry : entries) {
    // <Name>/Build Resources/<part>/<file>, nothing deeper.
    const std::size_t resources = entry.find(kBuildResources);
    if (resources == std::string::npos || entry.find('/') != resources) continue;
    const std::size_t part = resources + std::char_traits<char>::length(kBuildResources);
    const std::size_t slash = entry.find('/', part);
    if (slash == std::string::npos || slash == part ||
        entry.find('/', slash + 1) != std::string::npos) {
      continue;
    }
    const bool elf = EndsWith(entry, ".so");
    if (!elf && !EndsWith(entry, ".dll")) continue;
    libraries.push_back({.part = entry.substr(part, slash - part), .entry = entry, .elf = elf});
  }
  return libraries;
}

Result<std::vector<unsigned char>> ReadPartLibrary(const std::string &package, bool zip,
                                                   const std::string &entry) {
  if (!zip) return ReadFile((fs::path(package) / fs::path(entry)).string());
  const Result<std::vector<ZipEntry>> entries = ReadZipEntries(package);
  if (!entries) return entries.Error();
  for (const ZipEntry &e : *entries) {
    if (e.name != entry) continue;
    const Result<std::string> folder = MakePrivateFolder();
    if (!folder) return folder.Error();
    const std::string copy = (fs::path(*folder) / "library").string();
    const EntryCheck check{
        .maxBytes = kMaxPackageLibraryBytes,
        .headBytes = kHeadBytes,
        .head = [](std::span<const unsigned char>, std::uint64_t) { return Result<void>(); }};
    const Result<void> written = ExtractZipEntry(package, e, copy, check);
    Result<std::vector<unsigned char>> bytes =
        written ? ReadFile(copy) : Result<std::vector<unsigned char>>(written.Error());
    std::error_code ignored;
    fs::remove_all(*folder, ignored);
    return bytes;
  }
  return Failure("no entry " + entry + " in the package");
}

}  // namespace zrk::host
