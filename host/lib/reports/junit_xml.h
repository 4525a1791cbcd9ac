// A run's cases as JUnit XML, the form CI systems show test results in:
// one testsuite, one testcase per case, a failed case's line in its
// failure element.
//
//   <testsuite name="plugin-host validate" tests="2" failures="1">
//     <testcase name="ProbeZRK created and released" time="0.012"/>
//     <testcase name="ProbeZRK.Crash()" time="0.020">
//       <failure message="line 3 (call o.Crash): SIGSEGV ..."/>
//     </testcase>
//   </testsuite>
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zrk::host {

struct JUnitCase {
  std::string name;
  std::optional<std::string> failure;  // the line that says why; none when it passed
  double seconds = 0.0;
};

// Names and lines may hold any bytes: controls show as \xNN, malformed
// UTF-8 as U+FFFD, so that the document always parses.
std::string JUnitXml(const std::string &suite, const std::vector<JUnitCase> &cases);

}  // namespace zrk::host
