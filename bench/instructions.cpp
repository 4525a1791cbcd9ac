// Instruction counts under callgrind, which are deterministic where time
// is not.  Each section runs between client requests and is dumped under
// its own name; scripts/bench.sh reads the dumps.  Outside valgrind the
// requests do nothing and the program only prints its heap counts.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <iterator>

#include "bench_host.h"
#include "catalog/catalog.h"
#include "core/plugin_main.h"
#include "core/plugin_state.h"
#include "entries/host_entries.h"
#include "platform/alloc_faults.h"
#include "runtime/trace.h"

namespace zrk::bench {
namespace {

constexpr int kCalls = 10000;

using SetEncoding = void (*)(void *, std::uint32_t);
// An instance property's getter, as the host calls it: (instance, param).
using StringGetter = void *(*)(void *, std::int32_t);

template <typename Body>
void Section(const char *name, Body body) {
  CALLGRIND_ZERO_STATS;
  CALLGRIND_TOGGLE_COLLECT;
  body();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(name);
}

ClassDefinition *const kRecords[] = {
    &NSControlZRKClass,          &NSPathControlZRKClass,           &NSPathComponentCellZRKClass,
    &NSSegmentedControlZRKClass, &SegmentedControlExtension,       &ControlExtension,
    &DesktopControlExtension,    &DesktopSegmentedButtonExtension,
};

// Reads every member's first word, as any walk of the records must.
__attribute__((noinline)) std::uint64_t WalkRecords() {
  std::uint64_t sum = 0;
  for (const ClassDefinition *r : kRecords) {
    auto walk = [&sum](const auto *list, Count count) {
      for (Count i = 0; i < count; ++i) {
        sum += reinterpret_cast<std::uintptr_t>(*reinterpret_cast<void *const *>(&list[i]));
      }
    };
    walk(r->properties, r->propertyCount);
    walk(r->methods, r->methodCount);
    walk(r->events, r->eventCount);
    walk(r->constants, r->constantCount);
    walk(r->sharedProperties, r->sharedPropertyCount);
    walk(r->sharedMethods, r->sharedMethodCount);
    walk(r->delegates, r->delegateCount);
  }
  asm volatile("" : : "r"(sum) : "memory");
  return sum;
}

}  // namespace
}  // namespace zrk::bench

int main() {
  using namespace zrk;
  using namespace zrk::bench;

  std::uint64_t members = 0;
  for (const ClassDefinition *r : kRecords) members += CountMembers(*r);
  std::printf("members %llu\n", static_cast<unsigned long long>(members));

  // Start-up of a 2021.03 host with tracing off; its heap blocks counted.
  ResetPluginStateForTesting();
  platform::FailAllocationAfter(0);
  Section("startup", [] { REALPluginMain(&Resolve); });
  std::printf("startup_allocations %llu\n",
              static_cast<unsigned long long>(platform::AllocationsSinceArmed()));
  Section("startup_floor", [] { WalkRecords(); });

  SetDebugging(0);
  ResetPluginStateForTesting();
  SetHostResolver(&Resolve);
  REALSetStringEncoding(nullptr, 0);  // resolves the slot
  SetEncoding volatile direct = &SetStringEncodingSink;
  Section("direct_call", [&] {
    for (int i = 0; i < kCalls; ++i) direct(nullptr, 0x08000100);
  });
  Section("wrapper_call", [] {
    for (int i = 0; i < kCalls; ++i) REALSetStringEncoding(nullptr, 0x08000100);
  });

  StringGetter volatile empty = &EmptyStringGetter;
  StringGetter volatile traced =
      reinterpret_cast<StringGetter>(PropertyGetter(NSControlZRKClass, "ActionSelector"));
  if (traced == nullptr) {
    std::printf("calls %d\n", kCalls);
    return 0;  // no catalogue to measure yet
  }
  Section("empty_getter", [&] {
    for (int i = 0; i < kCalls; ++i) empty(nullptr, 0);
  });
  platform::FailAllocationAfter(0);
  Section("traced_getter_off", [&] {
    for (int i = 0; i < kCalls; ++i) traced(nullptr, 0);
  });
  std::printf("member_call_allocations %llu\n",
              static_cast<unsigned long long>(platform::AllocationsSinceArmed()));

  SetDebugging(1);
  platform::FailAllocationAfter(0);
  for (int i = 0; i < 100; ++i) traced(nullptr, 0);
  SetDebugging(0);
  std::printf("trace_line_allocations %llu\n",
              static_cast<unsigned long long>(platform::AllocationsSinceArmed()));
  std::printf("calls %d\n", kCalls);
  return 0;
}
