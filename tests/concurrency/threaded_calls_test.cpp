// Members the plug-in marks thread-safe, called, read and assigned from
// several threads at once as a script's "on N threads" and the
// validator's cases use them:
// the host's side of it (each thread's exception, the strings the calls
// build, the references given back) must hold under ThreadSanitizer.
#include <gtest/gtest.h>

#include <string>

#include "host/lib/scripts/scenario_script_runner.h"
#include "host/lib/validation/case_generation.h"
#include "host/lib/validation/case_run.h"
#include "host/lib/validation/plugin_model.h"

namespace zrk::host {
namespace {

const char *const kTarget = ZRK_VALIDATE_TARGET;

TEST(ThreadedCallsTest, EachThreadKeepsItsOwnOutcome) {
  const ScriptRun run = RunScenarioScript(kTarget,
                                          "load\n"
                                          "call MeasureZRK.Tag(3) on 16 threads\n"
                                          "call MeasureZRK.Tag(-1) on 16 threads\n"
                                          "new c = CounterZRK\n"
                                          "call c.Label(\"x\") on 16 threads\n"
                                          "call MeasureZRK.Tally() on 16 threads\n"
                                          "handle c.Changed returns True\n"
                                          "call c.Add(1) on 16 threads\n"
                                          "read c.Count\n"
                                          "read c.Total on 16 threads\n"
                                          "assign MeasureZRK.Level = 5 on 16 threads\n"
                                          "read MeasureZRK.Level on 16 threads\n",
                                          ScriptOptions{});
  ASSERT_TRUE(run.outcome) << run.outcome.Error() << "\n" << run.transcript;
  EXPECT_NE(run.transcript.find("on 16 threads\n  = \"tag 3\"\n"), std::string::npos)
      << run.transcript;
  // Sixteen raises, each taken by the thread that raised it: no misuse.
  EXPECT_NE(run.transcript.find("  ! RuntimeException, Message \"negative: -1\""),
            std::string::npos)
      << run.transcript;
  EXPECT_EQ(run.transcript.find("fault"), std::string::npos) << run.transcript;
  EXPECT_EQ(run.transcript.find("kept"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("  = 16 (1 of 16 threads)\n"), std::string::npos) << run.transcript;
  // The handler runs on each thread that raised the event.
  EXPECT_NE(run.transcript.find(" CounterZRK, 16) -> True\n"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("read c.Count\n  = 16\n"), std::string::npos) << run.transcript;
  // A property's getter and setter on the threads, as a method is.
  EXPECT_NE(run.transcript.find("read c.Total on 16 threads\n  = 16\n"), std::string::npos)
      << run.transcript;
  EXPECT_NE(run.transcript.find("on 16 threads\nread MeasureZRK.Level on 16 threads\n  = 5\n"),
            std::string::npos)
      << run.transcript;
}

TEST(ThreadedCallsTest, TheValidatorsCasesOnThreadsPass) {
  const Result<PluginModel> model = ReadPluginModel(kTarget);
  ASSERT_TRUE(model) << model.Error();
  int threaded = 0;
  int properties = 0;
  for (const ValidationCase &c : MemberCases(*model, {.strictness = kThreadsLevel})) {
    if (c.name.find(" threads at once") == std::string::npos) continue;
    ++threaded;
    if (c.name.find(" read on ") != std::string::npos ||
        c.name.find(" written back on ") != std::string::npos) {
      ++properties;
    }
    const Result<void> passed = RunCaseHere(kTarget, c);
    EXPECT_TRUE(passed) << c.name << ": " << passed.Error();
  }
  EXPECT_GT(threaded, properties);
  EXPECT_GT(properties, 0);
}

}  // namespace
}  // namespace zrk::host
