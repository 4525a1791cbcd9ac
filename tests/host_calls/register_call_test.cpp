// The host's side of a call at the register level: each value extended
// from its declared width into the whole register, each result read at
// its declared width, a Single in a single-precision register, ByRef as
// a pointer to a value of its width.  The functions here take and give
// whole registers, so that what the host leaves in them shows.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/lib/calls/member_call.h"

namespace zrk::host {
namespace {

Value B(unsigned char v) { return Value(std::in_place_index<0>, v); }
Value I(std::int64_t v) { return Value(std::in_place_index<1>, v); }
Value D(double v) { return Value(std::in_place_index<2>, v); }

template <typename F>
MemberFunction Fn(F *f) {
  return reinterpret_cast<MemberFunction>(f);
}

std::uint64_t WholeRegister(std::uint64_t value) { return value; }
std::uint64_t UpperGarbage() { return 0xA5A5A5A5A5A5A5FEULL; }

ArgumentType Arg(ValueType type) { return {.type = type, .byRef = false}; }

TEST(RegisterCalls, ArgumentsAreExtendedFromTheirDeclaredWidth) {
  struct Case {
    ValueType type;
    Value value;
    std::uint64_t register_;
  };
  const Case cases[] = {
      {ValueType::Int8, I(-1), ~0ULL},
      {ValueType::UInt8, I(300), 44},
      {ValueType::Int16, I(0x18000), 0xFFFFFFFFFFFF8000ULL},
      {ValueType::UInt16, I(-1), 0xFFFF},
      {ValueType::Int32, I(0x80000000LL), 0xFFFFFFFF80000000ULL},
      {ValueType::UInt32, I(-2), 0xFFFFFFFEULL},
      {ValueType::Color, I(0x1FF8000), 0x1FF8000},
      {ValueType::UInt64, I(-1), ~0ULL},
      {ValueType::Currency, I(-15000), static_cast<std::uint64_t>(-15000LL)},
      {ValueType::Boolean, B(1), 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(TypeName(c.type));
    const Result<CallOutcome> r =
        CallMember(Fn(WholeRegister), {.arguments = {Arg(c.type)}, .result = ValueType::UInt64},
                   {&c.value, 1});
    ASSERT_TRUE(r) << r.Error();
    EXPECT_EQ(r->value, I(static_cast<std::int64_t>(c.register_)));
  }
}

TEST(RegisterCalls, ResultsAreReadAtTheirDeclaredWidth) {
  struct Case {
    ValueType type;
    Value value;
  };
  const Case cases[] = {
      {ValueType::Boolean, B(0xFE)},  // the low byte, whatever it holds
      {ValueType::Int8, I(-2)},
      {ValueType::UInt8, I(0xFE)},
      {ValueType::Int16, I(-0x5A02)},
      {ValueType::UInt32, I(0xA5A5A5FE)},
      {ValueType::Int32, I(static_cast<std::int32_t>(0xA5A5A5FEU))},
      {ValueType::Int64, I(static_cast<std::int64_t>(0xA5A5A5A5A5A5A5FEULL))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(TypeName(c.type));
    const Result<CallOutcome> r =
        CallMember(Fn(UpperGarbage), {.arguments = {}, .result = c.type}, {});
    ASSERT_TRUE(r) << r.Error();
    EXPECT_EQ(r->value, c.value);
  }
}

// Every argument in a different register class, in an order where a
// positional mistake on Windows x64 or a class mistake elsewhere shows.
double Mixed(float a, std::int64_t b, double c, float d, std::uint64_t e, double f) {
  return static_cast<double>(a) * 1000 + static_cast<double>(b) * 100 + c * 10 +
         static_cast<double>(d) + static_cast<double>(e) / 10 + f / 100;
}
float Half(float x) { return x / 2; }

TEST(RegisterCalls, SinglesTravelInSinglePrecisionRegistersAmongTheOthers) {
  const std::vector<Value> arguments = {D(1), I(2), D(3), D(4), I(5), D(6)};
  const CallShape shape{
      .arguments = {Arg(ValueType::Single), Arg(ValueType::Int64), Arg(ValueType::Double),
                    Arg(ValueType::Single), Arg(ValueType::UInt8), Arg(ValueType::Double)},
      .result = ValueType::Double};
  const Result<CallOutcome> r = CallMember(Fn(Mixed), shape, arguments);
  ASSERT_TRUE(r) << r.Error();
  EXPECT_EQ(r->value, D(1234.56));

  const Value third = D(0.1);
  const Result<CallOutcome> half = CallMember(
      Fn(Half), {.arguments = {Arg(ValueType::Single)}, .result = ValueType::Single}, {&third, 1});
  ASSERT_TRUE(half) << half.Error();
  EXPECT_EQ(half->value, D(static_cast<double>(0.1F / 2)));
}

void Bump(std::int16_t *value) { *value = static_cast<std::int16_t>(*value + 1); }
void Scale(double *value, float *factor) {
  *value *= 2;
  *factor = 0.5F;
}

TEST(RegisterCalls, ByRefPassesAPointerAndGivesTheValueAfterTheCall) {
  const Value start = I(32767);
  const Result<CallOutcome> bumped =
      CallMember(Fn(Bump), {.arguments = {{.type = ValueType::Int16, .byRef = true}}, .result = {}},
                 {&start, 1});
  ASSERT_TRUE(bumped) << bumped.Error();
  ASSERT_EQ(bumped->byRef.size(), 1U);
  EXPECT_EQ(bumped->byRef[0], I(-32768));

  const std::vector<Value> both = {D(1.25), D(3)};
  const Result<CallOutcome> scaled =
      CallMember(Fn(Scale),
                 {.arguments = {{.type = ValueType::Double, .byRef = true},
                                {.type = ValueType::Single, .byRef = true}},
                  .result = {}},
                 both);
  ASSERT_TRUE(scaled) << scaled.Error();
  EXPECT_EQ(scaled->byRef[0], D(2.5));
  EXPECT_EQ(scaled->byRef[1], D(0.5));
}

TEST(StoredValues, KeepTheirWidthInMemory) {
  unsigned char cell[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  StoreValue(cell, I(-2), ValueType::Int16);
  EXPECT_EQ(cell[0], 0xFE);
  EXPECT_EQ(cell[1], 0xFF);
  EXPECT_EQ(cell[2], 0xEE);  // beyond the width: untouched
  EXPECT_EQ(LoadValue(cell, ValueType::Int16), I(-2));
  EXPECT_EQ(LoadValue(cell, ValueType::UInt16), I(0xFFFE));
  StoreValue(cell, D(1.5), ValueType::Single);
  EXPECT_EQ(LoadValue(cell, ValueType::Single), D(1.5));
  EXPECT_EQ(cell[4], 0xEE);
}

}  // namespace
}  // namespace zrk::host
