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

}  // namespace zrk::host
