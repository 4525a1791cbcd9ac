#include "host/lib/reports/junit_xml.h"

#include <cstdio>

#include "host/lib/text/utf.h"

namespace zrk::host {

namespace {

// Text for an attribute or an element.  XML 1.0 has no form for most
// control characters, even escaped, nor for bytes that are no UTF-8 (a
// scenario file may hold any): a CI system would refuse the file.
std::string Escaped(std::string_view bytes) {
  const std::string text = EncodeUtf8(DecodeUtf8(bytes));
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\n':
      case '\t':
        out.push_back(c);
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char hex[8];
          (void)std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
          out += hex;
        } else {
          out.push_back(c);
        }
    }
  }
  return out;
}

// A newline inside an attribute would be read back as a blank.
std::string FirstLine(std::string_view text) {
  return std::string(text.substr(0, text.find('\n')));
}

std::string Seconds(double seconds) {
  char text[32];
  (void)std::snprintf(text, sizeof text, "%.3f", seconds < 0 ? 0.0 : seconds);
  return text;
}

}  // namespace

std::string JunitXml(std::string_view suiteName, const std::vector<JunitCase> &cases) {
  std::size_t failures = 0;
  double total = 0;
  for (const JunitCase &c : cases) {
    if (c.failure) ++failures;
    total += c.seconds;
  }
  const std::string suite = Escaped(suiteName);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<testsuite name=\"" + suite + "\" tests=\"" + std::to_string(cases.size()) +
         "\" failures=\"" + std::to_string(failures) + "\" errors=\"0\" skipped=\"0\" time=\"" +
         Seconds(total) + "\">\n";
  for (const JunitCase &c : cases) {
    out += "  <testcase name=\"" + Escaped(c.name) + "\" classname=\"" + suite + "\" time=\"" +
           Seconds(c.seconds) + "\"";
    if (!c.failure) {
      out += "/>\n";
      continue;
    }
    out += ">\n    <failure message=\"" + Escaped(FirstLine(*c.failure)) + "\" type=\"failure\">" +
           Escaped(*c.failure) + "</failure>\n  </testcase>\n";
  }
  out += "</testsuite>\n";
  return out;
}

}  // namespace zrk::host
