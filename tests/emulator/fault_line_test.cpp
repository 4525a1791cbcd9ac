// The line a crash leaves, composed from what the steps noted before it.
#include <gtest/gtest.h>

#include <string>

#include "host/lib/platform/fault_report.h"

namespace zrk::host {
namespace {

std::string Line() {
  char out[4096];
  const std::size_t length = ComposeFaultLine("SIGSEGV (invalid memory access)", out, sizeof out);
  return {out, length};
}

TEST(FaultLineTest, EachEntryNotGivenOnceWholeNamesCompared) {
  SetFaultStep("start-up");
  ForgetEntriesNotGiven();
  for (const char *name : {"REALBuildStringWithEncoding", "REALBuildString", "REALBuildString", "",
                           "REALBuildStringWithEncoding"}) {
    NoteEntryNotGiven(name);
  }
  {
    const FaultMemberScope member("REALPluginMain");
    EXPECT_EQ(Line(),
              "plugin-host: start-up: SIGSEGV (invalid memory access) in REALPluginMain; asked for "
              "and not given: REALBuildStringWithEncoding, REALBuildString\n");
  }
  // A new start-up forgets them, and may name them again.
  ForgetEntriesNotGiven();
  EXPECT_EQ(Line(),
            "plugin-host: start-up: SIGSEGV (invalid memory access); asked for and not given: "
            "none\n");
  NoteEntryNotGiven("REALBuildString");
  EXPECT_EQ(Line().substr(Line().find("given: ")), "given: REALBuildString\n");
  ForgetEntriesNotGiven();
  SetFaultStep("");
}

}  // namespace
}  // namespace zrk::host
