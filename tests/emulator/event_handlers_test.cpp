// Event handlers as a script installs them: the lines that cannot be,
// each named with what is wrong.  What installed handlers do when the
// plug-in calls them is in the golden scenarios (sdk_style/events_*).
#include <gtest/gtest.h>

#include <string>

#include "host/lib/scripts/scenario_script_runner.h"

namespace zrk::host {
namespace {

struct HandleCase {
  const char *line;   // after "load" and "new e = EventsZRK"
  const char *error;  // for line 3
};

class HandleLineError : public testing::TestWithParam<HandleCase> {};

TEST_P(HandleLineError, NamesTheLine) {
  const ScriptRun run = RunScenarioScript(
      ZRK_PLUGIN_SDK_STYLE, std::string("load\nnew e = EventsZRK\n") + GetParam().line + "\n");
  EXPECT_EQ(run.outcome.Error(), std::string("line 3: ") + GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HandleLineError,
    testing::Values(
        // The line as written.
        HandleCase{"handle e.Edit sets count = 1",
                   "expected \"returns\" or \"writes\" after the event"},
        HandleCase{"handle e.Edit returns True writes", "expected the name of a ByRef parameter"},
        HandleCase{"handle e.Edit returns True writes count 1",
                   "expected \"=\" and the value the handler writes into \"count\""},
        HandleCase{"handle e.Edit writes count = 1 returns True",
                   "unexpected \"returns True\" at the end of the line"},
        // The result against the event's declaration.
        HandleCase{"handle e.Titled",
                   "Titled(n As Integer) As String: a handler returns a value "
                   "(\"returns VALUE\")"},
        HandleCase{"handle e.Crowd returns 1",
                   "Crowd(a As Integer, b As Integer, c As Integer, d As Integer, e As Integer, f "
                   "As Integer, g As Integer, h As Integer, i As Integer, j As Integer, k As "
                   "Integer, l As Integer, m As Integer, n As Integer, o As Integer, p As "
                   "Integer): the event has no result to return"},
        HandleCase{"handle e.Owner returns 5",
                   "Owner() As EventsZRK: the value does not fit EventsZRK"},
        HandleCase{"handle e.Owner returns Array(e)",
                   "Owner() As EventsZRK: a handler gives Nil or an instance for EventsZRK, not "
                   "Array(...)"},
        HandleCase{"handle e.Wide returns \"x\"",
                   "Wide(a As Int8, b As Single, c As Color, d As Currency, e As Double, f As "
                   "UInt16, g As Boolean, h As Single, i As Int64, j As Double, k As UInt64) As "
                   "Single: the value does not fit Single"},
        // What it writes, against the parameters.
        HandleCase{"handle e.Edit returns True writes total = 1",
                   "Edit(ByRef count As Integer, ByRef title As String) As Boolean: no parameter "
                   "\"total\""},
        HandleCase{"handle e.Titled returns \"x\" writes n = 1",
                   "Titled(n As Integer) As String: \"n\" is no ByRef parameter: the handler "
                   "cannot write it"},
        HandleCase{"handle e.Edit returns True writes title = 5",
                   "Edit(ByRef count As Integer, ByRef title As String) As Boolean: the value "
                   "does not fit \"title\""},
        // What the emulator's handlers reach.
        HandleCase{"handle e.Crowd",
                   "Crowd(a As Integer, b As Integer, c As Integer, d As Integer, e As Integer, f "
                   "As Integer, g As Integer, h As Integer, i As Integer, j As Integer, k As "
                   "Integer, l As Integer, m As Integer, n As Integer, o As Integer, p As "
                   "Integer): the emulator's handlers take at most 15 parameters"}));

// Every live handler holds a trampoline slot of its own; replacing one
// frees its slot, and past the last the line says so.
TEST(HandlerSlots, AreKeptPerInstanceAndEventUntilTheyRunOut) {
  std::string script = "load\n";
  for (int i = 0; i < 64; ++i) {
    const std::string name = "e" + std::to_string(i);
    for (const char *line :
         {"new # = EventsZRK", "handle #.Edit returns True", "handle #.Edit returns False"}) {
      std::string text = line;
      text.replace(text.find('#'), 1, name);
      script += text;
      script += '\n';
    }
  }
  const ScriptRun full = RunScenarioScript(ZRK_PLUGIN_SDK_STYLE, script);
  ASSERT_TRUE(full.outcome) << full.outcome.Error();

  const std::string oneMore = "handle e0.Titled returns \"one too many\"\n";
  const ScriptRun over = RunScenarioScript(ZRK_PLUGIN_SDK_STYLE, script + oneMore);
  EXPECT_EQ(over.outcome.Error(),
            "line 194: Titled(n As Integer) As String: the emulator keeps at most 64 handlers "
            "at once");

  // An instance that has ended holds none.
  const ScriptRun freed =
      RunScenarioScript(ZRK_PLUGIN_SDK_STYLE, script + "release e1\n" + oneMore);
  EXPECT_TRUE(freed.outcome) << freed.outcome.Error();
}

}  // namespace
}  // namespace zrk::host
