// The emulated host for the runtime's string and exception routines: a
// fresh host per case, met by a library that has resolved nothing yet,
// and every handle given back and nothing misused when the case ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/plugin_state.h"
#include "entries/host_entries.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/debug_channel.h"
#include "platform/alloc_faults.h"
#include "runtime/guarded_call.h"
#include "runtime/trace.h"

namespace zrk::host {

// Bytes in hex and the encoding tag, for failure messages.
inline void PrintTo(const StringValue &value, std::ostream *out) {
  *out << "{";
  for (const unsigned char byte : value.bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X ", byte);
    *out << hex;
  }
  char code[16] = "untagged";
  if (value.encoding.has_value()) std::snprintf(code, sizeof code, "0x%08X", *value.encoding);
  *out << code << "}";
}

}  // namespace zrk::host

namespace zrk::testing {

inline std::string Lines(const std::vector<std::string> &lines) {
  std::string joined;
  for (const std::string &line : lines) joined += "\n  " + line;
  return joined;
}

class EmulatedHostTest : public ::testing::Test {
 protected:
  void SetUp() override { UseHost(host::Scenario{}, 2021.03); }

  void TearDown() override {
    ThrowInNextGuardedCallForTesting(nullptr);
    ExpectNothingLeft();
    ResetPluginStateForTesting();
  }

  // Every handle given back, nothing misused, no exception left pending.
  static void ExpectNothingLeft() {
    EXPECT_FALSE(host::TakePendingException().has_value()) << "an exception nobody looked at";
    EXPECT_EQ(host::LiveHandleCount(), 0U) << Lines(host::CallLog());
    EXPECT_TRUE(host::Faults().empty()) << Lines(host::Faults());
  }

  // Starts over with a host of this kind, after checking that the case
  // before left nothing behind; `version` is what start-up would have
  // learnt from it.
  static void UseHost(const host::Scenario &scenario, double version) {
    ExpectNothingLeft();
    ResetPluginStateForTesting();
    platform::FailAllocationAfter(0);
    host::Reset(scenario);
    SetHostResolver(host::HostResolver());
    HostVersion = version;
  }

  static host::Scenario Missing(std::vector<std::string> entries) {
    host::Scenario scenario;
    scenario.missing = std::move(entries);
    return scenario;
  }

  // What the host holds in a string the library handed back, which the
  // test then gives back as its owner; none for nil.
  static std::optional<host::StringValue> Take(HostString string) {
    if (string == nullptr) return std::nullopt;
    const std::optional<host::HandleInfo> info = host::FindHandle(string);
    REALUnlockString(string);
    if (!info.has_value()) return host::StringValue{"<not a host handle>", std::nullopt};
    return info->string;
  }

  // An intermediate the library made and gave back, by its handle id.
  static std::optional<host::StringValue> Made(unsigned id) {
    const std::optional<host::HandleInfo> info = host::FindHandleById(id);
    if (!info.has_value()) return std::nullopt;
    return info->string;
  }
};

}  // namespace zrk::testing
