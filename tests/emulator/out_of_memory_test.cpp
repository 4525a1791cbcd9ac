// A host out of memory: every entry that makes something for the plug-in
// answers nil (or false) and makes nothing, while the entries that only
// look at what exists go on working.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "host/lib/emulator.h"
#include "host/lib/entries/host_entry_list.h"

namespace zrk::host {
namespace {

template <typename Function>
Function Entry(const char *name) {
  return reinterpret_cast<Function>(HostResolver()(name));
}

constexpr std::uint32_t kUTF8 = 0x08000100;

class OutOfMemoryTest : public ::testing::Test {
 protected:
  void TearDown() override { Reset(); }
  static void Starve(bool starved) {
    Scenario scenario;
    scenario.outOfMemory = starved;
    Reset(scenario);
  }
};

// Each maker; a string it is given is Nil, which needs no memory of the
// host's (REALConvertString, which needs a live string, fails on the same
// test as PluginGetStringData's conversion, below).
struct Maker {
  const char *entry;
  std::function<void *()> make;
};

const Maker kMakers[] = {
    {.entry = "REALBuildString",
     .make = [] { return Entry<void *(*)(const char *, int)>("REALBuildString")("ab", 2); }},
    {.entry = "PluginNewInstance",
     .make =
         [] { return Entry<void *(*)(const char *)>("PluginNewInstance")("RuntimeException"); }},
    {.entry = "RuntimeArrayCreateSingleDimBoundedArray",
     .make =
         [] {
           return Entry<void *(*)(std::int32_t, std::int64_t)>(
               "RuntimeArrayCreateSingleDimBoundedArray")(0, 3);
         }},
    {.entry = "IntegerToVariant",
     .make = [] { return Entry<void *(*)(std::int64_t)>("IntegerToVariant")(7); }},
    {.entry = "StringToVariant",
     .make = [] { return Entry<void *(*)(void *)>("StringToVariant")(nullptr); }},
};

TEST_F(OutOfMemoryTest, EveryMakerGivesNilAndMakesNothing) {
  for (const Maker &maker : kMakers) {
    Starve(false);
    EXPECT_NE(maker.make(), nullptr) << maker.entry << " with memory";
    Starve(true);
    EXPECT_EQ(maker.make(), nullptr) << maker.entry << " out of memory";
    EXPECT_EQ(LiveHandleCount(), 0U) << maker.entry;
  }
}

// Nil's data is an empty string the host makes: out of memory, none.
TEST_F(OutOfMemoryTest, StringDataIsFalseWithNoData) {
  using GetData = unsigned char (*)(void *, std::uint32_t, entry_shape::StringData *);
  for (const bool starved : {false, true}) {
    Starve(starved);
    entry_shape::StringData data{};
    EXPECT_EQ(Entry<GetData>("PluginGetStringData")(nullptr, kUTF8, &data), starved ? 0 : 1);
    EXPECT_EQ(data.data == nullptr, starved);
  }
}

}  // namespace
}  // namespace zrk::host
