// Small definition records for the checks' tests, each drawing no line
// as it stands, and a fixture that captures what the checks write.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/plugin_state.h"
#include "core/records.h"
#include "host/lib/platform/debug_channel.h"

namespace zrk {

using Lines = std::vector<std::string>;

inline void AnyMemberFunction() {}
inline constexpr AnyFunction kFunction = &AnyMemberFunction;

constexpr ClassDefinition ValidClass() {
  return {.version = 15, .name = "TestZRK", .superName = "NSViewZRK", .flags = 0x200};
}
constexpr ClassDefinition ValidExtension() {
  return {.version = 15, .name = "Control", .flags = 0x200};
}
constexpr ModuleDefinition ValidModule() {
  return {.version = 15, .name = "TestModule", .flags = 0x4};
}
constexpr MethodDefinition ValidMethod(const char *declaration) {
  return {.function = kFunction, .declaration = declaration, .flags = 0x200};
}
constexpr PropertyDefinition ValidProperty(const char *name, const char *type) {
  return {.name = name, .type = type, .flags = 0x202, .getter = kFunction, .setter = kFunction};
}
constexpr EventDefinition ValidEvent(const char *declaration) {
  return {.declaration = declaration};
}
constexpr DelegateDefinition ValidDelegate(const char *declaration) {
  return {.declaration = declaration, .flags = 0x200};
}
constexpr ConstantDefinition ValidConstant(const char *declaration) {
  return {.declaration = declaration};
}

// Checks run after part setup unless a test clears PartName.
class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ListenToDebugChannel();
    ResetPluginStateForTesting();
    PartName = "NSControl";
    host::ClearDebugMessages();
  }
  void TearDown() override { ResetPluginStateForTesting(); }

  // What the checks wrote since the last call, forgetting it.
  static Lines Take() {
    Lines lines = host::DebugMessages();
    host::ClearDebugMessages();
    return lines;
  }
};

}  // namespace zrk
