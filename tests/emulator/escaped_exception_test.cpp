// A C++ exception that escapes the plug-in: how its line names it, and
// that a host without the fault report (every in-process test) lets it
// go on to the caller.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/lib/emulator.h"
#include "host/lib/platform/fault_report.h"

namespace zrk::host {
namespace {

template <typename Thrown>
std::string TextOf(Thrown thrown) {
  try {
    throw thrown;
  } catch (...) {
    return EscapedExceptionText();
  }
}

struct Custom {};

TEST(EscapedException, ItsLineNamesTheTypeAndWhatItSaysOnOneLine) {
  EXPECT_EQ(TextOf(std::runtime_error("boom")), "a C++ exception (std::runtime_error: boom)");
  EXPECT_EQ(TextOf(std::logic_error("two\nlines")),
            "a C++ exception (std::logic_error: two lines)");
  EXPECT_EQ(TextOf(42), "a C++ exception (int)");
  EXPECT_EQ(TextOf(Custom{}), "a C++ exception (zrk::host::(anonymous namespace)::Custom)");
}

void ThrowingMain(Resolver /*resolver*/) { throw std::runtime_error("from the plug-in"); }

TEST(EscapedException, GoesOnToTheCallerWithoutTheFaultReport) {
  Reset();
  EXPECT_THROW(RunPluginMain(ThrowingMain), std::runtime_error);
  Reset();
}

}  // namespace
}  // namespace zrk::host
