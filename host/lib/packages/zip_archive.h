// Reading a ZIP archive, through libzip where the build has it (the Linux
// build); elsewhere every call fails with a line that says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrk::host {

struct ZipEntry {
  std::string name;         // as stored: a path with '/' between its parts
  bool symlink = false;     // a Unix symbolic link, by its stored mode
  std::uint64_t index = 0;  // its place in the archive: what names it for certain
};

// Every entry of the archive at `path`, or false with `error` set (not a
// ZIP archive, damaged, or no ZIP support in this build).
bool ReadZipEntries(const std::string &path, std::vector<ZipEntry> &entries, std::string &error);

// Writes the entry's bytes to the new file `to` (which must not exist),
// checking them as it goes; false with `error` set on any failure.
bool ExtractZipEntry(const std::string &path, const ZipEntry &entry, const std::string &to,
                     std::string &error);

}  // namespace zrk::host
