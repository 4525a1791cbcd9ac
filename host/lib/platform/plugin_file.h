// Opening a plug-in file and finding its REALPluginMain, per platform.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zrk::host {

// The address of REALPluginMain in the file at the absolute path `file`,
// or null with a few words of `reason`.  The file is checked first (a
// regular file whose headers make it a library for this machine, all of
// it there: see CheckPluginImage), so that the loader never blocks on a
// FIFO or meets a file cut short.  The file stays loaded for the rest of
// the process.
void *OpenPluginMain(const std::string &file, std::string &reason);

// Whether a file whose first bytes are `head` (up to kLibraryHeadBytes)
// and whose size is `size` can be a library this build loads: empty, or
// a few words of why not.
std::string CheckPluginImage(std::span<const unsigned char> head, std::uint64_t size);

}  // namespace zrk::host
