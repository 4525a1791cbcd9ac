// Variants through the host entries, as a plug-in reaches them: made by
// each XToVariant entry, read and assigned by property name.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "host/lib/emulator.h"
#include "host/lib/entries/value_descriptions.h"

namespace zrk::host {
namespace {

template <typename Function>
Function Entry(const char *name) {
  return reinterpret_cast<Function>(HostResolver()(name));
}

using GetString = long (*)(void *, const char *, void **);
using GetInteger = unsigned char (*)(void *, const char *, std::int64_t *);
using GetDouble = long (*)(void *, const char *, double *);
using GetBoolean = unsigned char (*)(void *, const char *, unsigned char *);
using GetObject = long (*)(void *, const char *, void **);
using SetString = unsigned char (*)(void *, const char *, void *);
using SetInteger = unsigned char (*)(void *, const char *, std::int64_t);

class VariantEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
};

TEST_F(VariantEntriesTest, EachConversionMakesAVariantOfItsKind) {
  void *text = NewString("t\xC3\xA9xt", encoding::kUTF8);
  const unsigned char pstring[] = {3, 'a', 'b', 'c', 'x'};
  struct Case {
    const char *entry;
    std::function<void *()> make;
    const char *shown;  // after the handle's id
  };
  const Case cases[] = {
      {"Int32ToVariant",
       [] { return Entry<void *(*)(std::int64_t)>("Int32ToVariant")(0x1FFFFFFFF); },
       "Variant Int32 -1"},  // the low 32 bits of the register
      {"Int64ToVariant", [] { return Entry<void *(*)(std::int64_t)>("Int64ToVariant")(-5); },
       "Variant Int64 -5"},
      {"UInt32ToVariant",
       [] { return Entry<void *(*)(std::uint32_t)>("UInt32ToVariant")(4294967295U); },
       "Variant UInt32 4294967295"},
      {"UInt64ToVariant",
       [] { return Entry<void *(*)(std::uint64_t)>("UInt64ToVariant")(~std::uint64_t{0}); },
       "Variant UInt64 18446744073709551615"},
      {"CurrencyToVariant",
       [] { return Entry<void *(*)(std::int64_t)>("CurrencyToVariant")(-15000); },
       "Variant Currency -1.5"},
      {"SingleToVariant", [] { return Entry<void *(*)(float)>("SingleToVariant")(0.1F); },
       "Variant Single 0.1"},
      {"ColorToVariant", [] { return Entry<void *(*)(std::uint32_t)>("ColorToVariant")(0xFF8000); },
       "Variant Color &cFF8000"},
      {"OSTypeToVariant",
       [] { return Entry<void *(*)(std::uint32_t)>("OSTypeToVariant")(0x54455854); },
       "Variant OSType 0x54455854"},
      {"PluginNewVariantText",
       [text] { return Entry<void *(*)(void *)>("PluginNewVariantText")(text); },
       "Variant Text \"t\\xC3\\xA9xt\" encoding 0x08000100"},
      {"CStringToVariant",
       [] { return Entry<void *(*)(const char *)>("CStringToVariant")("bytes"); },
       "Variant CString \"bytes\""},
      {"CStringToVariant of null",
       [] { return Entry<void *(*)(const char *)>("CStringToVariant")(nullptr); },
       "Variant CString \"\""},
      {"WStringToVariant",
       [] { return Entry<void *(*)(const wchar_t *)>("WStringToVariant")(L"w\u00E9"); },
       "Variant WString \"w\\xC3\\xA9\" encoding 0x08000100"},
      {"PStringToVariant",
       [&pstring] { return Entry<void *(*)(const unsigned char *)>("PStringToVariant")(pstring); },
       "Variant PString \"abc\""},  // its length byte, not its end
      {"PtrToVariant", [text] { return Entry<void *(*)(void *)>("PtrToVariant")(text); },
       "Variant Ptr #1 \"t\\xC3\\xA9xt\" encoding 0x08000100"},
      {"PtrToVariant of null", [] { return Entry<void *(*)(void *)>("PtrToVariant")(nullptr); },
       "Variant Ptr Nil"},
      {"CFStringRefToVariant",
       [] { return Entry<void *(*)(const void *)>("CFStringRefToVariant")(nullptr); },
       "Variant CFStringRef Nil"},
  };
  for (const Case &c : cases) {
    void *variant = c.make();
    const std::string shown = DescribeHandle(variant);
    EXPECT_EQ(shown.substr(shown.find(' ') + 1), c.shown) << c.entry;
    ReleaseHandle(variant);
  }
  ReleaseHandle(text);
  EXPECT_TRUE(HandlesBalanced());
}

TEST_F(VariantEntriesTest, PropertiesAreReadByNameInTheEntryOfTheirType) {
  void *variant = Entry<void *(*)(double)>("DoubleToVariant")(2.75);
  std::int64_t integer = 0;
  double real = 0;
  unsigned char flag = 9;
  void *string = nullptr;
  void *object = &real;

  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(variant, "IntegerValue", &integer), 1);
  EXPECT_EQ(integer, 2);
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(variant, "type", &integer), 1);
  EXPECT_EQ(integer, 5);
  EXPECT_EQ(Entry<GetDouble>("REALGetPropValueDouble")(variant, "DoubleValue", &real), 1);
  EXPECT_EQ(real, 2.75);
  EXPECT_EQ(Entry<GetBoolean>("REALGetPropValueBool")(variant, "IsNull", &flag), 1);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(Entry<GetObject>("REALGetPropValueObject")(variant, "ObjectValue", &object), 1);
  EXPECT_EQ(object, nullptr);
  // A String read is the plug-in's own string.
  ASSERT_EQ(Entry<GetString>("REALGetPropValueString")(variant, "StringValue", &string), 1);
  EXPECT_EQ(DescribeHandle(string), "#2 \"2.75\" encoding 0x08000100");
  Entry<void (*)(void *)>("REALUnlockString")(string);

  // A name the Variant lacks, or one of another type: 0, the out value untouched.
  integer = -1;
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(variant, "StringValue", &integer), 0);
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(variant, "Value", &integer), 0);
  EXPECT_EQ(Entry<GetDouble>("REALGetPropValueDouble")(variant, "IntegerValue", &real), 0);
  EXPECT_EQ(integer, -1);

  ReleaseHandle(variant);
  EXPECT_TRUE(HandlesBalanced());
}

TEST_F(VariantEntriesTest, AssigningByNameChangesWhatTheVariantHolds) {
  void *variant = Entry<void *(*)(std::int64_t)>("IntegerToVariant")(1);
  void *text = NewString("seven", encoding::kUTF8);
  EXPECT_EQ(Entry<SetString>("REALSetPropValueString")(variant, "StringValue", text), 1);
  ReleaseHandle(text);  // the Variant keeps a copy
  EXPECT_EQ(DescribeHandle(variant), "#1 Variant String \"seven\" encoding 0x08000100");
  EXPECT_EQ(Entry<SetInteger>("REALSetPropValueInteger")(variant, "CurrencyValue", 25000), 1);
  EXPECT_EQ(DescribeHandle(variant), "#1 Variant Currency 2.5");
  // Read-only, or of another type: refused, the value kept.
  EXPECT_EQ(Entry<SetInteger>("REALSetPropValueInteger")(variant, "Type", 8), 0);
  EXPECT_EQ(Entry<SetInteger>("REALSetPropValueInteger")(variant, "StringValue", 8), 0);
  EXPECT_EQ(DescribeHandle(variant), "#1 Variant Currency 2.5");
  ReleaseHandle(variant);
  EXPECT_TRUE(HandlesBalanced());
}

// A Variant given back is no longer read, as any dead object.
TEST_F(VariantEntriesTest, AReleasedVariantIsAFault) {
  void *variant = Entry<void *(*)(std::int64_t)>("IntegerToVariant")(1);
  ReleaseHandle(variant);
  std::int64_t integer = 0;
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(variant, "IntegerValue", &integer), 0);
  EXPECT_EQ(Faults(),
            (std::vector<std::string>{"REALGetPropValueInteger on #1, not a live object"}));
}

}  // namespace
}  // namespace zrk::host
