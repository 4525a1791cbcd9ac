// Time per call of the library's hot paths beside the floor each one is
// measured against, in the same run: a resolved host entry against a
// direct call, a traced getter with tracing off against an empty getter,
// and one trace line against a bare snprintf of the same text.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_host.h"
#include "catalog/catalog.h"
#include "core/plugin_state.h"
#include "entries/host_entries.h"
#include "runtime/trace.h"

namespace zrk::bench {
namespace {

using SetEncoding = void (*)(void *, std::uint32_t);
// An instance property's getter, as the host calls it: (instance, param).
using StringGetter = void *(*)(void *, std::int32_t);

void BM_DirectHostCall(benchmark::State &state) {
  SetEncoding volatile direct = &SetStringEncodingSink;
  for (auto _ : state) direct(nullptr, 0x08000100);
}
BENCHMARK(BM_DirectHostCall);

void BM_HostEntryWrapper(benchmark::State &state) {
  ResetPluginStateForTesting();
  SetHostResolver(&Resolve);
  REALSetStringEncoding(nullptr, 0);  // resolves the slot
  for (auto _ : state) REALSetStringEncoding(nullptr, 0x08000100);
  ResetPluginStateForTesting();
}
BENCHMARK(BM_HostEntryWrapper);

void BM_EmptyGetter(benchmark::State &state) {
  StringGetter volatile getter = &EmptyStringGetter;
  for (auto _ : state) benchmark::DoNotOptimize(getter(nullptr, 0));
}
BENCHMARK(BM_EmptyGetter);

void BM_TracedGetterTracingOff(benchmark::State &state) {
  SetDebugging(0);
  StringGetter volatile getter =
      reinterpret_cast<StringGetter>(PropertyGetter(NSControlZRKClass, "ActionSelector"));
  if (getter == nullptr) {
    state.SkipWithError("no ActionSelector getter");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(getter(nullptr, 0));
}
BENCHMARK(BM_TracedGetterTracingOff);

void BM_BareSnprintf(benchmark::State &state) {
  for (auto _ : state) {
    char buffer[4096];
    std::snprintf(buffer, sizeof buffer, "%s%s", DebugPrefix, "actionSelector");
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_BareSnprintf);

void BM_TraceLine(benchmark::State &state) {
  for (auto _ : state) DebugTrace("actionSelector");
}
BENCHMARK(BM_TraceLine);

}  // namespace
}  // namespace zrk::bench

BENCHMARK_MAIN();
