// The library of each part of a package, for the checks of its bytes:
// read where it lies in the folder form, or written out of the ZIP into
// a private folder for the moment it is read.
#pragma once

#include <string>
#include <vector>

#include "host/lib/packages/plugin_package.h"
#include "host/lib/result.h"

namespace zrk::host {

struct PartLibrary {
  std::string part;   // "Linux x86-64"
  std::string entry;  // "<Name>/Build Resources/Linux x86-64/lib.so"
  bool elf = false;   // named as a Linux library
};

// The ELF and PE libraries of the package's parts, in the order of its
// entries (a Mac part's Mach-O library is not read).
std::vector<PartLibrary> PartLibraries(const std::vector<std::string> &entries);

// The entry's bytes; the copy a ZIP needs is gone when this returns.
Result<std::vector<unsigned char>> ReadPartLibrary(const std::string &package, bool zip,
                                                   const std::string &entry);

}  // namespace zrk::host
