// The host's text conversion between the encodings the emulator knows:
// UTF-8, UTF-16 and UTF-32 (machine byte order, no byte-order mark),
// ASCII, ISO Latin-1 and Windows Latin-1.  Malformed input becomes
// U+FFFD; a character the target cannot hold becomes "?".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/lib/emulator.h"

namespace zrk::host {

bool CanConvert(EncodingCode code);

}  // namespace zrk::host
