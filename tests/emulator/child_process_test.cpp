// Child processes as `plugin-host test` and `validate` start them: the
// arguments arrive as given, the outputs come back whole (or go
// nowhere), the status says how the child ended, a wait for several
// answers the one that ended, and a timeout ends the child.  The child is
// child_program.cpp.
#include "host/lib/platform/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace zrk::host {
namespace {

const std::string kChild = ZRK_CHILD_PROGRAM;

// Standard output and error, as the child wrote them, its line ends as
// the C runtime's text mode makes them (CR LF on Windows) read as LF.
struct Ran {
  ChildExit exit;
  std::string output;
  std::string errors;
};

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

Ran RunChild(const std::vector<std::string> &arguments, double timeoutSeconds = 60.0) {
  Result<ChildOutput> output = ChildOutput::Make();
  Result<ChildOutput> errors = ChildOutput::Make();
  EXPECT_TRUE(output) << output.Error();
  EXPECT_TRUE(errors) << errors.Error();
  if (!output || !errors) return {};
  const Result<ChildProcess> child = StartChild(kChild, arguments, &*output, &*errors);
  EXPECT_TRUE(child) << child.Error();
  if (!child) return {};
  return Ran{.exit = WaitForChild(*child, timeoutSeconds),
             .output = WithoutCarriageReturns(output->Read()),
             .errors = WithoutCarriageReturns(errors->Read())};
}

// Each argument comes back as one, whatever the quoting of a command
// line (Windows) has to do for it.
TEST(ChildProcessTest, ArgumentsArriveAsGiven) {
  const std::vector<std::string> arguments = {
      "plain",                     //
      "two words",                 // a space
      "",                          // empty
      "quote\"inside",             // a quote
      "\"quoted\"",                // quotes at both ends
      "back\\slash",               // a backslash not before a quote
      "ends with\\",               // a backslash before the closing quote
      "two\\\\",                   // two of them there
      "slash\\\"quote",            // a backslash before a quote
      "tab\there",                 // a tab
      "C:\\Program Files\\x y\\",  // a folder as Windows writes it
      "caf\xC3\xA9",               // bytes above 0x7F, passed on as they came
  };
  std::vector<std::string> command{"echo"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::string expected;
  for (const std::string &argument : arguments) expected += "[" + argument + "]\n";

  const Ran ran = RunChild(command);
  EXPECT_EQ(ran.output, expected);
  EXPECT_EQ(ran.errors, "errors\n");  // kept apart from the output
  EXPECT_FALSE(ran.exit.timedOut);
  EXPECT_EQ(ran.exit.status, 0);
}

// A child may write more than a pipe holds before the parent reads.
TEST(ChildProcessTest, MuchOutputComesBackWhole) {
  const Ran ran = RunChild({"many", "300000"});
  EXPECT_EQ(ran.exit.status, 0);
  EXPECT_EQ(ran.output, std::string(300000, 'x'));
}

// No file: the child's output goes nowhere, and writing it harms nothing.
TEST(ChildProcessTest, OutputsMayGoNowhere) {
  const Result<ChildProcess> child = StartChild(kChild, {"echo", "lost"}, nullptr, nullptr);
  ASSERT_TRUE(child) << child.Error();
  const ChildExit exit = WaitForChild(*child, 60.0);
  EXPECT_FALSE(exit.timedOut);
  EXPECT_FALSE(exit.signalled);
  EXPECT_EQ(exit.status, 0);
}

TEST(ChildProcessTest, StatusSaysHowItEnded) {
  const ChildExit exited = RunChild({"exit", "3"}).exit;
  EXPECT_FALSE(exited.signalled);
  EXPECT_EQ(exited.status, 3);
  EXPECT_EQ(exited.ShellStatus(), 3);

  const ChildExit aborted = RunChild({"abort"}).exit;
#ifdef _WIN32
  // The C runtime's abort ends the process with status 3.
  EXPECT_FALSE(aborted.signalled);
  EXPECT_EQ(aborted.ShellStatus(), 3);
#else
  EXPECT_TRUE(aborted.signalled);
  EXPECT_EQ(aborted.status, SIGABRT);
  EXPECT_EQ(aborted.ShellStatus(), 128 + SIGABRT);
#endif
}

TEST(ChildProcessTest, TimeoutEndsTheChild) {
  const ChildExit exit = RunChild({"hang"}, 0.2).exit;
  EXPECT_TRUE(exit.timedOut);
}

#ifndef _WIN32
// One that ignores SIGTERM is killed after the grace.
TEST(ChildProcessTest, TimeoutEndsAChildThatIgnoresTheRequest) {
  const ChildExit exit = RunChild({"stubborn"}, 0.2).exit;
  EXPECT_TRUE(exit.timedOut);
}
#endif

// The wait for several answers the one that ended, by its index, while
// the others run on.
TEST(ChildProcessTest, WaitForAnyAnswersTheOneThatEnded) {
  const Result<ChildProcess> hangs = StartChild(kChild, {"hang"}, nullptr, nullptr);
  const Result<ChildProcess> ends = StartChild(kChild, {"exit", "7"}, nullptr, nullptr);
  ASSERT_TRUE(hangs) << hangs.Error();
  ASSERT_TRUE(ends) << ends.Error();
  const ChildEnd end = WaitForAnyChild({*hangs, *ends});
  EXPECT_EQ(end.index, 1U);
  EXPECT_EQ(end.exit.status, 7);
  EXPECT_TRUE(WaitForChild(*hangs, 0.0).timedOut);
}

// A program that cannot be started is one line that names it.
TEST(ChildProcessTest, StartThatFailsIsOneLine) {
  const std::string missing = std::string(ZRK_MISSING_FILE) + ".exe";
  const Result<ChildProcess> child = StartChild(missing, {}, nullptr, nullptr);
  ASSERT_FALSE(child);
  EXPECT_EQ(child.Error().rfind("cannot start " + missing + ": ", 0), 0U) << child.Error();
}

TEST(ChildProcessTest, OwnExecutableIsThisProgram) {
  const Result<std::string> self = OwnExecutable();
  ASSERT_TRUE(self) << self.Error();
  EXPECT_NE(self->find("zrk_emulator_tests"), std::string::npos) << *self;
}

}  // namespace
}  // namespace zrk::host
