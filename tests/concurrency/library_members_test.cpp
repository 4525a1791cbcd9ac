// Members of every class called from many threads at once, constructors
// included, while another thread toggles "Debugging" and others call host
// entries whose slots are still empty, so that they resolve them at the
// same time as the members do.  Meant for ThreadSanitizer (the tsan
// preset), which fails the run on any report; every run also checks that
// each message reaches the channel whole.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/plugin_state.h"
#include "entries/host_entries.h"
#include "faults/host_kinds.h"
#include "faults/program_run.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/debug_channel.h"
#include "runtime/trace.h"

namespace zrk::faults {
namespace {

constexpr int kMemberThreads = 16;
constexpr int kEntryThreads = 4;
constexpr int kRounds = 20;

// Every wrapper a program can reach after start-up (the three that hand
// records over are start-up's alone), some of which no member needs.
void CallEntries() {
  (void)REALinRuntime();
  if (HostString s = REALBuildString("x", 1)) REALUnlockString(s);  // missing: asked every time
  if (HostString s = REALBuildStringWithEncoding("x", 1, host::encoding::kUTF8)) {
    REALSetStringEncoding(s, host::encoding::kASCII);
    if (HostString converted = REALConvertString(s, host::encoding::kUTF16)) {
      REALUnlockString(converted);
    }
    if (HostObject o = PluginNewInstance("RuntimeException")) {
      (void)REALSetPropValueString(o, "Message", s);
      (void)REALSetPropValueInteger(o, "ErrorNumber", 0);
      RuntimeRaiseException(o);
      REALUnlockObject(o);
    }
    REALUnlockString(s);
  }
  if (HostObject a = RuntimeArrayCreateSingleDimBoundedArray(4, -1)) REALUnlockObject(a);
}

class ConcurrencyTest : public ::testing::Test {
 protected:
  void TearDown() override {
    host::Reset();
    ResetPluginStateForTesting();
  }
};

TEST_F(ConcurrencyTest, MembersSwitchAndEmptySlotsRaceCleanly) {
  StartUp(
      HostKind{.version = 2021.03, .missing = {"REALBuildString"}, .refused = {}, .debug = false});
  const std::vector<host::Registration> registrations = host::Registrations();
  ASSERT_FALSE(registrations.empty());

  // Every line that may appear: what each member writes with the switch on.
  SetDebugging(1);
  host::ClearDebugMessages();
  const ProgramRun calibration = RunProgram(registrations);
  ASSERT_TRUE(calibration.problems.empty()) << Lines(calibration.problems);
  std::set<std::string> allowed;
  for (const std::string &line : host::DebugMessages()) allowed.insert(WithoutPointer(line));
  SetDebugging(0);
  host::ClearDebugMessages();

  // Start the race with every slot empty.
  ResetHostEntriesForTesting();
  SetHostResolver(host::HostResolver());

  std::atomic<bool> go{false};
  std::atomic<int> running{kMemberThreads};
  std::vector<std::vector<std::string>> problems(kMemberThreads);
  std::vector<std::thread> threads;
  threads.reserve(kMemberThreads + 1 + kEntryThreads);
  for (int t = 0; t < kMemberThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) {
        // Raised exceptions stay pending: threads share the one host.
        ProgramRun run = RunProgram(registrations, false);
        problems[t].insert(problems[t].end(), run.problems.begin(), run.problems.end());
      }
      running.fetch_sub(1);
    });
  }
  threads.emplace_back([&] {
    while (!go.load()) std::this_thread::yield();
    for (unsigned char on = 1; running.load() > 0; on ^= 1) {
      SetDebugging(on);
      std::this_thread::yield();
    }
  });
  for (int t = 0; t < kEntryThreads; ++t) {
    threads.emplace_back([&] {
      while (!go.load()) std::this_thread::yield();
      while (running.load() > 0) CallEntries();
    });
  }
  go.store(true);
  for (std::thread &thread : threads) thread.join();

  for (const std::vector<std::string> &p : problems) EXPECT_TRUE(p.empty()) << Lines(p);
  const std::vector<std::string> lines = host::DebugMessages();
  for (const std::string &line : lines) {
    EXPECT_TRUE(allowed.count(WithoutPointer(line)) == 1) << "not a whole line: " << line;
  }

  // Raises overlap across threads; that is the shared host's business.
  // Anything else the host saw is a fault of the plug-in.
  for (const std::string &fault : host::Faults()) {
    EXPECT_NE(fault.find(" is pending"), std::string::npos) << fault;
  }
  (void)host::TakePendingException();
  EXPECT_EQ(host::LiveHandleCount(), 0U);
}

}  // namespace
}  // namespace zrk::faults
