// Opening a plug-in file and finding its REALPluginMain, per platform.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/lib/result.h"

namespace zrk::host {

// The address of REALPluginMain in the file at the absolute path `file`,
// or a few words of why not.  The file is checked first (a
// regular file whose headers make it a library for this machine, all of
// it there: see CheckPluginImage), so that the loader never blocks on a
// FIFO or meets a file cut short.  The file stays loaded for the rest of
// the process.
Result<void *> OpenPluginMain(const std::string &file);

// Whether a file whose first bytes are `head` (up to kLibraryHeadBytes)
// and whose size is `size` can be a library this build loads, or a few
// words of why not.
Result<void> CheckPluginImage(std::span<const unsigned char> head, std::uint64_t size);

}  // namespace zrk::host
