// Drives records built from the input through the three registration
// routines (and, on hosts that take extensions as modules, the module
// conversion) under a host that records every hand-over.  Beyond "no
// crash, no leak, no bad read", it traps when a routine breaks one of
// its promises: a refused record reaches the host, a record is handed
// over unfinished, or a second pass adapts the flags further.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/flag_adaptation.h"
#include "core/host_entries.h"
#include "core/plugin_state.h"
#include "core/submission.h"
#include "fuzz/record_builder.h"
#include "host/lib/debug_channel.h"
#include "platform/alloc_faults.h"

namespace zrk::fuzz {

namespace {

struct HandOvers {
  std::vector<ClassDefinition *> classes;
  std::vector<ClassDefinition *> extensions;
  std::vector<ModuleDefinition *> modules;
};

HandOvers &Handed() {
  static HandOvers handed;
  return handed;
}

void *RecordingResolver(const char *name) {
  using ClassEntry = void (*)(ClassDefinition *);
  using ModuleEntry = void (*)(ModuleDefinition *);
  if (std::strcmp(name, "PluginRegisterClass") == 0) {
    return reinterpret_cast<void *>(
        static_cast<ClassEntry>([](ClassDefinition *d) { Handed().classes.push_back(d); }));
  }
  if (std::strcmp(name, "PluginRegisterClassExtension") == 0) {
    return reinterpret_cast<void *>(
        static_cast<ClassEntry>([](ClassDefinition *d) { Handed().extensions.push_back(d); }));
  }
  if (std::strcmp(name, "PluginRegisterModule") == 0) {
    return reinterpret_cast<void *>(
        static_cast<ModuleEntry>([](ModuleDefinition *d) { Handed().modules.push_back(d); }));
  }
  return nullptr;
}

[[noreturn]] void Broken(const char *promise) {
  (void)std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

void Require(bool holds, const char *promise) {
  if (!holds) Broken(promise);
}

bool InModuleRange(double hostVersion) { return hostVersion >= 2013.0 && hostVersion < 3000.0; }

bool FlagsSettled(const MethodDefinition *methods, Count count) {
  if (!WalkableList(methods, count)) return true;
  for (Count i = 0; i < count; ++i) {
    if (AdaptFlagWord(methods[i].flags) != methods[i].flags) return false;
  }
  return true;
}

bool FlagsSettled(const PropertyDefinition *properties, Count count) {
  if (!WalkableList(properties, count)) return true;
  for (Count i = 0; i < count; ++i) {
    if (AdaptFlagWord(properties[i].flags) != properties[i].flags) return false;
  }
  return true;
}

bool ClassFlagsSettled(const ClassDefinition &d) {
  return AdaptFlagWord(d.flags) == d.flags && FlagsSettled(d.methods, d.methodCount) &&
         FlagsSettled(d.sharedMethods, d.sharedMethodCount) &&
         FlagsSettled(d.properties, d.propertyCount) &&
         FlagsSettled(d.sharedProperties, d.sharedPropertyCount);
}

bool DataSizeRounded(std::int64_t before, std::int64_t after) {
  constexpr std::int64_t kLargestRoundable = std::numeric_limits<std::int64_t>::max() - 15;
  if (before > kLargestRoundable) return after == before;
  return after % 16 == 0 && after >= before && after - before < 16;
}

void RegisterClass(ClassDefinition *d, bool refused) {
  const std::int64_t dataSize = d->dataSize;
  const std::uint32_t padding1 = d->padding1;
  const std::uint32_t padding2 = d->padding2;
  RegisterClassChecked(d);
  if (refused) {
    Require(Handed().classes.empty(), "a refused class stays away from the host");
    Require(d->dataSize == dataSize, "a refused class is left as it was");
    return;
  }
  Require(Handed().classes.size() == 1 && Handed().classes[0] == d, "one hand-over, in place");
  Require(d->version == SdkVersion, "the class carries the SDK version");
  Require(DataSizeRounded(dataSize, d->dataSize), "the data size is rounded up to 16");
  Require(d->padding1 == padding1 && d->padding2 == padding2, "padding is left alone");
  Require(ClassFlagsSettled(*d), "the flag rule has nothing left to do");
}

void RegisterExtension(ClassDefinition *d, bool refused) {
  const std::int32_t version = d->version;
  RegisterClassExtensionChecked(d);
  if (refused) {
    Require(Handed().extensions.empty() && Handed().modules.empty(),
            "a refused extension stays away from the host");
    return;
  }
  Require(Handed().classes.empty(), "an extension is never handed over as a class");
  if (InModuleRange(HostVersion)) {
    Require(Handed().extensions.empty(), "a module host gets no extension");
    Require(d->version == version, "an extension sent as a module keeps its version");
    Require(Handed().modules.size() <= 1, "at most one module per extension");
    if (d->methodCount == 0) Require(Handed().modules.empty(), "no methods, no module");
  } else {
    Require(Handed().extensions.size() == 1 && Handed().extensions[0] == d,
            "one hand-over, in place");
    Require(Handed().modules.empty(), "an extension host gets no module");
    Require(d->version == SdkVersion, "the extension carries the SDK version");
  }
  Require(ClassFlagsSettled(*d), "the flag rule has nothing left to do");
}

void RegisterModule(ModuleDefinition *d, bool refused) {
  RegisterModuleChecked(d);
  if (refused) {
    Require(Handed().modules.empty(), "a refused module stays away from the host");
    return;
  }
  Require(Handed().modules.size() == 1 && Handed().modules[0] == d, "one hand-over, in place");
  Require(d->version == SdkVersion, "the module carries the SDK version");
  Require(d->flags != 0, "a module never goes over without flags");
  Require(FlagsSettled(d->methods, d->methodCount) && FlagsSettled(d->properties, d->propertyCount),
          "the flag rule has nothing left to do");
}

void RequireShortMessage(const std::string &message) {
  Require(message.size() <= 4095, "every message fits the channel's 4095 characters");
}

}  // namespace

}  // namespace zrk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace zrk;
  using namespace zrk::fuzz;
  FuzzedDataProvider input(data, size);
  RecordBuilder builder(input);

  ResetPluginStateForTesting();
  host::ListenToDebugChannel();
  host::SetDebugMessageObserver(&RequireShortMessage);
  host::ClearDebugMessages();
  Handed() = {};
  SetHostResolver(&RecordingResolver);
  HostVersion = builder.HostVersion();
  SdkVersion = builder.SdkVersion(HostVersion);
  PartName = builder.PartName();

  const int routine = input.ConsumeIntegralInRange<int>(0, 5);
  const int passes = input.ConsumeBool() ? 2 : 1;
  // Now and then one of the library's allocations fails.
  platform::FailAllocationAfter(input.ConsumeBool() ? 0 : input.ConsumeIntegralInRange(1, 8));
  ClassDefinition *definition = routine <= 1 ? builder.Class() : nullptr;
  ModuleDefinition *module = routine == 2 ? builder.Module() : nullptr;
  const bool refused = PartName == nullptr;

  for (int pass = 0; pass < passes; ++pass) {
    Handed() = {};
    switch (routine) {
      case 0:
        RegisterClass(definition, refused);
        break;
      case 1:
        RegisterExtension(definition, refused);
        break;
      case 2:
        RegisterModule(module, refused);
        break;
      case 3:
        RegisterClassChecked(nullptr);
        break;
      case 4:
        RegisterClassExtensionChecked(nullptr);
        break;
      default:
        RegisterModuleChecked(nullptr);
        break;
    }
  }
  if (routine >= 3) {
    Require(Handed().classes.empty() && Handed().extensions.empty() && Handed().modules.empty(),
            "an absent record reaches nobody");
  }

  platform::FailAllocationAfter(0);
  host::ClearDebugMessages();
  Handed() = {};
  ResetPluginStateForTesting();
  return 0;
}
