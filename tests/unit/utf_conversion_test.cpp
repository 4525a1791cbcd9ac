// UTF-32 to UTF-16 conversion and the zero-filled blocks, which need no host.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/alloc_faults.h"
#include "runtime/host_strings.h"

namespace zrk {
namespace {

// Runs the UTF-32 to UTF-16 conversion over tables of values, and checks zero-filled blocks with
// an allocator that can refuse requests and count live blocks. Converted() allows two units per
// value plus a terminator, checks both the count and the terminator, then trims the buffer so that
// whole vectors can be compared.
std::vector<std::uint16_t> Converted(const std::vector<std::uint32_t> &values) {
  // Filled with a marker so that a missing terminator shows.
  std::vector<std::uint16_t> output(2 * values.size() + 1, 0xAAAA);
  const std::uint64_t units = ConvertUTF32ToUTF16(values.data(), values.size(), output.data());
  EXPECT_LE(units, 2 * values.size());
  EXPECT_EQ(output[units], 0) << "terminator after the last unit";
  output.resize(units);
  return output;
}

TEST(ConvertUTF32ToUTF16Test, EachRangeOfValues) {
  struct Case {
    std::vector<std::uint32_t> values;
    std::vector<std::uint16_t> units;
  };
  // Values from 0x10000 up become a pair: 0x1F600 less 0x10000 is 0xF600, whose upper ten bits
  // 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00. Values above 0x10FFFF become one 0xFFFD
  // each.
  const Case cases[] = {
      {{}, {}},
      {{0x41}, {0x0041}},
      {{0x0000}, {0x0000}},  // a zero value is a unit like any other
      {{0xD7FF, 0xE000, 0xFFFF}, {0xD7FF, 0xE000, 0xFFFF}},
      // Surrogate values are dropped and write nothing.
      {{0xD800, 0xDBFF, 0xDC00, 0xDFFF}, {}},
      {{0x10000}, {0xD800, 0xDC00}},
      {{0x1F600}, {0xD83D, 0xDE00}},
      {{0x10FFFF}, {0xDBFF, 0xDFFF}},
      {{0x110000, 0xFFFFFFFF}, {0xFFFD, 0xFFFD}},
      {{0x41, 0x1F600, 0xD800, 0x110000}, {0x0041, 0xD83D, 0xDE00, 0xFFFD}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Converted(c.values), c.units)
        << "first value " << (c.values.empty() ? 0 : c.values[0]);
  }
}

TEST(ConvertUTF32ToUTF16Test, ReadsValuesThatAreNotAligned) {
  // Aligning the array to 4 guarantees that bytes + 1 is misaligned; otherwise its address might
  // happen to be a multiple of 4.
  alignas(4) unsigned char bytes[1 + 2 * sizeof(std::uint32_t)] = {};
  const std::uint32_t values[] = {0x1F600, 0x42};
  std::memcpy(bytes + 1, values, sizeof values);
  std::uint16_t output[5];
  const std::uint64_t units =
      ConvertUTF32ToUTF16(reinterpret_cast<const std::uint32_t *>(bytes + 1), 2, output);
  // Stops on a wrong count, since units the converter did not write are uninitialized.
  ASSERT_EQ(units, 3U);
  EXPECT_EQ(output[0], 0xD83D);
  EXPECT_EQ(output[1], 0xDE00);
  EXPECT_EQ(output[2], 0x0042);
}

TEST(ZeroedBlockTest, SizesOfZeroOrLessGiveNullWithoutAskingTheSystem) {
  for (const std::int64_t size : {std::int64_t{0}, std::int64_t{-1}, INT64_MIN}) {
    // Zero arms no refusal but restarts the count, so a null result has to come from the size
    // check.
    platform::FailAllocationAfter(0);
    EXPECT_EQ(AllocateZeroedBlock(size), nullptr) << size;
    EXPECT_EQ(platform::AllocationsSinceArmed(), 0U) << size;
  }
}

TEST(ZeroedBlockTest, BlockIsZeroFilledAndGoesBack) {
  for (const std::int64_t size : {std::int64_t{1}, std::int64_t{64}}) {  // 1: the smallest
    // The count is compared with this baseline, so blocks already live elsewhere do not matter.
    const std::uint64_t before = platform::BlocksOutstanding();
    auto *block = static_cast<unsigned char *>(AllocateZeroedBlock(size));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(platform::BlocksOutstanding(), before + 1) << size;
    for (std::int64_t i = 0; i < size; ++i) EXPECT_EQ(block[i], 0) << size << " at " << i;
    FreeBlock(block);
    EXPECT_EQ(platform::BlocksOutstanding(), before) << size;
  }
  FreeBlock(nullptr);
}

TEST(ZeroedBlockTest, RefusedAllocationGivesNull) {
  // One refuses the very next allocation; the later call with zero lifts that, so the owning block
  // gets its memory.
  platform::FailAllocationAfter(1);
  EXPECT_EQ(AllocateZeroedBlock(16), nullptr);
  platform::FailAllocationAfter(0);
  const ZeroedBlock owned(16);
  EXPECT_TRUE(owned);
}

}  // namespace
}  // namespace zrk
