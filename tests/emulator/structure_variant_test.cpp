// Variants of structures through the host entries, as a plug-in calls
// them: the bytes come back only into a structure of the same size.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "host/lib/emulator.h"

namespace zrk::host {
namespace {

template <typename Function>
Function Entry(const char *name) {
  return reinterpret_cast<Function>(HostResolver()(name));
}

using ToVariant = void *(*)(const void *, std::size_t);
using FromVariant = unsigned char (*)(void *, void *, std::size_t);
using IntegerToVariant = void *(*)(std::int64_t);
using Unlock = void (*)(void *);

class StructureVariantTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  ToVariant to_ = Entry<ToVariant>("PluginStructureToVariant");
  FromVariant from_ = Entry<FromVariant>("PluginStructureFromVariant");
  Unlock unlock_ = Entry<Unlock>("REALUnlockObject");
};

TEST_F(StructureVariantTest, BytesComeBackIntoAStructureOfTheSameSize) {
  std::array<unsigned char, 24> original{};
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<unsigned char>(i + 1);
  void *variant = to_(original.data(), original.size());
  ASSERT_NE(variant, nullptr);
  original.fill(0);  // the Variant holds a copy

  std::array<unsigned char, 24> out{};
  ASSERT_EQ(from_(variant, out.data(), out.size()), 1);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[23], 24);

  // Any other size, another Variant, Nil: false, and nothing written.
  void *number = Entry<IntegerToVariant>("IntegerToVariant")(7);
  std::array<unsigned char, 32> untouched{};
  untouched.fill(0xEE);
  const struct {
    const char *what;
    void *variant;
    std::size_t size;
  } refused[] = {
      {"smaller", variant, 16},
      {"larger", variant, 32},
      {"a Variant of an integer", number, 24},
      {"Nil", nullptr, 24},
  };
  for (const auto &r : refused) {
    EXPECT_EQ(from_(r.variant, untouched.data(), r.size), 0) << r.what;
    EXPECT_EQ(untouched[0], 0xEE) << r.what;
  }
  unlock_(number);
  unlock_(variant);
  EXPECT_TRUE(HandlesBalanced());

  // A Variant the plug-in gave back is no longer read.
  EXPECT_EQ(from_(variant, out.data(), out.size()), 0);
  EXPECT_FALSE(Faults().empty());
}

TEST_F(StructureVariantTest, ANullStructureWithBytesIsRefused) {
  EXPECT_EQ(to_(nullptr, 8), nullptr);
  ASSERT_EQ(Faults().size(), 1U);
  EXPECT_EQ(Faults()[0], "PluginStructureToVariant(8 bytes) from a null pointer");
  void *empty = to_(nullptr, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(from_(empty, nullptr, 0), 1);
  unlock_(empty);
}

}  // namespace
}  // namespace zrk::host
