// A JUnit XML report, the form CI systems read test results in: one
// <testsuite> holding one <testcase> per case, with its time, and for a
// failed case a <failure> whose text says why (its first line also in
// the message attribute).
//
//   <testsuite name="libWidgets.so" tests="2" failures="1" errors="0" skipped="0" time="0.210">
//     <testcase name="a.scenario" classname="libWidgets.so" time="0.100"/>
//     <testcase name="b.scenario" classname="libWidgets.so" time="0.110">
//       <failure message="..." type="failure">...</failure>
//     </testcase>
//   </testsuite>
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrk::host {

struct JunitCase {
  std::string name;
  double seconds = 0;
  std::optional<std::string> failure;  // none: the case passed
};

// The whole document, with its XML declaration; any text is escaped, a
// control character (which XML 1.0 cannot hold) reads "\xNN", and a
// sequence that is no UTF-8 reads U+FFFD.
std::string JunitXml(std::string_view suiteName, const std::vector<JunitCase> &cases);

}  // namespace zrk::host
