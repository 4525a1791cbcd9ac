#include "host/lib/reports/junit_xml.h"

#include <cstdio>

#include "host/lib/text/quoted_text.h"
#include "host/lib/text/utf.h"

namespace zrk::host {

namespace {

std::string Attribute(const std::string &text) {
  const std::string clean = EncodeUtf8(DecodeUtf8(ControlsEscaped(text)));
  std::string out;
  for (const char c : clean) {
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
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string JUnitXml(const std::string &suite, const std::vector<JUnitCase> &cases) {
  std::size_t failures = 0;
  double seconds = 0.0;
  for (const JUnitCase &c : cases) {
    if (c.failure) ++failures;
    seconds += c.seconds;
  }
  char time[32];
  (void)std::snprintf(time, sizeof time, "%.3f", seconds);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<testsuite name=\"" + Attribute(suite) + "\" tests=\"" + std::to_string(cases.size()) +
         "\" failures=\"" + std::to_string(failures) + "\" errors=\"0\" time=\"" + time + "\">\n";
  for (const JUnitCase &c : cases) {
    (void)std::snprintf(time, sizeof time, "%.3f", c.seconds);
    out += "  <testcase classname=\"" + Attribute(suite) + "\" name=\"" + Attribute(c.name) +
           "\" time=\"" + time + "\"";
    if (!c.failure) {
      out += "/>\n";
      continue;
    }
    out += ">\n    <failure message=\"" + Attribute(*c.failure) + "\"/>\n  </testcase>\n";
  }
  return out + "</testsuite>\n";
}

}  // namespace zrk::host
