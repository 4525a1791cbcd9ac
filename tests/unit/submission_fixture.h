// The emulated host, and clean records to start from: consistent lists,
// texts and functions present, so that the checks write nothing and every
// line seen comes from the hand-over.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/plugin_state.h"
#include "core/records.h"
#include "entries/host_entries.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/debug_channel.h"

namespace zrk::testing {

inline void MemberFunction() {}
inline const AnyFunction kFunction = &MemberFunction;

class SubmissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPluginStateForTesting();
    host::Reset();
    PartName = "NSControl";
    HostVersion = 2021.03;
    SdkVersion = 13;
    SetHostResolver(host::HostResolver());
  }
  void TearDown() override { ResetPluginStateForTesting(); }

  // What the host received of one kind, as it read it at the time.
  static std::vector<host::Registration> Received(host::RecordKind kind) {
    std::vector<host::Registration> received;
    for (host::Registration &r : host::Registrations()) {
      if (r.kind == kind) received.push_back(std::move(r));
    }
    return received;
  }
  static std::vector<host::Registration> Classes() { return Received(host::RecordKind::Class); }
  static std::vector<host::Registration> Extensions() {
    return Received(host::RecordKind::ClassExtension);
  }
  static std::vector<host::Registration> Modules() { return Received(host::RecordKind::Module); }
  // The flags word of a module record as handed over: a host reads it only
  // from version 14, so it is taken from the record itself.
  static std::uint32_t HandedFlags(const host::Registration &module) {
    return static_cast<const ModuleDefinition *>(module.record)->flags;
  }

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
