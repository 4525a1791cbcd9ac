// Framework functions through REALLoadGlobalMethod, as a plug-in loads
// and calls them: found by prototype in any spelling, working on the
// host's strings, each result a string the plug-in owns.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/lib/emulator.h"
#include "host/lib/entries/value_descriptions.h"

namespace zrk::host {
namespace {

void *Load(const char *prototype) {
  using LoadGlobal = void *(*)(const char *, const char *);
  return reinterpret_cast<LoadGlobal>(HostResolver()("REALLoadGlobalMethod"))(nullptr, prototype);
}

template <typename Function>
Function Loaded(const char *prototype) {
  return reinterpret_cast<Function>(Load(prototype));
}

class FrameworkEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
};

TEST_F(FrameworkEntriesTest, PrototypesMatchInAnyCaseSpacingAndParameterNames) {
  struct Case {
    const char *prototype;
    bool found;
  };
  const Case cases[] = {
      {"Len(s As String) As Integer", true},
      {"len( TEXT as string )as INTEGER", true},
      {"Mid(s As String, start As Integer) As String", true},
      {"mid(source as string, i as integer, n as integer) as string", true},
      {"Mid(s As String, start As Int64, n As Int64) As String", true},  // Integer is Int64
      {"InStr(start As Integer, s As String, find As String) As Integer", true},
      {"InStr(s As String, find As String) As Integer", true},
      {"ReplaceAll(s As String, a As String, b As String) As String", true},
      {"CountFields(s As String, d As String) As Integer", true},
      {"NthField(s As String, d As String, n As Integer) As String", true},
      {"Str(d As Double) As String", true},
      {"Str(i As Integer) As String", true},
      {"Format(d As Double, f As String) As String", true},
      {"VarType(v As Variant) As Integer", true},
      {"Mid(s As String, start As Int32) As String", false},  // another width
      {"Mid(s As String) As String", false},
      {"Left(s As String, n As Integer)", false},  // no result
      {"Uppercase(s As Text) As Text", false},
      {"Str(d As Double) As Text", false},
      {"VarType(v As Object) As Integer", false},
      {"Titlecase(s As String) As String", false},
  };
  for (const Case &c : cases) EXPECT_EQ(Load(c.prototype) != nullptr, c.found) << c.prototype;
}

// A prototype the host lacks is named once, however often it is asked.
TEST_F(FrameworkEntriesTest, AMissingFunctionIsNamedOnce) {
  EXPECT_EQ(Load("Beep()"), nullptr);
  EXPECT_EQ(Load("Beep()"), nullptr);
  EXPECT_EQ(Load("Titlecase(s As String) As String"), nullptr);
  const std::vector<HostNote> notes = HostNotes();
  ASSERT_EQ(notes.size(), 2U);
  EXPECT_EQ(notes[0].text,
            "REALLoadGlobalMethod(null, \"Beep()\"): a framework function this host does not have");
  EXPECT_EQ(CallLog().size(), 3U);  // each ask is in the call log
}

// Results follow the text they came from: characters of UTF-8 and of
// text the host converts, bytes of text of no known encoding.
TEST_F(FrameworkEntriesTest, StringFunctionsWorkOnCharactersOfTheHostsStrings) {
  using Len = std::int64_t (*)(void *);
  using Mid = void *(*)(void *, std::int64_t, std::int64_t);
  const auto len = Loaded<Len>("Len(s As String) As Integer");
  const auto mid = Loaded<Mid>("Mid(s As String, start As Integer, n As Integer) As String");
  ASSERT_NE(len, nullptr);
  ASSERT_NE(mid, nullptr);

  void *utf8 = NewString("h\xC3\xA9llo", encoding::kUTF8);
  void *latin1 = NewString("h\xE9llo", encoding::kISOLatin1);
  void *bytes = NewString("h\xC3\xA9llo", std::nullopt);
  EXPECT_EQ(len(utf8), 5);
  EXPECT_EQ(len(latin1), 5);
  EXPECT_EQ(len(bytes), 6);
  EXPECT_EQ(len(nullptr), 0);

  void *a = mid(utf8, 2, 2);
  void *b = mid(latin1, 2, 2);
  void *c = mid(bytes, 2, 2);
  EXPECT_EQ(DescribeHandle(a), "#4 \"\\xC3\\xA9l\" encoding 0x08000100");
  EXPECT_EQ(DescribeHandle(b), "#5 \"\\xC3\\xA9l\" encoding 0x08000100");
  EXPECT_EQ(DescribeHandle(c), "#6 \"\\xC3\\xA9\"");
  EXPECT_EQ(CallLog().back(), "Mid(#3, 2, 2) -> #6");
  for (void *s : {utf8, latin1, bytes, a, b, c}) ReleaseHandle(s);
  EXPECT_TRUE(HandlesBalanced());
}

TEST_F(FrameworkEntriesTest, VarTypeNamesWhatAVariantParameterHolds) {
  using VarType = std::int64_t (*)(void *);
  const auto varType = Loaded<VarType>("VarType(v As Variant) As Integer");
  ASSERT_NE(varType, nullptr);
  void *integer = reinterpret_cast<void *(*)(std::int64_t)>(HostResolver()("IntegerToVariant"))(4);
  void *text = reinterpret_cast<void *(*)(void *)>(HostResolver()("StringToVariant"))(nullptr);
  void *object = NewObject("RuntimeException");
  using MakeArray = void *(*)(std::int32_t, std::int64_t);
  void *array = reinterpret_cast<MakeArray>(
      HostResolver()("RuntimeArrayCreateSingleDimBoundedArray"))(kObjectArrayKind, -1);
  EXPECT_EQ(varType(nullptr), 0);
  EXPECT_EQ(varType(array), 4096 | 9);
  EXPECT_EQ(varType(integer), 3);
  EXPECT_EQ(varType(text), 8);
  EXPECT_EQ(varType(object), 9);  // an object passed as a Variant is itself
  for (void *h : {integer, text, object, array}) ReleaseHandle(h);
  EXPECT_TRUE(HandlesBalanced());
}

}  // namespace
}  // namespace zrk::host
