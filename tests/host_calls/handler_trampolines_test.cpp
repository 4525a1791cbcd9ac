// The trampolines a plug-in calls as event handlers, called here as a C
// caller of each shape would call them: every argument must be found
// where this platform's convention put it, in registers and past them on
// the stack, and the result must come back in its class.
#include "host/lib/calls/handler_trampolines.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace zrk::host {
namespace {

using C = RegisterClass;

// What the last trampoline call handed on, decoded by these classes.
std::vector<RegisterClass> classes;
std::vector<std::uint64_t> words;
std::size_t slotCalled = 0;
std::uint64_t resultBits = 0;

std::uint64_t Record(std::size_t slot, const ReceivedArguments &received) {
  slotCalled = slot;
  words = ArgumentWords(received, classes);
  return resultBits;
}

void *const kInstance = reinterpret_cast<void *>(std::uintptr_t{0x1234560});

// Calls the trampoline as `R f(void *, A...)`: the plug-in's view.
template <typename R, typename... A>
__attribute__((no_sanitize("function"))) R Raise(std::size_t slot, A... arguments) {
  classes = {C::Integer};
  (classes.push_back(std::is_same_v<A, float>    ? C::Single
                     : std::is_same_v<A, double> ? C::Double
                                                 : C::Integer),
   ...);
  SetTrampolineTarget(&Record);
  constexpr bool floating = std::is_floating_point_v<R>;
  void *function = TrampolineFor(slot, classes, floating);
  EXPECT_NE(function, nullptr);
  return reinterpret_cast<R (*)(void *, A...)>(function)(kInstance, arguments...);
}

std::uint64_t Bits(std::int64_t v) { return static_cast<std::uint64_t>(v); }
std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }
std::uint32_t Low(std::uint64_t word) { return static_cast<std::uint32_t>(word); }

TEST(HandlerTrampolines, FindEveryIntegerPastTheRegisters) {
  resultBits = 77;
  const std::uint64_t got = Raise<std::uint64_t>(
      3, std::int64_t{1}, std::int64_t{2}, std::int64_t{3}, std::int64_t{4}, std::int64_t{5},
      std::int64_t{6}, std::int64_t{7}, std::int64_t{8}, std::int64_t{9}, std::int64_t{10},
      std::int64_t{11}, std::int64_t{12}, std::int64_t{13}, std::int64_t{14}, std::int64_t{-15});
  EXPECT_EQ(got, 77U);
  EXPECT_EQ(slotCalled, 3U);
  ASSERT_EQ(words.size(), 16U);
  EXPECT_EQ(words[0], reinterpret_cast<std::uintptr_t>(kInstance));
  for (std::int64_t i = 1; i < 15; ++i) EXPECT_EQ(words[i], Bits(i)) << "argument " << i;
  EXPECT_EQ(words[15], Bits(std::int64_t{-15}));
}

TEST(HandlerTrampolines, FindEveryDoublePastTheRegisters) {
  resultBits = Bits(0.75);
  const double got = Raise<double>(0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0,
                                   13.0, 14.0, -15.5);
  EXPECT_EQ(got, 0.75);
  ASSERT_EQ(words.size(), 16U);
  for (int i = 1; i < 15; ++i) EXPECT_EQ(words[i], Bits(static_cast<double>(i))) << i;
  EXPECT_EQ(words[15], Bits(-15.5));
}

// Classes interleaved, so that each runs out of registers at another
// argument, and Singles among them both in registers and on the stack.
TEST(HandlerTrampolines, FindInterleavedClassesAndSingles) {
  resultBits = std::bit_cast<std::uint32_t>(2.5F);
  const float got = Raise<float>(kHandlerSlots - 1, 1.5F, std::int32_t{-2}, 3.25, std::int64_t{4},
                                 5.5F, std::uint8_t{6}, 7.75, std::int64_t{8}, 9.5F,
                                 std::int64_t{10}, 11.0, 12.5F, std::int64_t{13}, 14.25, -15.5F);
  EXPECT_EQ(got, 2.5F);
  EXPECT_EQ(slotCalled, kHandlerSlots - 1);
  ASSERT_EQ(words.size(), 16U);
  EXPECT_EQ(Low(words[1]), std::bit_cast<std::uint32_t>(1.5F));
  EXPECT_EQ(Low(words[2]), static_cast<std::uint32_t>(-2));
  EXPECT_EQ(words[3], Bits(3.25));
  EXPECT_EQ(words[4], 4U);
  EXPECT_EQ(Low(words[5]), std::bit_cast<std::uint32_t>(5.5F));
  EXPECT_EQ(words[6] & 0xFF, 6U);
  EXPECT_EQ(words[7], Bits(7.75));
  EXPECT_EQ(words[8], 8U);
  EXPECT_EQ(Low(words[9]), std::bit_cast<std::uint32_t>(9.5F));
  EXPECT_EQ(words[10], 10U);
  EXPECT_EQ(words[11], Bits(11.0));
  EXPECT_EQ(Low(words[12]), std::bit_cast<std::uint32_t>(12.5F));
  EXPECT_EQ(words[13], 13U);
  EXPECT_EQ(words[14], Bits(14.25));
  EXPECT_EQ(Low(words[15]), std::bit_cast<std::uint32_t>(-15.5F));
}

TEST(HandlerTrampolines, NoneBeyondTheLimits) {
  const std::vector<RegisterClass> one{C::Integer};
  const std::vector<RegisterClass> tooMany(kMaxHandlerArguments + 1, C::Integer);
  EXPECT_EQ(TrampolineFor(kHandlerSlots, one, false), nullptr);
  EXPECT_EQ(TrampolineFor(0, tooMany, false), nullptr);
  EXPECT_NE(TrampolineFor(0, one, false), TrampolineFor(1, one, false)) << "a function a slot";
}

}  // namespace
}  // namespace zrk::host
