// UTF-8 as the emulator writes it wherever it turns characters into
// bytes: transcripts and the host's text conversion share one encoder.
#pragma once

#include <string>

namespace zrk::host {

// Appends the one- to four-byte UTF-8 form of `c` (no check that `c` is
// a scalar value: callers have already replaced what is not).
void AppendUtf8(std::string &out, char32_t c);

}  // namespace zrk::host
