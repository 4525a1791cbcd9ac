// A plug-in package (.xojo_plugin) as input: a ZIP archive, or a folder
// of that layout, holding <Name>/Build Resources/<part>/<library>.  The
// package is opened, its parts listed, and the library of one part made
// ready to load: from a ZIP, copied into a private temporary folder that
// goes when the package does (and on a crash, by the fault handler); from
// a folder, where it lies.  An entry whose name would leave the package's
// folder refuses the whole package.
//
//   const OpenedPackage package(path, "");   // the emulator's own part
//   LoadPluginFile(package.Library());
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrk::host {

// The longest library plugin-host writes out of a ZIP: a plug-in's part
// is a few megabytes, and an entry stated (or found) longer is refused
// before any of it reaches the disk.
inline constexpr std::uint64_t kMaxPackageLibraryBytes = std::uint64_t{256} << 20;  // 256 MB

// A folder, or a file that begins as a ZIP archive does.
bool IsPackage(const std::string &path);

class OpenedPackage {
 public:
  // Throws std::runtime_error with one line (naming the package) when the
  // package cannot be read, lacks the part, or names an entry outside it.
  // `part` empty: the part for the platform the emulator runs on.
  OpenedPackage(const std::string &path, const std::string &part);
  ~OpenedPackage();
  OpenedPackage(const OpenedPackage &) = delete;
  OpenedPackage &operator=(const OpenedPackage &) = delete;

  const std::string &Path() const { return path_; }        // as named
  const std::string &Library() const { return library_; }  // the file to load
  bool IsZip() const { return zip_; }
  const std::vector<std::string> &Parts() const { return parts_; }  // sorted
  const std::string &Part() const { return part_; }
  const std::string &Entry() const { return entry_; }  // the library, inside the package
  // Every file of the package, as a ZIP names it ("<Name>/Build Resources/...").
  const std::vector<std::string> &EntryNames() const { return entryNames_; }
  // "package P (ZIP): parts A, B; loading A/lib.so"
  std::string Summary() const;

 private:
  std::string path_;
  bool zip_ = false;
  std::vector<std::string> parts_;
  std::vector<std::string> entryNames_;
  std::string part_;
  std::string entry_;
  std::string library_;
  std::string folder_;  // the private copy's folder; empty for the folder form
};

}  // namespace zrk::host
