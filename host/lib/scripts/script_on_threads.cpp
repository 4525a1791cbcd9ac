// The runner's `call ... on N threads`, and the same after a read or an
// assignment: one member used from several threads at once, as a
// program's preemptive threads use a member the plug-in marks
// thread-safe.  A call, a property's getter and its setter are alike
// here: a function of the chosen candidate, called with the values the
// line made.  The threads start together and each takes its own
// exception; what they gave is shown once per distinct outcome, in a
// fixed order, so that a transcript is the same from run to run.
#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/lib/calls/member_call.h"
#include "host/lib/entries/value_descriptions.h"
#include "host/lib/platform/debug_channel.h"
#include "host/lib/platform/fault_report.h"
#include "host/lib/scripts/script_runner.h"

namespace zrk::host {

namespace {

// A value as the threads' outcomes compare it: without the handle's
// number ("#7 "), which the threads take in no fixed order.
std::string WithoutHandleNumber(std::string text) {
  if (text.size() < 2 || text.front() != '#') return text;
  std::size_t end = 1;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == 1 || end >= text.size() || text[end] != ' ') return text;
  return text.substr(end + 1);
}

struct ThreadCall {
  std::optional<Result<CallOutcome>> called;
  std::optional<RaisedException> exception;
};

}  // namespace

Result<void> ScriptRunner::UseOnThreads(const Candidate &chosen, const Action &action,
                                        const std::vector<Value> &arguments,
                                        const std::string &member, const void *target,
                                        std::size_t before) {
  const auto count = static_cast<std::size_t>(action.threads);
  std::vector<ThreadCall> calls(count);
  {
    const FaultMemberScope running(member + " on " + std::to_string(count) + " threads");
    // Every thread waits for the last to start, so that the calls overlap.
    std::atomic<std::size_t> waiting{count};
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (ThreadCall &call : calls) {
      threads.emplace_back([&chosen, &arguments, &waiting, &call] {
        PrepareThreadForFaults();
        waiting.fetch_sub(1);
        while (waiting.load() != 0) std::this_thread::yield();
        call.called = CallMember(chosen.function, chosen.shape, arguments);
        call.exception = TakePendingException();
      });
    }
    for (std::thread &thread : threads) thread.join();
  }
  for (const ThreadCall &call : calls) {
    if (!*call.called) return Failure(chosen.description + ": " + call.called->Error());
  }

  // Each thread's outcome as its lines, then the alike ones counted.
  const std::size_t first = (chosen.targetFirst ? 1 : 0) + (chosen.param ? 1 : 0);
  std::map<std::vector<std::string>, std::size_t> outcomes;
  for (const ThreadCall &call : calls) {
    const CallOutcome &outcome = **call.called;
    std::vector<std::string> lines;
    if (outcome.value) {
      const std::string shown = chosen.shape.result
                                    ? DescribeValueAs(*outcome.value, *chosen.shape.result)
                                    : DescribeValue(*outcome.value);
      lines.push_back("= " + WithoutHandleNumber(shown));
    }
    for (std::size_t i = 0; i < chosen.parameters.size(); ++i) {
      const std::optional<Value> &after = outcome.byRef[first + i];
      if (!after) continue;
      const Parameter &p = chosen.parameters[i];
      lines.push_back("& " + p.name + " = " +
                      WithoutHandleNumber(DescribeValueAs(*after, TypeOf(p.type))));
    }
    if (call.exception) lines.push_back("! " + DescribeException(*call.exception));
    ++outcomes[lines];
  }

  // What the calls wrote and noted came in no fixed order either.
  std::size_t mark = transcript_.Mark();
  transcript_.Outcome(std::nullopt, std::nullopt);
  transcript_.SortLinesFrom(mark);
  const std::string of = " of " + std::to_string(count) + " threads";
  for (const auto &[lines, alike] : outcomes) {
    if (outcomes.size() == 1) {
      for (const std::string &line : lines) transcript_.Line("  " + line);
      break;
    }
    // Outcomes that differ each say how many threads had them.
    const std::string share = " (" + std::to_string(alike) + of + ")";
    if (lines.empty()) transcript_.Line("  = nothing" + share);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      transcript_.Line("  " + lines[i] + (i == 0 ? share : ""));
    }
  }

  // Each result's reference, and what the host made for ByRef values.
  ClearDebugMessages();
  mark = transcript_.Mark();
  for (const ThreadCall &call : calls) {
    const CallOutcome &outcome = **call.called;
    if (chosen.shape.result && IsHandleType(*chosen.shape.result)) {
      GiveBack(outcome.value, member, target, before);
    }
    for (const std::optional<Value> &after : outcome.byRef) GiveBackMadeHere(after, before);
  }
  transcript_.Outcome(std::nullopt, std::nullopt);
  transcript_.SortLinesFrom(mark);
  return {};
}

}  // namespace zrk::host
