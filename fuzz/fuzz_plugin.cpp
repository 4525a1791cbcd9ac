// The library as scenario_script_fuzzer loads it: the shipped sources
// with their test seams, whose own REALPluginMain is renamed
// ZrkLibraryPluginMain for this build.  Every start-up begins as in a
// freshly loaded library (no debug switch left on, the records as built,
// no host entry remembered), and the modules the previous one built from
// class extensions, which a real host keeps for good, are given back
// first, so that a long run keeps nothing per input.
#include <cstddef>
#include <cstring>

#include "core/extension_module.h"
#include "core/plugin_state.h"
#include "core/records.h"
#include "entries/host_entries.h"

extern "C" void ZrkLibraryPluginMain(zrk::HostResolverFunction resolver);

namespace {

using RegisterModuleFunction = void (*)(zrk::ModuleDefinition *definition);

// More than a start-up ever builds; any beyond are kept, as a host keeps them.
constexpr std::size_t kMostModules = 64;
constinit zrk::ModuleDefinition *BuiltModules[kMostModules] = {};
constinit std::size_t BuiltModuleCount = 0;
constinit zrk::HostResolverFunction HostResolver = nullptr;
constinit RegisterModuleFunction HostRegisterModule = nullptr;

// The library registers no module of its own: every one comes from a
// class extension.
void RegisterModule(zrk::ModuleDefinition *definition) {
  if (definition != nullptr && BuiltModuleCount < kMostModules) {
    BuiltModules[BuiltModuleCount++] = definition;
  }
  HostRegisterModule(definition);
}

void *Resolve(const char *name) {
  void *entry = HostResolver(name);
  if (entry == nullptr || std::strcmp(name, "PluginRegisterModule") != 0) return entry;
  HostRegisterModule = reinterpret_cast<RegisterModuleFunction>(entry);
  return reinterpret_cast<void *>(&RegisterModule);
}

}  // namespace

// Once the host has let go of what the last start-up handed it.
extern "C" __attribute__((visibility("default"))) void ZrkFuzzReleasePlugin() {
  for (std::size_t i = 0; i < BuiltModuleCount; ++i) {
    zrk::FreeExtensionModuleForTesting(BuiltModules[i]);
  }
  BuiltModuleCount = 0;
  zrk::ResetPluginStateForTesting();
}

extern "C" __attribute__((visibility("default"))) void REALPluginMain(
    zrk::HostResolverFunction resolver) {
  ZrkFuzzReleasePlugin();
  HostResolver = resolver;
  ZrkLibraryPluginMain(resolver != nullptr ? &Resolve : nullptr);
}
