// Scenario scripts: what a line means, and the message that names the
// line when it cannot be carried out.
#include "host/lib/scripts/scenario_script.h"

#include <gtest/gtest.h>

#include "host/lib/scripts/scenario_script_runner.h"

namespace zrk::host {
namespace {

TEST(ScenarioScriptSyntax, ValuesAndTargets) {
  const Result<std::vector<Action>> parsed = ParseScenarioScript(
      "# comment\n"
      "\n"
      "host version none\r\n"
      "environment ZRKDEBUG=yes=no\n"
      "call p.Mix(-3, 1.5e1, TRUE, \"a \\\"b\\\" \\\\\", Nil, Array(), other)\n"
      "assign ProbeZRK.Level = -0.5\n");
  ASSERT_TRUE(parsed) << parsed.Error();
  ASSERT_EQ(parsed->size(), 6U);
  EXPECT_EQ((*parsed)[0].kind, ActionKind::Comment);
  EXPECT_EQ((*parsed)[1].kind, ActionKind::Comment);
  EXPECT_EQ((*parsed)[2].kind, ActionKind::HostVersion);
  EXPECT_FALSE((*parsed)[2].hostVersion);
  EXPECT_EQ((*parsed)[3].name, "ZRKDEBUG");
  EXPECT_EQ((*parsed)[3].value, "yes=no");

  const Action &call = (*parsed)[4];
  EXPECT_EQ(call.line, 5);
  EXPECT_EQ(call.target, "p");
  EXPECT_EQ(call.member, "Mix");
  ASSERT_EQ(call.arguments.size(), 7U);
  EXPECT_EQ(call.arguments[0].kind, Literal::Kind::Integer);
  EXPECT_EQ(call.arguments[0].integer, -3);
  EXPECT_EQ(call.arguments[1].kind, Literal::Kind::Double);
  EXPECT_EQ(call.arguments[1].real, 15.0);
  EXPECT_TRUE(call.arguments[2].boolean);
  EXPECT_EQ(call.arguments[3].text, "a \"b\" \\");
  EXPECT_EQ(call.arguments[4].kind, Literal::Kind::Nil);
  EXPECT_EQ(call.arguments[5].kind, Literal::Kind::Array);
  EXPECT_EQ(call.arguments[6].kind, Literal::Kind::Name);

  ASSERT_TRUE((*parsed)[5].assigned);
  EXPECT_EQ((*parsed)[5].assigned->real, -0.5);

  // The other forms of numbers, as written.
  const Result<std::vector<Action>> forms =
      ParseScenarioScript("call p.F(&hFF, &B101, &cFF8000, 18446744073709551615, 1.2345)");
  ASSERT_TRUE(forms) << forms.Error();
  const std::vector<Literal> &values = (*forms)[0].arguments;
  EXPECT_EQ(values[0].integer, 255);
  EXPECT_EQ(values[1].integer, 5);
  EXPECT_EQ(values[2].kind, Literal::Kind::Color);
  EXPECT_EQ(values[2].integer, 0xFF8000);
  EXPECT_EQ(values[3].integer, -1) << "the 64-bit pattern of a UInt64";
  EXPECT_EQ(values[4].text, "1.2345") << "kept as written, for Currency";
}

TEST(ScenarioScriptSyntax, MembersAsValuesAndBoundResults) {
  const Result<std::vector<Action>> parsed = ParseScenarioScript(
      "call a.Take(b.Make(c.Count, 2), ProbeZRK.kLimit)\n"
      "call q = ProbeZRK.Make(3)\n"
      "assign p.Count = q.Next()\n");
  ASSERT_TRUE(parsed) << parsed.Error();
  const Literal &made = (*parsed)[0].arguments.at(0);
  EXPECT_EQ(made.kind, Literal::Kind::Member);
  EXPECT_EQ(made.text, "b");
  EXPECT_EQ(made.member, "Make");
  EXPECT_TRUE(made.hasArguments);
  ASSERT_EQ(made.arguments.size(), 2U);
  EXPECT_EQ(made.arguments[0].kind, Literal::Kind::Member) << "members nest";
  EXPECT_FALSE(made.arguments[0].hasArguments);
  EXPECT_EQ(made.arguments[1].integer, 2);
  EXPECT_EQ((*parsed)[0].arguments.at(1).member, "kLimit");

  EXPECT_EQ((*parsed)[1].name, "q");
  EXPECT_EQ((*parsed)[1].target, "ProbeZRK");
  EXPECT_EQ((*parsed)[1].member, "Make");
  EXPECT_TRUE((*parsed)[0].name.empty());

  ASSERT_TRUE((*parsed)[2].assigned);
  EXPECT_EQ((*parsed)[2].assigned->kind, Literal::Kind::Member);
  EXPECT_TRUE((*parsed)[2].assigned->hasArguments);
}

// A global method goes by its name alone; a name in a module's
// namespace is dotted, its last part the member's.
TEST(ScenarioScriptSyntax, GlobalMethodsAndNamespaces) {
  const Result<std::vector<Action>> parsed = ParseScenarioScript(
      "call TwiceIF(21)\n"
      "call Tick\n"
      "call OuterIF.InnerIF.Answer\n"
      "new c = OuterIF.Widget\n");
  ASSERT_TRUE(parsed) << parsed.Error();
  EXPECT_TRUE((*parsed)[0].target.empty());
  EXPECT_EQ((*parsed)[0].member, "TwiceIF");
  EXPECT_EQ((*parsed)[0].arguments.size(), 1U);
  EXPECT_TRUE((*parsed)[1].target.empty());
  EXPECT_FALSE((*parsed)[1].hasArguments);
  EXPECT_EQ((*parsed)[2].target, "OuterIF.InnerIF");
  EXPECT_EQ((*parsed)[2].member, "Answer");
  EXPECT_EQ((*parsed)[3].target, "OuterIF.Widget");
}

// "on N threads" ends a call, after its arguments or after none, a read,
// and an assignment after its value.
TEST(ScenarioScriptSyntax, CallsOnThreads) {
  const Result<std::vector<Action>> parsed = ParseScenarioScript(
      "call p.Echo(41) on 4 threads\n"
      "call ProbeZRK.Tick ON 64 Threads\n"
      "call TwiceIF(2) on 2 threads\n"
      "call p.Echo(41)\n"
      "read p.Count on 3 threads\n"
      "read s.labelForSegment(0) on 2 threads\n"
      "assign p.Title = \"on 4 threads\" on 5 threads\n"
      "assign p.Partner = ProbeZRK.Make(3) on 2 threads\n"
      "read p.Count\n");
  ASSERT_TRUE(parsed) << parsed.Error();
  EXPECT_EQ((*parsed)[0].threads, 4);
  EXPECT_EQ((*parsed)[0].arguments.size(), 1U);
  EXPECT_EQ((*parsed)[1].threads, 64);
  EXPECT_EQ((*parsed)[1].member, "Tick");
  EXPECT_EQ((*parsed)[2].threads, 2);
  EXPECT_EQ((*parsed)[3].threads, 1);
  EXPECT_EQ((*parsed)[4].threads, 3);
  EXPECT_EQ((*parsed)[5].threads, 2);
  EXPECT_EQ((*parsed)[5].arguments.size(), 1U);
  EXPECT_EQ((*parsed)[6].threads, 5);
  EXPECT_EQ((*parsed)[6].assigned->text, "on 4 threads");
  EXPECT_EQ((*parsed)[7].threads, 2);
  EXPECT_EQ((*parsed)[7].assigned->member, "Make");
  EXPECT_EQ((*parsed)[8].threads, 1);
}

struct ErrorCase {
  const char *script;
  const char *error;
};

class ScriptSyntaxError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptSyntaxError, NamesTheLine) {
  const Result<std::vector<Action>> parsed = ParseScenarioScript(GetParam().script);
  EXPECT_FALSE(parsed);
  EXPECT_EQ(parsed.Error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptSyntaxError,
    testing::Values(
        ErrorCase{"load\njump p", "line 2: unknown action \"jump\""},
        ErrorCase{"host version 2021.03x", "line 1: \"2021.03x\" is not a version"},
        ErrorCase{"host 2021.03", "line 1: expected \"version\""},
        ErrorCase{"environment =1", "line 1: expected NAME=VALUE or NAME"},
        ErrorCase{"runtime maybe", "line 1: expected True or False"},
        ErrorCase{"missing", "line 1: expected a name"},
        ErrorCase{"load now", "line 1: unexpected \"now\" at the end of the line"},
        ErrorCase{"new = ProbeZRK", "line 1: expected the name of a variable"},
        ErrorCase{"new p ProbeZRK", "line 1: expected \"=\" after \"p\""},
        ErrorCase{"call p x", "line 1: expected \".\" and a member name after \"p\""},
        ErrorCase{"call q = 5", "line 1: expected a variable, class or module name"},
        ErrorCase{"call q = p", "line 1: expected \".\" and a member name after \"p\""},
        ErrorCase{"call p.Echo(b.)", "line 1: expected a member name after \"b.\""},
        ErrorCase{"call p.F(a.F(a.F(a.F(a.F(a.F(a.F(a.F(a.F(a.F(a.F(a.F(a.F(a.F(a.F(a.F(a.F(a.F(1)",
                  "line 1: members given as values nest more than 16 deep"},
        ErrorCase{"call p.Echo(b.Make(1)", "line 1: expected \",\" or \")\" in the argument list"},
        ErrorCase{"call p.Echo(41", "line 1: expected \",\" or \")\" in the argument list"},
        ErrorCase{"call p.Echo(41,)", "line 1: expected a value"},
        ErrorCase{"call p.Echo(4x1)", "line 1: \"4x1\" is not a number"},
        ErrorCase{"call p.Echo(99999999999999999999)",
                  "line 1: \"99999999999999999999\" is not a number"},
        ErrorCase{"call p.Fail(\"open)", "line 1: the string has no closing quote"},
        ErrorCase{"call p.Echo(&hFG)", "line 1: \"&hFG\" is not a number"},
        ErrorCase{"call p.Echo(&h11112222333344445)",
                  "line 1: \"&h11112222333344445\" is not a number"},
        ErrorCase{"call p.Echo(&b2)", "line 1: \"&b2\" is not a number"},
        ErrorCase{"call p.Echo(&c12345)", "line 1: \"&c12345\" is not a number"},
        ErrorCase{"call p.Echo(&x1)", "line 1: \"&x1\" is not a number"},
        ErrorCase{"call p.TakeCells(Array(1))",
                  "line 1: expected the name of an instance in the array"},
        ErrorCase{"assign p.Count", "line 1: expected \"=\" and the value to assign"},
        ErrorCase{"assign p.Count = ", "line 1: expected a value"},
        // the lines that drive a control
        ErrorCase{"mouse hover d 1, 2",
                  "line 1: expected down, drag, up, enter, exit, move or wheel, not \"hover\""},
        ErrorCase{"mouse down", "line 1: expected a control variable"},
        ErrorCase{"key left d", "line 1: expected down or up, not \"left\""},
        ErrorCase{"resize d 10,", "line 1: expected a value"},
        ErrorCase{"state d Size True", "line 1: expected Enabled, Visible or Active, not \"Size\""},
        ErrorCase{"state d Enabled 1", "line 1: expected True or False"},
        ErrorCase{"focus d", "line 1: expected a value"},
        ErrorCase{"draw d dial.png", "line 1: expected \"to\" and a file"},
        ErrorCase{"draw d to", "line 1: expected a file after \"to\""},
        ErrorCase{"call p.Echo(1) at 4 threads",
                  "line 1: expected \"on N threads\" or the end of the line after the call"},
        ErrorCase{"call p.Echo(1) on 1 threads", "line 1: expected 2 to 64 threads"},
        ErrorCase{"call p.Echo(1) on 65 threads", "line 1: expected 2 to 64 threads"},
        ErrorCase{"call p.Echo(1) on four threads", "line 1: expected 2 to 64 threads"},
        ErrorCase{"call p.Echo(1) on 4 fibres", "line 1: expected \"threads\""},
        ErrorCase{"call p.Echo(1) on 4", "line 1: expected \"threads\""},
        ErrorCase{"call q = p.Make(1) on 4 threads",
                  "line 1: a call on threads binds nothing: leave out \"q =\""},
        ErrorCase{"read p.Count at 4 threads",
                  "line 1: expected \"on N threads\" or the end of the line after the read"},
        ErrorCase{"read p.Count on 65 threads", "line 1: expected 2 to 64 threads"},
        ErrorCase{"assign p.Count = 1 at 4 threads",
                  "line 1: expected \"on N threads\" or the end of the line after the value"},
        ErrorCase{"assign p.Count = 1 on 1 threads", "line 1: expected 2 to 64 threads"},
        ErrorCase{"assign p.Count = 1 on 4", "line 1: expected \"threads\""}));

class ScriptRunError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptRunError, NamesTheLineAndKeepsTheTranscriptSoFar) {
  const ScriptRun run = RunScenarioScript(ZRK_PROBE_PLUGIN, GetParam().script);
  EXPECT_EQ(run.outcome.Error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptRunError,
    testing::Values(
        ErrorCase{"call p.Ping", "line 1: nothing is loaded yet: a \"load\" line comes first"},
        ErrorCase{"load\nnew p = NoSuchZRK", "line 2: unknown class \"NoSuchZRK\""},
        // A desktop class in another kind of application: withheld, and said so.
        ErrorCase{"application console\nload\nnew p = ProbeZRK",
                  "line 3: \"ProbeZRK\" is not offered to a console application: its target "
                  "flags leave it out"},
        ErrorCase{"application web\nload\ncall ProbeZRK.Sum(1, 2)",
                  "line 3: \"ProbeZRK\" is not offered to a web application: its target flags "
                  "leave it out"},
        ErrorCase{"application phone", "line 1: expected desktop, console or web, not \"phone\""},
        ErrorCase{"load\nnew ProbeZRK = ProbeZRK",
                  "line 2: \"ProbeZRK\" names a class or module, not a variable"},
        ErrorCase{"load\ncall q.Ping", "line 2: unknown variable, class or module \"q\""},
        ErrorCase{"load\nnew p = ProbeZRK\ncall p.Jump",
                  "line 3: ProbeZRK has no member \"Jump\" to call"},
        ErrorCase{"load\nnew p = ProbeZRK\nread p.Ping",
                  "line 3: ProbeZRK has no member \"Ping\" to read"},
        ErrorCase{"load\ncontrol c = SegmentedControl\nassign c.MouseX = 3",
                  "line 3: cannot assign property MouseX as Int64: it is read-only"},
        ErrorCase{"load\ncontrol c = SegmentedControl\nassign c.Left = \"x\"",
                  "line 3: the value does not fit property Left as Int64"},
        ErrorCase{"load\ncontrol c = SegmentedControl\nread c.Nowhere",
                  "line 3: SegmentedControl has no member \"Nowhere\" to read"},
        ErrorCase{"load\nnew p = ProbeZRK\ncall p.Echo(p.Jump)",
                  "line 3: ProbeZRK has no member \"Jump\" to read"},
        ErrorCase{"load\nnew p = ProbeZRK\ncall p.Echo(q.Echo(1))",
                  "line 3: unknown variable, class or module \"q\""},
        ErrorCase{"load\nnew p = ProbeZRK\ncall n = p.Echo(1)",
                  "line 3: Echo(n as Integer) as Integer returns no object to bind to n"},
        ErrorCase{"load\nnew p = ProbeZRK\ncall ProbeZRK = p.Echo(1)",
                  "line 3: \"ProbeZRK\" names a class or module, not a variable"},
        ErrorCase{"load\nnew p = ProbeZRK\ncall p.Echo(True)",
                  "line 3: the values fit no declaration of \"Echo\" of ProbeZRK: "
                  "Echo(n as Integer) as Integer"},
        ErrorCase{"load\nnew p = ProbeZRK\ncall p.Half(\"x\")",
                  "line 3: the values fit no declaration of \"Half\" of ProbeZRK: "
                  "Half(x as Double) as Double"},
        ErrorCase{"load\nnew p = ProbeZRK(True)",
                  "line 2: the values fit no declaration of Constructor of ProbeZRK: Constructor; "
                  "Constructor(seed as Integer); Constructor(left as double, top as double, width "
                  "as double, height as double)"},
        ErrorCase{"load\nnew c = ProbeCellZRK(1)",
                  "line 2: ProbeCellZRK declares no Constructor to take the values"},
        ErrorCase{"load\nnew p = ProbeZRK\nassign p.Title = \"x\"",
                  "line 3: cannot assign property Title as String: it is read-only"},
        ErrorCase{"load\nnew p = ProbeZRK\nassign p.Partner = stranger",
                  "line 3: unknown variable \"stranger\""},
        ErrorCase{"load\ncontrol d = DesktopControl\ncall d.ProbeZRK",
                  "line 3: DesktopControl has no member \"ProbeZRK\" to call"},
        ErrorCase{"load\nnew p = ProbeZRK\ncall p.Pick(Nil)",
                  "line 3: the values fit more than one declaration of \"Pick\" of ProbeZRK"},
        ErrorCase{"load\nnew p = ProbeZRK\nread p.Stored",
                  "line 3: cannot read property Stored as Integer: its param 0 and size 8 lie "
                  "outside the 0 bytes of ProbeZRK's data"},
        ErrorCase{"load\nnew p = ProbeZRK\nrelease q", "line 3: unknown variable \"q\""},
        // On threads only what runs the plug-in's accessors.
        ErrorCase{"load\nnew p = ProbeZRK\nread p.Stored on 2 threads",
                  "line 3: property Stored as Integer has the host's standard accessor: nothing "
                  "of the plug-in's runs on threads"},
        ErrorCase{"load\ncontrol c = SegmentedControl\nassign c.Left = 3 on 2 threads",
                  "line 3: Left is the host's own property: nothing of the plug-in's runs on "
                  "threads"},
        ErrorCase{"load\nnew p = ProbeZRK\nassign p.Title = \"x\" on 2 threads",
                  "line 3: cannot assign property Title as String: it is read-only"},
        ErrorCase{"load\nnew p = ProbeZRK\ncall p.Spread(1, 2, 3, 4, 5, 6)",
                  "line 3: cannot call Spread(a as Integer, b as Integer, c as Integer, d as "
                  "Integer, e as Integer, f as Integer) as Integer: its function takes 7 "
                  "arguments, more than the 6 the emulator can pass"},
        ErrorCase{"load\nnew p = ProbeZRK\ncall p.Echo",
                  "line 3: the values fit no declaration of "
                  "\"Echo\" of ProbeZRK: Echo(n as Integer) as Integer"},
        ErrorCase{"load\ncall ProbeModuleZRK.Twice(2)",
                  "line 2: ProbeModuleZRK has no member \"Twice\" to call"}));

TEST(ScenarioScriptRun, AFileThatIsNoPlugInFailsAtItsLoadLine) {
  const ScriptRun run = RunScenarioScript("/no/such/plugin.so", "# first\nload\n");
  EXPECT_EQ(run.outcome.Error().rfind("line 2: cannot load the plug-in: ", 0), 0U)
      << run.outcome.Error();
  EXPECT_EQ(run.transcript, "# first\nload\n");
}

}  // namespace
}  // namespace zrk::host
