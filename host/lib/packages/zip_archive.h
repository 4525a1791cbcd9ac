// Reading a ZIP archive, through libzip where the build has it (the Linux
// build); elsewhere every call fails with a line that says so.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/lib/result.h"

namespace zrk::host {

struct ZipEntry {
  std::string name;         // as stored: a path with '/' between its parts
  bool symlink = false;     // a Unix symbolic link, by its stored mode
  std::uint64_t index = 0;  // its place in the archive: what names it for certain
};

// Every entry of the archive at `path`; fails for a file that is not a
// ZIP archive, a damaged one, or in a build without ZIP support.
Result<std::vector<ZipEntry>> ReadZipEntries(const std::string &path);

// What an entry must be before any byte of it is written out.
struct EntryCheck {
  std::uint64_t maxBytes = 0;  // longer, as the archive states it or as read, is refused
  std::size_t headBytes = 0;   // how much of it `head` sees
  // Takes the entry's first bytes and its stated size, or gives the line
  // that refuses it.
  std::function<Result<void>(std::span<const unsigned char> head, std::uint64_t size)> head;
};

// Writes the entry's bytes to the new file `to` (which must not exist),
// after `check` took its stated size and its head, checking the bytes as
// it goes.  On any failure `to` may be left, for the caller to remove.
Result<void> ExtractZipEntry(const std::string &path, const ZipEntry &entry, const std::string &to,
                             const EntryCheck &check);

}  // namespace zrk::host
