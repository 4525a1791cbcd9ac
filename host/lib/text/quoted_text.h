// Bytes as every transcript and report shows a text: in double quotes,
// with \" and \\ for a quote and a backslash and \xNN (two upper-case
// hex digits) for each byte outside printable ASCII, so that any bytes,
// UTF-8 or not, show on one line and read back unchanged.
//
//   QuotedText("say \"hi\"\n")  ->  "say \"hi\"\x0A"
#pragma once

#include <string>
#include <string_view>

namespace zrk::host {

std::string QuotedText(std::string_view bytes);

// Bytes as a name shows inside a one-line message: each control character
// (below 0x20, and 0x7F) as \xNN, every other byte as it is, so that a
// name in UTF-8 reads as written and never breaks the line.
//
//   ControlsEscaped("a\nb/é")  ->  a\x0Ab/é
std::string ControlsEscaped(std::string_view bytes);

}  // namespace zrk::host
