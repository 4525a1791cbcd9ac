// Plays the input as a scenario script: parses it, and when it parses,
// runs it against our own library (zrk_fuzz_plugin.so beside the
// fuzzer, fuzz_plugin.cpp) in the emulated host.  Beyond "no crash, no
// leak, no bad read", it traps when the parser or the runner breaks one
// of its promises: an error not of the form "line N: ...", a line the
// parse left out or numbered wrong, or a transcript that does not show
// each line run, as written and in order.
//
// An input is kept cheap: one that does not parse costs a parse, and of
// one that does, only the lines within a budget are run (a start-up and
// an instance cost more than a read: see Cost).  The library is opened
// once per process, and everything an input made (handles, records,
// modules, the environment) is gone before the next.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/broken_promise.h"
#include "host/lib/emulator.h"
#include "host/lib/scripts/scenario_script.h"
#include "host/lib/scripts/scenario_script_runner.h"

namespace {

using zrk::fuzz::Broken;
using zrk::fuzz::Require;

// What a line costs to run, in lines that read or assign a member: a
// start-up reads every declaration of the library, and so does making
// an instance (twice: its constructor raises an exception, whose two
// properties the host looks up).  The budget is a start-up and a few
// instances or a few dozen reads: a campaign's corpus soon fills it, and
// at 48 a worker ran about 900 inputs a second, at 32 about 1,650, most
// of the difference being libFuzzer's own bookkeeping of what each input
// reached.
constexpr int kBudget = 32;
int Cost(zrk::host::ActionKind kind) {
  switch (kind) {
    case zrk::host::ActionKind::Comment:
      return 0;
    case zrk::host::ActionKind::Load:
      return 12;
    case zrk::host::ActionKind::New:
      return 6;
    default:
      return 1;
  }
}

std::string PluginPath;
void (*ReleasePlugin)() = nullptr;

int LineCount(std::string_view script) {
  int lines = 0;
  for (std::size_t at = 0; at < script.size(); ++lines) {
    const std::size_t end = script.find('\n', at);
    if (end == std::string_view::npos) return lines + 1;
    at = end + 1;
  }
  return lines;
}

// "line N: why", N counting from 1 and at most `lines`.
bool LineError(const std::string &error, int lines) {
  if (error.rfind("line ", 0) != 0) return false;
  std::size_t at = 5;
  long number = 0;
  while (at < error.size() && error[at] >= '0' && error[at] <= '9' && number <= lines) {
    number = number * 10 + (error[at++] - '0');
  }
  return at > 5 && number >= 1 && number <= lines && error.compare(at, 2, ": ") == 0 &&
         error.size() > at + 2;
}

using Actions = std::vector<zrk::host::Action>;

void CheckParse(std::string_view script, const zrk::host::Result<Actions> &parsed) {
  const int lines = LineCount(script);
  if (!parsed) {
    Require(LineError(parsed.Error(), lines), "a parse error names its line", parsed.Error());
    return;
  }
  Require(parsed->size() == static_cast<std::size_t>(lines), "one action a line");
  for (std::size_t i = 0; i < parsed->size(); ++i) {
    const zrk::host::Action &action = (*parsed)[i];
    Require(action.line == static_cast<int>(i) + 1, "actions are numbered by their lines");
    Require(action.text.find('\n') == std::string::npos, "an action is one line");
  }
}

// Each line run, as written, at the start of a transcript line, in the
// script's order; the run stops at the line it names.
void CheckTranscript(const Actions &parsed, int lines, const zrk::host::ScriptRun &run) {
  int last = lines;
  if (!run.outcome) {
    const std::string error = run.outcome.Error();
    Require(LineError(error, lines), "a run's error names its line", error);
    last = std::atoi(error.c_str() + 5);
  }
  const std::string transcript = "\n" + run.transcript;
  std::size_t at = 0;
  for (const zrk::host::Action &action : parsed) {
    if (action.line > last) break;
    const std::size_t found = transcript.find("\n" + action.text + "\n", at);
    Require(found != std::string::npos, "the transcript shows each line run, in order",
            action.text);
    at = found + action.text.size() + 1;
  }
}

// How many of the script's lines to run.
int LinesToRun(const Actions &parsed) {
  int spent = 0;
  for (const zrk::host::Action &action : parsed) {
    spent += Cost(action.kind);
    if (spent > kBudget) return action.line - 1;
  }
  return static_cast<int>(parsed.size());
}

// The script's first `lines` lines.
std::string_view Beginning(std::string_view script, int lines) {
  std::size_t end = 0;
  for (int line = 0; line < lines && end < script.size(); ++line) {
    const std::size_t newline = script.find('\n', end);
    end = newline == std::string_view::npos ? script.size() : newline + 1;
  }
  return script.substr(0, end);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The plug-in lies beside the fuzzer, in the build tree and in a
  // campaign's copy alike; opened here once, it is the one every run
  // loads (by the same path), and its coverage counts from the start.
  char self[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) Broken("the fuzzer finds its own path");
  const std::string exe(self, static_cast<std::size_t>(length));
  PluginPath = exe.substr(0, exe.rfind('/') + 1) + "zrk_fuzz_plugin.so";
  void *plugin = dlopen(PluginPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (plugin == nullptr) Broken("the fuzzer opens its plug-in", dlerror());
  ReleasePlugin = reinterpret_cast<void (*)()>(dlsym(plugin, "ZrkFuzzReleasePlugin"));
  if (ReleasePlugin == nullptr) Broken("the plug-in lets go of its modules", PluginPath);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace zrk::host;
  const std::string_view script(reinterpret_cast<const char *>(data), size);
  const Result<Actions> parsed = ParseScenarioScript(script);
  CheckParse(script, parsed);
  if (!parsed) return 0;

  // An input of odd length has its transcript written to a stream as the
  // run goes (as plugin-host does), and the run hands back none.
  const int lines = LinesToRun(*parsed);
  ScriptOptions options;
  char *streamed = nullptr;
  std::size_t streamedSize = 0;
  if (size % 2 == 1) options.stream = open_memstream(&streamed, &streamedSize);
  ScriptRun run = RunScenarioScript(PluginPath, Beginning(script, lines), options);
  if (options.stream != nullptr) {
    Require(run.transcript.empty(), "a run written to a stream hands back no transcript");
    (void)std::fclose(options.stream);
    run.transcript.assign(streamed, streamedSize);
    std::free(streamed);
  }
  CheckTranscript(*parsed, lines, run);

  // Nothing of this input stays: the host lets go of everything (and puts
  // the environment back), then the plug-in of what it built.
  Reset();
  ReleasePlugin();
  return 0;
}
