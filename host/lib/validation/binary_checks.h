// What a library shows a loader, read from its bytes: the names it
// exports (ELF: the defined, visible symbols of .dynsym; PE: the export
// directory's names) and, for ELF, the glibc versions it asks for
// (.gnu.version_r).  Every offset is checked against the bytes: a file
// cut short or laid out wrongly fails with a few words, never a fault.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "host/lib/result.h"

namespace zrk::host {

// The oldest glibc a Linux part may need: the oldest that the Linux
// hosts run on.
inline constexpr const char *kOldestGlibc = "2.17";

bool IsElfImage(std::span<const unsigned char> bytes);

// The names the library exports, in the order the file holds them.
Result<std::vector<std::string>> ExportedNames(std::span<const unsigned char> bytes);
// "GLIBC_2.14", ...: every version the library asks of any library.
Result<std::vector<std::string>> NeededVersions(std::span<const unsigned char> bytes);

Result<void> CheckOnlyEntryExported(std::span<const unsigned char> bytes);
// Every GLIBC_ version asked for is at most `oldest` ("2.17").
Result<void> CheckGlibcVersions(std::span<const unsigned char> bytes, const char *oldest);

}  // namespace zrk::host
