// The emulator's own costs, as a plug-in or a script grows:
// - a property read by name (REALGetPropValueInteger) on a plug-in of one
//   class and on one of 100 classes of 300 members each, which the
//   received members' name index makes the same;
// - a scenario script of N `new` lines against the test plug-in written
//   as a third-party one would be (each instance's constructors and, at
//   the end of the run, its destructors write channel lines), which
//   grows with N and not with its square.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/records.h"
#include "host/lib/emulator.h"
#include "host/lib/scripts/scenario_script_runner.h"

namespace zrk::bench {
namespace {

std::int64_t ReadParam(void * /*instance*/, std::int32_t param) { return param; }

// A plug-in's records made in place: `classes` classes, each with
// `members` Integer properties read through ReadParam, registered with
// the emulator as REALPluginMain would.
class ManyClasses {
 public:
  ManyClasses(std::size_t classes, std::size_t members) {
    for (std::size_t c = 0; c < classes; ++c) {
      std::vector<PropertyDefinition> &properties = properties_.emplace_back();
      for (std::size_t m = 0; m < members; ++m) {
        properties.push_back({.group = nullptr,
                              .name = Keep("Member" + std::to_string(m)),
                              .type = "Integer",
                              .flags = 0,
                              .padding = 0,
                              .getter = reinterpret_cast<AnyFunction>(ReadParam),
                              .setter = nullptr,
                              .offset = static_cast<std::int64_t>(m),
                              .editor = nullptr,
                              .enumCount = 0,
                              .enums = nullptr,
                              .attributeCount = 0,
                              .attributes = nullptr});
      }
      ClassDefinition &record = records_.emplace_back();
      record.version = kCurrentREALControlVersion;
      record.name = Keep("Class" + std::to_string(c));
      record.properties = properties.data();
      record.propertyCount = properties.size();
    }
  }

  // The records handed over and the start-up ended; the name of the last
  // class's last property, the one a walk in order would reach last.
  std::string Register() {
    host::Reset();
    const auto registerClass =
        reinterpret_cast<void (*)(ClassDefinition *)>(host::HostResolver()("PluginRegisterClass"));
    for (ClassDefinition &record : records_) registerClass(&record);
    host::RunPluginMain(nullptr);
    return "member" + std::to_string(properties_.back().size() - 1);
  }
  std::string LastClass() const { return records_.back().name; }

 private:
  Text Keep(std::string text) { return texts_.emplace_back(std::move(text)).c_str(); }

  std::deque<std::string> texts_;
  std::deque<std::vector<PropertyDefinition>> properties_;
  std::deque<ClassDefinition> records_;
};

using GetInteger = unsigned char (*)(void *, const char *, std::int64_t *);

// Each read adds a line to the call log, which only Reset empties: a fixed
// number of reads keeps the log small.
void BM_PropertyReadByName(benchmark::State &state) {
  ManyClasses plugin(static_cast<std::size_t>(state.range(0)),
                     static_cast<std::size_t>(state.range(1)));
  const std::string name = plugin.Register();
  void *instance = host::NewObject(plugin.LastClass());
  const auto get = reinterpret_cast<GetInteger>(host::HostResolver()("REALGetPropValueInteger"));
  std::int64_t value = 0;
  for (auto _ : state) {
    if (get(instance, name.c_str(), &value) != 1) {
      state.SkipWithError("the property was not found");
      break;
    }
    benchmark::DoNotOptimize(value);
  }
  host::Reset();
}
BENCHMARK(BM_PropertyReadByName)
    ->ArgNames({"classes", "members"})
    ->Args({1, 1})
    ->Args({1, 300})
    ->Args({100, 300})
    ->Iterations(200000);

void BM_ScriptOfNewLines(benchmark::State &state) {
  std::string script = "load\n";
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    script += "new s" + std::to_string(i) + " = SquareZRK\n";
  }
  for (auto _ : state) {
    const host::ScriptRun run = host::RunScenarioScript(ZRK_SDK_STYLE_PLUGIN, script);
    if (!run.outcome) {
      state.SkipWithError(run.outcome.Error().c_str());
      break;
    }
    benchmark::DoNotOptimize(run.transcript.data());
  }
  state.SetComplexityN(state.range(0));
  host::Reset();
}
BENCHMARK(BM_ScriptOfNewLines)
    ->ArgName("lines")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace zrk::bench

BENCHMARK_MAIN();
