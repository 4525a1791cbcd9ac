// The emulator's one shape for failure: a value or the line that says
// why, handed on unchanged through layers of other value types.
#include "host/lib/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zrk::host {
namespace {

Result<int> Half(int n) {
  if (n % 2 != 0) return Failure(std::to_string(n) + " is odd");
  return n / 2;
}

// Another value type, handing the inner line on as it is.
Result<std::string> HalfText(int n) {
  const Result<int> half = Half(n);
  if (!half) return half.Error();
  return std::to_string(*half);
}

Result<void> CheckEven(int n) {
  if (const Result<int> half = Half(n); !half) return half.Error();
  return {};
}

TEST(ResultTest, HoldsTheValueOrTheLine) {
  const Result<int> good = Half(8);
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, 4);
  EXPECT_EQ(good.Error(), "");  // no line when it succeeded

  const Result<int> bad = Half(3);
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.Error(), "3 is odd");
}

// A failure handed to a Result of a string is a failure, never its value.
TEST(ResultTest, TheLineIsHandedOnAsAFailureOfAnyType) {
  const Result<std::string> bad = HalfText(5);
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.Error(), "5 is odd");
  const Result<std::string> good = HalfText(10);
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, "5");

  EXPECT_TRUE(CheckEven(2));
  const Result<void> odd = CheckEven(7);
  EXPECT_FALSE(odd);
  EXPECT_EQ(odd.Error(), "7 is odd");
  EXPECT_TRUE(Result<void>{});
}

TEST(ResultTest, HoldsValuesThatOnlyMove) {
  Result<std::unique_ptr<int>> owned = std::make_unique<int>(9);
  ASSERT_TRUE(owned);
  const std::unique_ptr<int> taken = *std::move(owned);
  EXPECT_EQ(*taken, 9);
}

TEST(ResultTest, ATestMessageShowsTheLineAsText) {
  EXPECT_EQ(testing::PrintToString(Half(1).Error()), "\"1 is odd\"");
}

}  // namespace
}  // namespace zrk::host
