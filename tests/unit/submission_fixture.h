// A host that records every record handed to it, and clean records to
// start from: consistent lists, texts and functions present, so that the
// checks write nothing and every line seen comes from the hand-over.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/host_entries.h"
#include "core/plugin_state.h"
#include "core/records.h"
#include "host/lib/debug_channel.h"

namespace zrk::testing {

// What the host saw, as it was at the moment of each call.
struct HandedOver {
  std::vector<ClassDefinition> classes;
  std::vector<ClassDefinition> extensions;
  std::vector<ModuleDefinition> modules;
};

inline HandedOver &Handed() {
  static HandedOver handed;
  return handed;
}

inline void *RecordingResolver(const char *name) {
  using ClassEntry = void (*)(ClassDefinition *);
  using ModuleEntry = void (*)(ModuleDefinition *);
  if (std::strcmp(name, "PluginRegisterClass") == 0) {
    return reinterpret_cast<void *>(
        static_cast<ClassEntry>([](ClassDefinition *d) { Handed().classes.push_back(*d); }));
  }
  if (std::strcmp(name, "PluginRegisterClassExtension") == 0) {
    return reinterpret_cast<void *>(
        static_cast<ClassEntry>([](ClassDefinition *d) { Handed().extensions.push_back(*d); }));
  }
  if (std::strcmp(name, "PluginRegisterModule") == 0) {
    return reinterpret_cast<void *>(
        static_cast<ModuleEntry>([](ModuleDefinition *d) { Handed().modules.push_back(*d); }));
  }
  return nullptr;
}

inline void MemberFunction() {}
inline const AnyFunction kFunction = &MemberFunction;

class SubmissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ListenToDebugChannel();
    ResetPluginStateForTesting();
    host::ClearDebugMessages();
    Handed() = {};
    PartName = "NSControl";
    HostVersion = 2021.03;
    SdkVersion = 13;
    SetHostResolver(&RecordingResolver);
  }
  void TearDown() override { ResetPluginStateForTesting(); }

  static std::vector<std::string> Messages() { return host::DebugMessages(); }

  static MethodDefinition Method(const char *declaration, std::uint32_t flags) {
    return {.function = kFunction, .declaration = declaration, .flags = flags};
  }
  static PropertyDefinition Property(const char *name, std::uint32_t flags) {
    return {.name = name, .type = "Integer", .flags = flags, .getter = kFunction};
  }
  // A standard-accessor property at `offset` in the instance data.
  static PropertyDefinition StoredProperty(const char *name, std::int64_t offset) {
    return {.name = name,
            .type = "Integer",
            .flags = 0x202,
            .getter = StandardAccessor(),
            .setter = StandardAccessor(),
            .offset = offset};
  }
  static ClassDefinition Class(const char *name, std::uint32_t flags) {
    return {.version = 15, .name = name, .flags = flags};
  }
  static ModuleDefinition Module(const char *name, std::uint32_t flags) {
    return {.version = 15, .name = name, .flags = flags};
  }
};

}  // namespace zrk::testing
