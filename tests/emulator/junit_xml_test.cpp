// The JUnit report must stay XML a CI system reads whatever the texts
// hold: markup characters, control characters, bytes that are no UTF-8.
#include "host/lib/reports/junit_xml.h"

#include <gtest/gtest.h>

namespace {

using zrk::host::JunitCase;
using zrk::host::JunitXml;

TEST(JunitXml, OneSuiteOfCasesWithTheirTimesAndFailures) {
  const std::string xml = JunitXml(
      "lib.so",
      {JunitCase{.name = "a.scenario", .seconds = 0.25, .failure = {}},
       JunitCase{.name = "b.scenario", .seconds = 1.5, .failure = "first line\n--- b\n+++ b\n"}});
  EXPECT_EQ(xml,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<testsuite name=\"lib.so\" tests=\"2\" failures=\"1\" errors=\"0\" skipped=\"0\" "
            "time=\"1.750\">\n"
            "  <testcase name=\"a.scenario\" classname=\"lib.so\" time=\"0.250\"/>\n"
            "  <testcase name=\"b.scenario\" classname=\"lib.so\" time=\"1.500\">\n"
            "    <failure message=\"first line\" type=\"failure\">first line\n--- b\n+++ b\n"
            "</failure>\n"
            "  </testcase>\n"
            "</testsuite>\n");
}

TEST(JunitXml, EscapesWhatXmlCannotHoldAsItIs) {
  struct Case {
    const char *what;
    std::string text;
    const char *shown;
  };
  const Case cases[] = {
      {"markup", "<a & \"b\">", "&lt;a &amp; &quot;b&quot;&gt;"},
      {"a control character", std::string("bell\x07 nul") + '\0', "bell\\x07 nul\\x00"},
      {"no UTF-8", "caf\xE9!", "caf\xEF\xBF\xBD!"},
      {"UTF-8 as it is", "caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const Case &c : cases) {
    const std::string xml = JunitXml(c.text, {});
    EXPECT_NE(xml.find(std::string("<testsuite name=\"") + c.shown + "\""), std::string::npos)
        << c.what << ": " << xml;
  }
}

}  // namespace
