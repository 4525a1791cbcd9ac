// A small plug-in for `plugin-host validate`, written as a third-party one
// would be (the sdk_style records), as Xojo code sees it:
//
//   Class CounterZRK
//     Count As Integer                    (the host's standard accessor)
//     Total As Integer                    (ThreadSafe, read-only: the count)
//     Sub Add(n As Integer)               (ThreadSafe: raises Changed when handled)
//     Function Label(prefix As String) As String
//     Event Changed(total As Integer) As Boolean
//   Module MeasureZRK
//     Level As Integer                    (ThreadSafe: read and written atomically)
//     Function Half(x As Double) As Double
//     Function Keep(s As String) As Integer   (keeps the first string it gets)
//     Function Tally() As Integer         (ThreadSafe: counts its calls)
//     Function Tag(n As Integer) As String
//                                         (ThreadSafe: a new string through the
//                                         host; raises for a negative n)
//   and, built with VALIDATE_TARGET_FAULTS, in module MeasureZRK:
//     Sub Crash()                         (writes through a null pointer)
//     Sub Hang()                          (never returns)
//     Function Greet() As String          (trusts REALBuildString is given)
//
// Keep is the defect a validation must find: the string it keeps is never
// given back.  Add, Tally and Tag are marked safe to call from several threads
// at once, and Total and Level safe to use so, and are: what they keep is
// atomic, what they ask of the host is the host's to make safe.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <thread>

#include "platform/export.h"
#include "sdk_style/plugin_records.h"

namespace sdk_style {

namespace {

Resolver resolver = nullptr;

Event events[] = {
    {.declaration = "Changed(total As Integer) As Boolean",
     .hostOwned = 0,
     .attributeCount = 0,
     .attributes = nullptr},
};

Class counter{};

std::int64_t &CountOf(Handle instance) {
  return *reinterpret_cast<std::int64_t *>(static_cast<char *>(instance) + counter.forSystemUse);
}

// Safe on several threads at once: the count is added to atomically, and
// each call raises the event with the total it made.  The count lies in
// the instance's data, where the host reads it as a plain Integer: the
// compiler's atomic built-ins, since the Windows builds' C++ library has
// no std::atomic_ref.
void Add(Handle instance, std::int64_t n) {
  const std::int64_t total = __atomic_add_fetch(&CountOf(instance), n, __ATOMIC_SEQ_CST);
  const auto handlerOf = Entry<void *(*)(Handle, std::int64_t)>("GetEventInstance");
  if (handlerOf == nullptr) return;
  const auto changed = reinterpret_cast<unsigned char (*)(Handle, std::int64_t)>(
      handlerOf(instance, static_cast<std::int64_t>(events[0].hostOwned)));
  if (changed != nullptr) (void)changed(instance, total);
}

// The count as Add leaves it, read whole while other threads add.
std::int64_t GetTotal(Handle instance, std::int32_t /*param*/) {
  return __atomic_load_n(&CountOf(instance), __ATOMIC_SEQ_CST);
}

// A new string, whose one reference passes to the host; null when the
// host cannot build it.
Handle Label(Handle /*instance*/, Handle /*prefix*/) {
  const auto build = Entry<Handle (*)(const char *, int)>("REALBuildString");
  return build != nullptr ? build("label", 5) : nullptr;
}

double Half(double x) { return x / 2; }

Handle kept = nullptr;
std::int64_t Keep(Handle s) {
  const auto lock = Entry<void (*)(Handle)>("REALLockString");
  if (kept == nullptr && s != nullptr && lock != nullptr) {
    lock(s);
    kept = s;
  }
  return kept != nullptr ? 1 : 0;
}

// Read and written whole from any thread.  The built-ins again: the
// library's std::atomic load and store, left out of line in an
// unoptimised build, would be exported beside REALPluginMain.
std::int64_t level = 0;
std::int64_t GetLevel() { return __atomic_load_n(&level, __ATOMIC_SEQ_CST); }
void SetLevel(std::int64_t value) { __atomic_store_n(&level, value, __ATOMIC_SEQ_CST); }

std::atomic<std::int64_t> tally{0};
std::int64_t Tally() { return tally.fetch_add(1) + 1; }

void RaiseNegative(std::int64_t n) {
  const auto make = Entry<Handle (*)(const char *)>("PluginNewInstance");
  const auto build = Entry<Handle (*)(const char *, int)>("REALBuildString");
  const auto set = Entry<unsigned char (*)(Handle, const char *, Handle)>("REALSetPropValueString");
  const auto raise = Entry<void (*)(Handle)>("RuntimeRaiseException");
  const auto unlock = Entry<void (*)(Handle)>("REALUnlockObject");
  const auto unlockString = Entry<void (*)(Handle)>("REALUnlockString");
  if (make == nullptr || build == nullptr || set == nullptr || raise == nullptr ||
      unlock == nullptr || unlockString == nullptr) {
    return;
  }
  Handle exception = make("RuntimeException");
  if (exception == nullptr) return;
  char text[32];
  const int length = std::snprintf(text, sizeof text, "negative: %lld", static_cast<long long>(n));
  Handle message = build(text, length);
  (void)set(exception, "Message", message);
  if (message != nullptr) unlockString(message);
  raise(exception);
  unlock(exception);
}

Handle Tag(std::int64_t n) {
  if (n < 0) {
    RaiseNegative(n);
    return nullptr;
  }
  const auto build = Entry<Handle (*)(const char *, int)>("REALBuildString");
  char text[32];
  const int length = std::snprintf(text, sizeof text, "tag %lld", static_cast<long long>(n));
  return build != nullptr ? build(text, length) : nullptr;
}

Attribute threadSafe[] = {{.name = "ThreadSafe", .value = ""}};

Method ThreadSafeRow(Function function, const char *declaration) {
  Method row = MethodRow(function, declaration);
  row.attributeCount = std::size(threadSafe);
  row.attributes = threadSafe;
  return row;
}

Property ThreadSafeRow(const char *name, const char *type, Function getter, Function setter) {
  Property row = PropertyRow(name, type, getter, setter, 0);
  row.attributeCount = std::size(threadSafe);
  row.attributes = threadSafe;
  return row;
}

#ifdef VALIDATE_TARGET_FAULTS
// A plain store through null, as a real defect would be, which no
// sanitizer may turn into a report of its own.
__attribute__((no_sanitize("undefined"))) void Crash() {
  volatile int *volatile nowhere = nullptr;
  *nowhere = 1;  // NOLINT(clang-analyzer-core.NullDereference): the defect it stands for
}

// Asks for the entry only once called, and calls it unchecked: a host
// that withholds it finds the crash only by running this member.
Handle Greet() {
  const auto build = Entry<Handle (*)(const char *, int)>("REALBuildString");
  return build("hello", 5);
}

void Hang() {
  std::atomic<bool> forever{true};
  while (forever.load()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}
#endif

Property counterProperties[] = {
    PropertyRow("Count", "Integer", StandardAccessor(), StandardAccessor(), 0),
    ThreadSafeRow("Total", "Integer", AsFunction(&GetTotal), nullptr),
};
Method counterMethods[] = {
    ThreadSafeRow(AsFunction(&Add), "Add(n As Integer)"),
    MethodRow(AsFunction(&Label), "Label(prefix As String) As String"),
};

Method measureMethods[] = {
    MethodRow(AsFunction(&Half), "Half(x As Double) As Double"),
    MethodRow(AsFunction(&Keep), "Keep(s As String) As Integer"),
    ThreadSafeRow(AsFunction(&Tally), "Tally() As Integer"),
    ThreadSafeRow(AsFunction(&Tag), "Tag(n As Integer) As String"),
#ifdef VALIDATE_TARGET_FAULTS
    MethodRow(AsFunction(&Crash), "Crash()"),
    MethodRow(AsFunction(&Hang), "Hang()"),
    MethodRow(AsFunction(&Greet), "Greet() As String"),
#endif
};

Property measureProperties[] = {
    ThreadSafeRow("Level", "Integer", AsFunction(&GetLevel), AsFunction(&SetLevel)),
};

Module13 measure{};

}  // namespace

Resolver TheResolver() { return resolver; }

}  // namespace sdk_style

extern "C" ZRK_EXPORT void REALPluginMain(sdk_style::Resolver host) {
  using namespace sdk_style;
  resolver = host;
  counter.version = 13;
  counter.name = "CounterZRK";
  counter.dataSize = sizeof(std::int64_t);
  counter.properties = counterProperties;
  counter.propertyCount = std::size(counterProperties);
  counter.methods = counterMethods;
  counter.methodCount = std::size(counterMethods);
  counter.events = events;
  counter.eventCount = std::size(events);
  RegisterRecord("PluginRegisterClass", &counter);
  measure.version = 13;
  measure.name = "MeasureZRK";
  measure.methods = measureMethods;
  measure.methodCount = std::size(measureMethods);
  measure.properties = measureProperties;
  measure.propertyCount = std::size(measureProperties);
  RegisterRecord("PluginRegisterModule", &measure);
}
