// Structures laid out as a C compiler of the target lays them out, and
// handed over by value as each calling convention hands a structure of
// that layout.  The layouts come from field texts alone, so every
// convention is checked on every machine.
#include "host/lib/calls/structure_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace zrk::host {
namespace {

class StructureLayoutTest : public ::testing::Test {
 protected:
  void Add(const std::string &name, std::vector<std::string> fields) {
    members_.structures.try_emplace(name,
                                    ReceivedStructure{.name = name, .fields = std::move(fields)});
  }
  std::shared_ptr<const StructureLayout> Laid(const std::string &name) {
    Result<std::shared_ptr<const StructureLayout>> layout = LayOutStructure(members_, name);
    EXPECT_TRUE(layout) << layout.Error();
    return layout ? *layout : nullptr;
  }
  ReceivedMembers members_;
};

std::vector<std::size_t> Offsets(const StructureLayout &layout) {
  std::vector<std::size_t> offsets;
  for (const StructureField &f : layout.fields) offsets.push_back(f.offset);
  return offsets;
}

TEST_F(StructureLayoutTest, FieldsLieWhereACCompilerPutsThem) {
  members_.enumerations.try_emplace("Fruit", "UInt8");
  members_.enumerations.try_emplace("Wide", "");  // Integer
  Add("Point", {"X As Int32", "Y As Int32"});
  struct Case {
    const char *what;
    std::vector<std::string> fields;
    std::vector<std::size_t> offsets;
    std::size_t size;
    std::size_t alignment;
  };
  const Case cases[] = {
      // what                       fields                                   offsets   size align
      {"padding before a wider field, and at the end",
       {"a As UInt8", "b As Int32", "c As Int16"},
       {0, 4, 8},
       12,
       4},
      {"a fixed string is bytes, aligned to 1",
       {"a As UInt8", "s As String * 5", "b As Int16"},
       {0, 1, 6},
       8,
       2},
      {"272 bytes, as the plug-in's C struct",
       {"n As String * 256", "i As Int64", "c As Int32", "f As Boolean"},
       {0, 256, 264, 268},
       272,
       8},
      {"an array field holds its upper bound plus one",
       {"v(2) As Int16", "d As Double"},
       {0, 8},
       16,
       8},
      {"an enumeration has the width of its type", {"f As Fruit", "w As Wide"}, {0, 8}, 16, 8},
      {"a structure field keeps its own alignment",
       {"k As UInt8", "p As Point", "q As UInt8"},
       {0, 4, 12},
       16,
       4},
      {"every value type: Color 4, Currency 8, pointers 8, Single 4",
       {"c As Color", "m As Currency", "p As Ptr", "s As Single", "z As CString"},
       {0, 8, 16, 24, 32},
       40,
       8},
  };
  for (const Case &c : cases) {
    Add(c.what, c.fields);
    const auto layout = Laid(c.what);
    ASSERT_NE(layout, nullptr) << c.what;
    EXPECT_EQ(Offsets(*layout), c.offsets) << c.what;
    EXPECT_EQ(layout->size, c.size) << c.what;
    EXPECT_EQ(layout->alignment, c.alignment) << c.what;
  }
}

TEST_F(StructureLayoutTest, AStructureThatCannotBeLaidOutSaysWhy) {
  Add("Loop", {"Next As Loop"});
  const std::pair<std::vector<std::string>, const char *> cases[] = {
      {{"Name As String"}, "String needs its size in a structure (String * N)"},
      {{"Name As String * 0"}, "String * N needs N from 1"},
      {{"Owner As SomeClass"}, "SomeClass is no value type, structure or enumeration"},
      {{"Thing As Variant"}, "Variant is no value type, structure or enumeration"},
      {{"Count Int32"}, "no \"As\" type"},
      {{""}, "no field name"},
      {{"v(x) As Int16"}, "a field array needs a plain upper bound"},
      {{"Inner As Loop"}, "structure Loop contains itself"},
      {{}, "has no fields"},
  };
  for (const auto &[fields, why] : cases) {
    Add("S", fields);
    const auto layout = LayOutStructure(members_, "S");
    ASSERT_FALSE(layout) << why;
    EXPECT_NE(layout.Error().find(why), std::string::npos) << layout.Error();
    members_.structures.erase("S");
  }
}

// Each register a structure passed by value takes: I integer, S single,
// D double; P a pointer to a copy; - refused.
std::string Passing(const StructureLayout &layout, CallConvention convention) {
  const Result<StructurePassing> passing = PassByValue(layout, convention);
  if (!passing) return "-";
  if (passing->byPointer) return "P";
  std::string classes;
  for (const StructurePassing::Piece &p : passing->registers) {
    classes += p.passedIn == RegisterClass::Integer  ? 'I'
               : p.passedIn == RegisterClass::Single ? 'S'
                                                     : 'D';
  }
  return classes;
}

std::string Returning(const StructureLayout &layout, CallConvention convention) {
  const Result<StructureReturn> how = ReturnByValue(layout, convention);
  if (!how) return "-";
  if (how->hidden) return "P";
  return how->passedIn == RegisterClass::Integer  ? "I"
         : how->passedIn == RegisterClass::Single ? "S"
                                                  : "D";
}

TEST_F(StructureLayoutTest, ByValueAsEachConventionHandsItOver) {
  struct Case {
    std::vector<std::string> fields;
    const char *systemV;  // passed, then returned
    const char *win64;
    const char *aapcs64;
  };
  // clang-format off
  const Case cases[] = {
      // fields                                     System V     Windows x64  arm64
      {{"x As Int32", "y As Int32"},                "I I",       "I I",       "I I"},
      {{"a As Single", "b As Single"},              "D D",       "I I",       "SS -"},
      {{"d As Double"},                             "D D",       "I I",       "D D"},
      {{"s As Int64", "d As Double"},               "ID -",      "P P",       "II -"},
      {{"d As Double", "e As Double"},              "DD -",      "P P",       "DD -"},
      {{"a As Single", "b As Single", "c As Single"}, "DD -",    "P P",       "SSS -"},
      {{"a As UInt8", "b As UInt8", "c As UInt8"},  "I I",       "P P",       "I I"},
      {{"f As Single", "i As Int32"},               "I I",       "I I",       "I I"},
      {{"n As String * 256", "i As Int64"},         "- P",       "P P",       "P -"},
      {{"a As Double", "b As Double", "c As Double", "d As Double", "e As Double"},
                                                    "- P",       "P P",       "P -"},
  };
  // clang-format on
  for (const Case &c : cases) {
    Add("S", c.fields);
    const auto layout = Laid("S");
    ASSERT_NE(layout, nullptr);
    const auto both = [&](CallConvention convention) {
      return Passing(*layout, convention) + " " + Returning(*layout, convention);
    };
    EXPECT_EQ(both(CallConvention::SystemV), c.systemV) << c.fields.front();
    EXPECT_EQ(both(CallConvention::Win64), c.win64) << c.fields.front();
    EXPECT_EQ(both(CallConvention::Aapcs64), c.aapcs64) << c.fields.front();
    members_.structures.erase("S");
  }
}

TEST_F(StructureLayoutTest, RegistersCarryTheirOwnBytes) {
  Add("S", {"a As Int32", "b As Single", "c As Double"});
  const auto layout = Laid("S");
  ASSERT_NE(layout, nullptr);
  const Result<StructurePassing> passing = PassByValue(*layout, CallConvention::SystemV);
  ASSERT_TRUE(passing);
  ASSERT_EQ(passing->registers.size(), 2U);
  EXPECT_EQ(passing->registers[0].offset, 0U);
  EXPECT_EQ(passing->registers[0].size, 8U);
  EXPECT_EQ(passing->registers[1].offset, 8U);
  EXPECT_EQ(passing->registers[1].size, 8U);
}

TEST_F(StructureLayoutTest, AValueShowsFieldByField) {
  members_.enumerations.try_emplace("Fruit", "UInt8");
  Add("Inner", {"On As Boolean"});
  Add("S", {"Title As String * 4", "Values(1) As Int16", "In As Inner", "R As Single"});
  const auto layout = Laid("S");
  ASSERT_NE(layout, nullptr);
  std::vector<unsigned char> bytes(layout->size, 0);
  bytes[0] = 9;  // more than the field holds: cut at its 3 bytes
  bytes[1] = 'a';
  bytes[2] = '"';
  bytes[3] = 'c';
  bytes[4] = 0xFE;  // Values(0) = -2
  bytes[5] = 0xFF;
  bytes[8] = 1;
  const float r = 0.5F;
  std::memcpy(bytes.data() + 12, &r, sizeof r);
  EXPECT_EQ(DescribeStructure(*layout, bytes),
            "S(Title = \"a\\\"c\", Values = [-2, 0], In = Inner(On = True), R = 0.5)");
}

}  // namespace
}  // namespace zrk::host
