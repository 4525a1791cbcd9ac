// A test that begins with the probe plug-in loaded and started in a
// fresh emulator, and leaves the emulator reset.
#pragma once

#include <gtest/gtest.h>

#include "host/lib/emulator.h"
#include "host/lib/result.h"

namespace zrk::host {

class ProbePluginTest : public testing::Test {
 protected:
  void SetUp() override {
    Reset();
    const Result<PluginMain> plugin = LoadPluginFile(ZRK_PROBE_PLUGIN);
    ASSERT_TRUE(plugin) << plugin.Error();
    RunPluginMain(*plugin);
  }
  void TearDown() override { Reset(); }
};

}  // namespace zrk::host
