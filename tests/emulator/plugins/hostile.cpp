// A plug-in that ends its host every way a plug-in of unknown make can:
//
//   Module HostileZRK
//     Abort()                  Exit(status As Integer)   QuickExit(status As Integer)
//     Overflow()               OverflowInThread(enterHost As Boolean)
//     TalkInThread()           a thread that enters the host and ends
//     Raise(name As CString)   Throw(what As CString)    ThrowInt()
//     Chatter(lines As Integer)   lines on the debug channel, for a reader that goes
//   Class CycleAZRK Inherits CycleBZRK, and CycleBZRK Inherits CycleAZRK
//
// With HOSTILE_ZRK_THROW set, REALPluginMain throws: a std::runtime_error,
// or an int when the variable is "int".
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/records.h"
#include "platform/export.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#if !defined(_WIN32)
extern "C" void OutputDebugStringA(const char *text);  // the host executable's
#endif

namespace {

using namespace zrk;

void *(*host)(const char *) = nullptr;

void Abort() { std::abort(); }
void Exit(std::int64_t status) { std::exit(static_cast<int>(status)); }
void QuickExit(std::int64_t status) {
#if defined(_WIN32)
  std::exit(static_cast<int>(status));  // the Windows C runtime has no quick_exit
#else
  std::quick_exit(static_cast<int>(status));
#endif
}

// Deep enough for any stack, and never turned into a loop: each frame
// keeps a block that the next call's result goes into.
volatile std::uint64_t deepest = ~std::uint64_t{0};
[[gnu::noinline]] std::uint64_t Recurse(std::uint64_t depth) {
  volatile unsigned char block[512];
  block[depth % sizeof block] = static_cast<unsigned char>(depth);
  if (depth == deepest) return 0;
  return Recurse(depth + 1) + block[depth % sizeof block];
}
void Overflow() { (void)Recurse(0); }

// The thread that overflows; with `enterHost` it first asks the host for
// a string, as a thread of a plug-in that talks to its host does.
void OverflowInThread(unsigned char enterHost) {
  std::thread thread([enterHost] {
    if (enterHost != 0) {
      using Build = void *(*)(const char *, std::int32_t);
      using Unlock = void (*)(void *);
      const auto build = reinterpret_cast<Build>(host("REALBuildString"));
      const auto unlock = reinterpret_cast<Unlock>(host("REALUnlockString"));
      if (build != nullptr && unlock != nullptr) unlock(build("thread", 6));
    }
    Overflow();
  });
  thread.join();
}

// A thread that enters the host and ends as threads do: nothing to report.
void TalkInThread() {
  std::thread thread([] {
    using Build = void *(*)(const char *, std::int32_t);
    using Unlock = void (*)(void *);
    const auto build = reinterpret_cast<Build>(host("REALBuildString"));
    const auto unlock = reinterpret_cast<Unlock>(host("REALUnlockString"));
    if (build != nullptr && unlock != nullptr) unlock(build("thread", 6));
  });
  thread.join();
}

void Raise(const char *name) {
  struct Named {
    const char *name;
    int number;
  };
  static const Named kSignals[] = {
#if !defined(_WIN32)
    {.name = "SIGUSR1", .number = SIGUSR1},
    {.name = "SIGALRM", .number = SIGALRM},
    {.name = "SIGXCPU", .number = SIGXCPU},
    {.name = "SIGPIPE", .number = SIGPIPE},
    {.name = "SIGTERM", .number = SIGTERM},
#endif
    {.name = "SIGABRT", .number = SIGABRT},
  };
  for (const Named &s : kSignals) {
    if (name != nullptr && std::strcmp(name, s.name) == 0) (void)std::raise(s.number);
  }
}

void Throw(const char *what) { throw std::runtime_error(what != nullptr ? what : "(null)"); }
void ThrowInt() { throw 42; }

void Chatter(std::int64_t lines) {
  for (std::int64_t i = 0; i < lines; ++i) {
    OutputDebugStringA(("chatter line " + std::to_string(i)).c_str());
  }
}

template <typename F>
AnyFunction Fn(F *function) {
  return reinterpret_cast<AnyFunction>(function);
}

MethodDefinition Method(AnyFunction function, const char *declaration) {
  return {.function = function,
          .setterFunction = nullptr,
          .declaration = declaration,
          .flags = 0x10,
          .padding = 0,
          .attributeCount = 0,
          .attributes = nullptr};
}

MethodDefinition methods[] = {
    Method(Fn(Abort), "Abort()"),
    Method(Fn(Exit), "Exit(status As Integer)"),
    Method(Fn(QuickExit), "QuickExit(status As Integer)"),
    Method(Fn(Overflow), "Overflow()"),
    Method(Fn(OverflowInThread), "OverflowInThread(enterHost As Boolean)"),
    Method(Fn(TalkInThread), "TalkInThread()"),
    Method(Fn(Raise), "Raise(name As CString)"),
    Method(Fn(Throw), "Throw(what As CString)"),
    Method(Fn(ThrowInt), "ThrowInt()"),
    Method(Fn(Chatter), "Chatter(lines As Integer)"),
};

ModuleDefinition hostileModule() {
  ModuleDefinition m{};
  m.version = 13;
  m.name = "HostileZRK";
  m.methods = methods;
  m.methodCount = std::size(methods);
  return m;
}
ModuleDefinition hostile = hostileModule();

void Constructed(void * /*instance*/) { OutputDebugStringA("a cycle class constructed"); }

ClassDefinition CycleClass(const char *name, const char *super) {
  ClassDefinition c{};
  c.version = 13;
  c.name = name;
  c.superName = super;
  c.dataSize = 8;
  c.constructor = Constructed;
  return c;
}
// As the host set it: on Windows the C runtime's copy of the environment
// does not see what the host sets after the start.
std::string Environment(const char *name) {
#if defined(_WIN32)
  char value[64] = {};
  const unsigned long got = GetEnvironmentVariableA(name, value, sizeof value);
  return got > 0 && got < sizeof value ? std::string(value, got) : std::string();
#else
  const char *value = std::getenv(name);
  return value != nullptr ? value : "";
#endif
}

ClassDefinition cycleA = CycleClass("CycleAZRK", "CycleBZRK");
ClassDefinition cycleB = CycleClass("CycleBZRK", "CycleAZRK");

}  // namespace

extern "C" ZRK_EXPORT void REALPluginMain(void *(*resolver)(const char *)) {
  host = resolver;
  if (const std::string how = Environment("HOSTILE_ZRK_THROW"); !how.empty()) {
    if (how == "int") throw 7;
    throw std::runtime_error("thrown by REALPluginMain");
  }
  using RegisterClass = void (*)(ClassDefinition *);
  if (const auto add = reinterpret_cast<RegisterClass>(resolver("PluginRegisterClass"))) {
    add(&cycleA);
    add(&cycleB);
  }
  using RegisterModule = void (*)(ModuleDefinition *);
  if (const auto add = reinterpret_cast<RegisterModule>(resolver("PluginRegisterModule"))) {
    add(&hostile);
  }
}
