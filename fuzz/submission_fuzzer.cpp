// Drives records built from the input through the three registration
// routines (and, on hosts that take extensions as modules, the module
// conversion) with the emulated host, which reads every record it gets.  Beyond "no
// crash, no leak, no bad read", it traps when a routine breaks one of
// its promises: a refused record reaches the host, a record is handed
// over unfinished, a second pass adapts the flags further, or a block of
// the library's outlives the input that took it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "catalog/debugging_property.h"
#include "core/extension_module.h"
#include "core/flag_adaptation.h"
#include "core/plugin_state.h"
#include "core/submission.h"
#include "core/walkable_list.h"
#include "entries/host_entries.h"
#include "fuzz/broken_promise.h"
#include "fuzz/record_builder.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/debug_channel.h"
#include "platform/alloc_faults.h"

namespace zrk::fuzz {

namespace {

// What the emulated host received in one pass, by the address it keeps.
struct Received {
  std::vector<const void *> classes;
  std::vector<const void *> extensions;
  std::vector<const void *> modules;
  bool Empty() const { return classes.empty() && extensions.empty() && modules.empty(); }
};

Received TakeReceived() {
  Received received;
  for (const host::ReceivedRecord &r : host::ReceivedRecords()) {
    switch (r.kind) {
      case host::RecordKind::Class:
        received.classes.push_back(r.record);
        break;
      case host::RecordKind::ClassExtension:
        received.extensions.push_back(r.record);
        break;
      case host::RecordKind::Module:
        received.modules.push_back(r.record);
        break;
    }
  }
  return received;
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
  const Received received = TakeReceived();
  if (refused) {
    Require(received.Empty(), "a refused class stays away from the host");
    Require(d->dataSize == dataSize, "a refused class is left as it was");
    return;
  }
  Require(received.classes == std::vector<const void *>{d} && received.extensions.empty() &&
              received.modules.empty(),
          "one hand-over, in place");
  Require(d->version == SdkVersion, "the class carries the SDK version");
  Require(DataSizeRounded(dataSize, d->dataSize), "the data size is rounded up to 16");
  Require(d->padding1 == padding1 && d->padding2 == padding2, "padding is left alone");
  Require(ClassFlagsSettled(*d), "the flag rule has nothing left to do");
}

bool Contains(const char *text, const std::string &part) {
  return text != nullptr && std::strstr(text, part.c_str()) != nullptr;
}

// A module built from an extension: named after it, one entry per
// function (the setter side first), each an extends method of the
// extended class, and the shared Debugging as its one property.
void RequireModuleOf(const ClassDefinition &extension, const ModuleDefinition &module) {
  Require(extension.name != nullptr && PartName != nullptr, "no name, no module");
  Require(module.name == std::string(extension.name) + PartName + "ExtensionZRK",
          "the module is named after the extension");
  Require(module.properties == &DebuggingProperty && module.propertyCount == 1,
          "the module's one property is the shared Debugging");
  Require(module.flags == 0x4, "the module is console-safe");
  Require(WalkableList(extension.methods, extension.methodCount), "a module of a walkable list");
  const std::string extendsRef = std::string("(extends ref as ") + extension.name;
  // A ")" in the class name ends the parameter list there for the setter
  // rule, which puts the assigns parameter in its place; no class is so
  // named, and the rule reads the text alone.
  const bool plainName = std::strchr(extension.name, ')') == nullptr;
  Count entry = 0;
  for (Count i = 0; i < extension.methodCount; ++i) {
    const MethodDefinition &source = extension.methods[i];
    for (const bool setterSide : {true, false}) {
      const AnyFunction function = setterSide ? source.setterFunction : source.function;
      if (function == nullptr) continue;
      Require(entry < module.methodCount, "one entry per function");
      const MethodDefinition &m = module.methods[entry++];
      Require(m.function == function && m.setterFunction == nullptr,
              "each entry has one function, the setter side first");
      Require((m.flags & 0x10) != 0, "each entry is marked as an extends method");
      Require(m.attributes == source.attributes && m.attributeCount == source.attributeCount,
              "attributes are shared");
      if (plainName || !setterSide) {
        Require(Contains(m.declaration, extendsRef), "each entry takes the extended object first");
      }
      if (setterSide) Require(Contains(m.declaration, "assigns value"), "a setter takes a value");
    }
  }
  Require(entry == module.methodCount, "no entry without a function");
}

void RegisterExtension(ClassDefinition *d, bool refused) {
  const std::int32_t version = d->version;
  RegisterClassExtensionChecked(d);
  const Received received = TakeReceived();
  if (refused) {
    Require(received.Empty(), "a refused extension stays away from the host");
    return;
  }
  Require(received.classes.empty(), "an extension is never handed over as a class");
  if (InModuleRange(HostVersion)) {
    Require(received.extensions.empty(), "a module host gets no extension");
    Require(d->version == version, "an extension sent as a module keeps its version");
    Require(received.modules.size() <= 1, "at most one module per extension");
    if (d->methodCount == 0) Require(received.modules.empty(), "no methods, no module");
    if (!received.modules.empty()) {
      auto *module = static_cast<ModuleDefinition *>(const_cast<void *>(received.modules[0]));
      RequireModuleOf(*d, *module);
      // Judged: the host lets go of it, and the module goes back.
      host::ForgetReceivedRecords();
      FreeExtensionModuleForTesting(module);
    }
  } else {
    Require(received.extensions == std::vector<const void *>{d}, "one hand-over, in place");
    Require(received.modules.empty(), "an extension host gets no module");
    Require(d->version == SdkVersion, "the extension carries the SDK version");
  }
  Require(ClassFlagsSettled(*d), "the flag rule has nothing left to do");
}

void RegisterModule(ModuleDefinition *d, bool refused) {
  RegisterModuleChecked(d);
  const Received received = TakeReceived();
  if (refused) {
    Require(received.Empty(), "a refused module stays away from the host");
    return;
  }
  Require(received.modules == std::vector<const void *>{d} && received.classes.empty() &&
              received.extensions.empty(),
          "one hand-over, in place");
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
  host::Reset();
  // Each message is judged as it arrives, and none is kept.
  host::KeepDebugMessages(false);
  host::SetDebugMessageObserver(&RequireShortMessage);
  SetHostResolver(host::HostResolver());
  HostVersion = builder.HostVersion();
  SdkVersion = builder.SdkVersion(HostVersion);
  PartName = builder.PartName();

  const std::uint64_t blocks = platform::BlocksOutstanding();
  const int routine = input.ConsumeIntegralInRange<int>(0, 5);
  const int passes = input.ConsumeBool() ? 2 : 1;
  // Now and then one of the library's allocations fails.
  platform::FailAllocationAfter(input.ConsumeBool() ? 0 : input.ConsumeIntegralInRange(1, 8));
  ClassDefinition *definition = routine <= 1 ? builder.Class() : nullptr;
  ModuleDefinition *module = routine == 2 ? builder.Module() : nullptr;
  const bool refused = PartName == nullptr;

  for (int pass = 0; pass < passes; ++pass) {
    host::Reset();
    SetHostResolver(host::HostResolver());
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
    if (routine >= 3) Require(TakeReceived().Empty(), "an absent record reaches nobody");
    // Nothing of this input stays in the host.
    host::ForgetReceivedRecords();
  }

  platform::FailAllocationAfter(0);
  Require(platform::BlocksOutstanding() == blocks, "every block of an input comes back");
  host::Reset();
  ResetPluginStateForTesting();
  return 0;
}
