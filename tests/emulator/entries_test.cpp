// The emulator's resolver and host entries, called as a plug-in calls
// them: through the addresses the resolver hands out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/lib/emulator.h"
#include "host/lib/entries/host_entry_list.h"

namespace zrk::host {
namespace {

template <typename Function>
Function Entry(const char *name) {
  return reinterpret_cast<Function>(HostResolver()(name));
}

using BuildString = void *(*)(const char *, std::int32_t);
using BuildWithEncoding = void *(*)(const char *, std::int32_t, std::uint32_t);
using ConvertString = void *(*)(void *, std::uint32_t);
using SetEncoding = void (*)(void *, std::uint32_t);
using Unlock = void (*)(void *);
using NewInstance = void *(*)(const char *);
using SetString = unsigned char (*)(void *, const char *, void *);
using SetInteger = unsigned char (*)(void *, const char *, std::int64_t);

class EntriesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
};

TEST_F(EntriesTest, ResolverAnswersEveryHostEntryAndRecordsEachQuestion) {
  for (const char *name : kHostEntryNames) EXPECT_NE(HostResolver()(name), nullptr) << name;
  EXPECT_EQ(HostResolver()("REALGetRBVersionX"), nullptr);
  EXPECT_EQ(HostResolver()(""), nullptr);

  const auto queries = ResolverQueries();
  ASSERT_EQ(queries.size(), std::size(kHostEntryNames) + 2);
  EXPECT_EQ(queries.front().name, "REALGetRBVersion");
  EXPECT_TRUE(queries.front().answered);
  EXPECT_EQ(queries[std::size(kHostEntryNames)].name, "REALGetRBVersionX");
  EXPECT_FALSE(queries.back().answered);
}

TEST_F(EntriesTest, ScenarioWithholdsEntriesAndTheVersion) {
  Scenario scenario;
  scenario.missing = {"REALinRuntime", "PluginNewInstance"};
  scenario.hostVersion.reset();
  Reset(scenario);
  EXPECT_EQ(HostResolver()("REALinRuntime"), nullptr);
  EXPECT_EQ(HostResolver()("PluginNewInstance"), nullptr);
  EXPECT_EQ(HostResolver()("REALGetRBVersion"), nullptr);
  EXPECT_NE(HostResolver()("REALBuildString"), nullptr);
  // Asked again: answered the same, and recorded again.
  EXPECT_EQ(HostResolver()("REALinRuntime"), nullptr);
  EXPECT_EQ(ResolverQueries().size(), 5U);
}

TEST_F(EntriesTest, VersionAndBooleanAnswersComeFromTheScenario) {
  Scenario scenario;
  scenario.hostVersion = 2010.029;
  scenario.inRuntimeAnswer = 2;
  Reset(scenario);
  EXPECT_EQ(Entry<double (*)()>("REALGetRBVersion")(), 2010.029);
  EXPECT_EQ(Entry<unsigned char (*)()>("REALinRuntime")(), 2);
  Entry<void (*)(std::int32_t)>("RegisterPluginVersion")(11);
  EXPECT_EQ(AnnouncedSdkVersions(), std::vector<std::int32_t>{11});
  EXPECT_EQ(CallLog(),
            (std::vector<std::string>{"REALGetRBVersion() -> 2010.029", "REALinRuntime() -> 2",
                                      "RegisterPluginVersion(11)"}));
}

TEST_F(EntriesTest, StringsCarryBytesAndEncodingAndAreCountedUntilReleased) {
  const char bytes[] = {'a', '\0', 'b'};
  void *plain = Entry<BuildString>("REALBuildString")(bytes, 3);
  void *tagged = Entry<BuildWithEncoding>("REALBuildStringWithEncoding")("abc", 3, encoding::kUTF8);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(tagged, nullptr);
  EXPECT_EQ(FindHandle(plain)->string, (StringValue{std::string(bytes, 3), std::nullopt}));
  EXPECT_EQ(FindHandle(tagged)->string, (StringValue{"abc", encoding::kUTF8}));
  Entry<SetEncoding>("REALSetStringEncoding")(plain, encoding::kASCII);
  EXPECT_EQ(FindHandle(plain)->string.encoding, encoding::kASCII);

  EXPECT_EQ(LiveHandleCount(), 2U);
  EXPECT_FALSE(HandlesBalanced());
  Entry<Unlock>("REALUnlockString")(plain);
  Entry<Unlock>("REALUnlockString")(tagged);
  EXPECT_EQ(FindHandle(plain)->references, 0);
  EXPECT_TRUE(HandlesBalanced());
}

TEST_F(EntriesTest, MisuseIsRecordedAsAFaultNotACrash) {
  struct Case {
    const char *what;
    void (*misuse)();
    const char *fault;
  };
  const Case cases[] = {
      {"double release",
       [] {
         void *s = Entry<BuildString>("REALBuildString")("x", 1);
         Entry<Unlock>("REALUnlockString")(s);
         Entry<Unlock>("REALUnlockString")(s);
       },
       "REALUnlockString of #1, already released"},
      {"string released as object",
       [] { Entry<Unlock>("REALUnlockObject")(Entry<BuildString>("REALBuildString")("x", 1)); },
       "REALUnlockObject of #1, a string"},
      {"unknown value",
       [] {
         int notAHandle = 0;
         Entry<Unlock>("REALUnlockString")(&notAHandle);
       },
       "REALUnlockString of a value that is no handle"},
      {"null bytes with a length",
       [] { EXPECT_EQ(Entry<BuildString>("REALBuildString")(nullptr, 4), nullptr); },
       "REALBuildString with null bytes"},
  };
  for (const Case &c : cases) {
    Reset();
    c.misuse();
    ASSERT_EQ(Faults().size(), 1U) << c.what;
    EXPECT_EQ(Faults().front(), c.fault) << c.what;
  }
}

TEST_F(EntriesTest, OverlongStringGivesNilWithoutReadingABlock) {
  // Only the length is looked at: the bytes behind it are never read.
  const char one = 'x';
  EXPECT_EQ(
      Entry<BuildWithEncoding>("REALBuildStringWithEncoding")(&one, 2147483647, encoding::kUTF8),
      nullptr);
  EXPECT_EQ(CallLog().back(), "REALBuildStringWithEncoding(2147483647 bytes, 0x08000100) -> nil");
  EXPECT_TRUE(HandlesBalanced());
}

TEST_F(EntriesTest, ConvertStringMakesANewStringAndLeavesTheOldOneToTheCaller) {
  const char16_t units[] = {u'h', 0xD83D, 0xDE00};
  void *utf16 = Entry<BuildWithEncoding>("REALBuildStringWithEncoding")(
      reinterpret_cast<const char *>(units), sizeof units, encoding::kUTF16);
  void *utf8 = Entry<ConvertString>("REALConvertString")(utf16, encoding::kUTF8);
  ASSERT_NE(utf8, nullptr);
  EXPECT_EQ(FindHandle(utf8)->string, (StringValue{"h\xF0\x9F\x98\x80", encoding::kUTF8}));
  EXPECT_EQ(FindHandle(utf16)->references, 1);
  EXPECT_EQ(Entry<ConvertString>("REALConvertString")(nullptr, encoding::kUTF8), nullptr);
  Entry<Unlock>("REALUnlockString")(utf8);
  Entry<Unlock>("REALUnlockString")(utf16);
  EXPECT_TRUE(HandlesBalanced());
}

TEST_F(EntriesTest, RaisedExceptionCarriesClassMessageAndErrorNumber) {
  void *message =
      Entry<BuildWithEncoding>("REALBuildStringWithEncoding")("boom", 4, encoding::kUTF8);
  void *exception = Entry<NewInstance>("PluginNewInstance")("PlatformNotSupportedException");
  ASSERT_NE(exception, nullptr);
  EXPECT_EQ(Entry<SetString>("REALSetPropValueString")(exception, "Message", message), 1);
  EXPECT_EQ(Entry<SetInteger>("REALSetPropValueInteger")(exception, "ErrorNumber", 0), 1);
  Entry<Unlock>("RuntimeRaiseException")(exception);
  Entry<Unlock>("REALUnlockObject")(exception);
  Entry<Unlock>("REALUnlockString")(message);

  const auto raised = TakePendingException();
  ASSERT_TRUE(raised.has_value());
  EXPECT_EQ(raised->className, "PlatformNotSupportedException");
  EXPECT_EQ(raised->Message(), (StringValue{"boom", encoding::kUTF8}));
  EXPECT_EQ(raised->ErrorNumber(), 0);
  EXPECT_FALSE(TakePendingException().has_value());
  EXPECT_TRUE(HandlesBalanced());
  EXPECT_EQ(CallLog(), (std::vector<std::string>{
                           "REALBuildStringWithEncoding(4 bytes, 0x08000100) -> #1",
                           "PluginNewInstance(\"PlatformNotSupportedException\") -> #2",
                           "REALSetPropValueString(#2, \"Message\", #1) -> 1",
                           "REALSetPropValueInteger(#2, \"ErrorNumber\", 0) -> 1",
                           "RuntimeRaiseException(#2)",
                           "REALUnlockObject(#2)",
                           "REALUnlockString(#1)",
                       }));
}

TEST_F(EntriesTest, NilMessageAndRefusedOrUnknownClasses) {
  Scenario scenario;
  scenario.refusedClasses = {"PlatformNotSupportedException"};
  Reset(scenario);
  EXPECT_EQ(Entry<NewInstance>("PluginNewInstance")("PlatformNotSupportedException"), nullptr);
  EXPECT_EQ(Entry<NewInstance>("PluginNewInstance")("NoSuchClass"), nullptr);
  EXPECT_EQ(Entry<NewInstance>("PluginNewInstance")(nullptr), nullptr);
  void *exception = Entry<NewInstance>("PluginNewInstance")("RuntimeException");
  ASSERT_NE(exception, nullptr);
  Entry<SetString>("REALSetPropValueString")(exception, "Message", nullptr);
  Entry<Unlock>("RuntimeRaiseException")(exception);
  Entry<Unlock>("REALUnlockObject")(exception);
  const auto raised = TakePendingException();
  ASSERT_TRUE(raised.has_value());
  EXPECT_TRUE(raised->MessageIsNil());
  EXPECT_FALSE(raised->ErrorNumber().has_value());
  EXPECT_TRUE(HandlesBalanced());
}

TEST_F(EntriesTest, SecondRaiseBeforeTheFirstIsTakenIsAFault) {
  void *first = Entry<NewInstance>("PluginNewInstance")("RuntimeException");
  void *second = Entry<NewInstance>("PluginNewInstance")("OutOfBoundsException");
  Entry<Unlock>("RuntimeRaiseException")(first);
  Entry<Unlock>("RuntimeRaiseException")(second);
  EXPECT_EQ(Faults(), std::vector<std::string>{"RuntimeRaiseException of #2 while #1 is pending"});
  EXPECT_EQ(TakePendingException()->className, "OutOfBoundsException");
  Entry<Unlock>("REALUnlockObject")(first);
  Entry<Unlock>("REALUnlockObject")(second);
  EXPECT_EQ(LiveHandleCount(), 0U);
}

TEST_F(EntriesTest, ArraysKeepKindAndBoundsAndAreReleasedAsObjects) {
  using CreateArray = void *(*)(std::int32_t, std::int64_t);
  void *array = Entry<CreateArray>("RuntimeArrayCreateSingleDimBoundedArray")(4, -1);
  ASSERT_NE(array, nullptr);
  const auto info = FindHandle(array);
  EXPECT_EQ(info->kind, HandleKind::Array);
  EXPECT_EQ(info->elementKind, 4);
  EXPECT_EQ(info->upperBound, -1);
  // The caller owns what the plug-in hands back; here the test.
  ReleaseHandle(array);
  EXPECT_TRUE(HandlesBalanced());
}

using entry_shape::StringData;
using GetStringData = unsigned char (*)(void *, std::uint32_t, StringData *);
using DisposeStringData = void (*)(StringData *);

TEST_F(EntriesTest, StringDataHoldsTheConvertedTextUntilDisposedOf) {
  void *text = NewString("h\xC3\xA9", encoding::kUTF8);
  StringData data{};
  ASSERT_EQ(Entry<GetStringData>("PluginGetStringData")(text, encoding::kUTF16, &data), 1);
  ASSERT_EQ(data.length, 4U);
  EXPECT_EQ(std::u16string(static_cast<const char16_t *>(data.data), 2), u"h\u00E9");
  EXPECT_EQ(data.encoding, encoding::kUTF16);
  EXPECT_EQ(LiveHandleCount(), 2U);

  Entry<DisposeStringData>("PluginDisposeStringData")(&data);
  EXPECT_EQ(data.data, nullptr);
  ReleaseHandle(text);
  EXPECT_TRUE(HandlesBalanced());
}

TEST_F(EntriesTest, StringDataThatCannotBeMadeHoldsNothing) {
  void *text = NewString("abc", encoding::kUTF8);
  StringData data{.data = &data, .length = 9, .encoding = 1, .private1 = &data, .private2 = 1};
  // An encoding the host cannot convert to.
  EXPECT_EQ(Entry<GetStringData>("PluginGetStringData")(text, 0x0000FFFE, &data), 0);
  EXPECT_EQ(data.data, nullptr);
  EXPECT_EQ(data.length, 0U);
  EXPECT_EQ(data.private1, nullptr);
  // Disposing of it is harmless.
  Entry<DisposeStringData>("PluginDisposeStringData")(&data);
  ReleaseHandle(text);
  EXPECT_TRUE(HandlesBalanced());
}

TEST_F(EntriesTest, StringDataMisuseIsAFault) {
  void *text = NewString("abc", encoding::kUTF8);
  EXPECT_EQ(Entry<GetStringData>("PluginGetStringData")(text, encoding::kUTF16, nullptr), 0);
  StringData data{};
  Entry<GetStringData>("PluginGetStringData")(text, encoding::kUTF16, &data);
  StringData copy = data;
  Entry<DisposeStringData>("PluginDisposeStringData")(&data);
  Entry<DisposeStringData>("PluginDisposeStringData")(&copy);
  Entry<DisposeStringData>("PluginDisposeStringData")(nullptr);
  EXPECT_EQ(Faults(), (std::vector<std::string>{
                          "PluginGetStringData into a null structure",
                          "PluginDisposeStringData of #2, already released",
                          "PluginDisposeStringData of a null structure",
                      }));
  ReleaseHandle(text);
}

TEST_F(EntriesTest, LockedStringsNeedAnUnlockEach) {
  void *text = NewString("abc", std::nullopt);
  Entry<Unlock>("REALLockString")(text);
  EXPECT_EQ(Entry<std::uint32_t (*)(void *)>("REALGetStringEncoding")(text), encoding::kUnknown);
  Entry<Unlock>("REALUnlockString")(text);
  EXPECT_EQ(LiveHandleCount(), 1U);
  Entry<Unlock>("REALUnlockString")(text);
  EXPECT_TRUE(HandlesBalanced());
}

TEST_F(EntriesTest, FrameworkFunctionsAreFoundByTypesNotByNamesOrSpacing) {
  using Load = void *(*)(const char *, const char *);
  const auto load = Entry<Load>("REALLoadGlobalMethod");
  struct Case {
    const char *prototype;
    bool found;
  };
  const Case cases[] = {
      {"LenB( s as string ) as integer", true},
      {"lenb(text As STRING) As Integer", true},
      {"MsgBox( s as String )", true},
      {"Ticks() As Integer", true},
      {"Microseconds() As Double", true},
      {"LenB(s As String) As Int32", false},  // another result type
      {"LenB(s As Text) As Integer", false},  // another parameter type
      {"LenB(s() As String) As Integer", false},
      {"LenB(s As String, t As String) As Integer", false},
      {"MsgBox(s As String) As Integer", false},
      {"LenB(", false},  // no declaration at all
  };
  for (const Case &c : cases) {
    EXPECT_EQ(load(nullptr, c.prototype) != nullptr, c.found) << c.prototype;
  }
  EXPECT_EQ(load(nullptr, nullptr), nullptr);

  using LenB = std::int64_t (*)(void *);
  const auto lenB = reinterpret_cast<LenB>(load(nullptr, "LenB(s As String) As Integer"));
  void *text = NewString("h\xC3\xA9", encoding::kUTF8);
  EXPECT_EQ(lenB(text), 3);
  EXPECT_EQ(lenB(nullptr), 0);
  ReleaseHandle(text);
  EXPECT_TRUE(HandlesBalanced());
}

// MsgBox shows its text as every transcript shows a text.
TEST_F(EntriesTest, MsgBoxShowsItsTextQuotedOnOneLine) {
  using Load = void *(*)(const char *, const char *);
  using MsgBox = void (*)(void *);
  const auto msgBox =
      reinterpret_cast<MsgBox>(Entry<Load>("REALLoadGlobalMethod")(nullptr, "MsgBox(s As String)"));
  ASSERT_NE(msgBox, nullptr);
  void *text = NewString("say \"hi\\\"\n\xC3\xA9", encoding::kUTF8);
  msgBox(text);
  msgBox(nullptr);
  ReleaseHandle(text);
  const std::vector<HostNote> notes = HostNotes();
  ASSERT_EQ(notes.size(), 2U);
  EXPECT_EQ(notes[0].mark, '>');
  EXPECT_EQ(notes[0].text, R"(MsgBox "say \"hi\\\"\x0A\xC3\xA9")");
  EXPECT_EQ(notes[1].text, R"(MsgBox "")");
}

TEST_F(EntriesTest, ArrayEntriesOnOtherHandlesAreFaults) {
  void *text = NewString("abc", std::nullopt);
  void *object = NewObject("RuntimeException");
  EXPECT_EQ(Entry<std::int64_t (*)(void *)>("RuntimeUBound")(text), -1);
  EXPECT_EQ(Entry<std::int64_t (*)(void *)>("RuntimeUBound")(object), -1);
  EXPECT_EQ(Faults(), (std::vector<std::string>{"RuntimeUBound on #1, not a live object",
                                                "RuntimeUBound on #2, not an array"}));
  ReleaseHandle(text);
  ReleaseHandle(object);
}

TEST_F(EntriesTest, AHostObjectAnswersItsOwnPropertiesByName) {
  using GetInteger = unsigned char (*)(void *, const char *, std::int64_t *);
  using GetString = long (*)(void *, const char *, void **);
  using GetDouble = long (*)(void *, const char *, double *);
  void *exception = Entry<NewInstance>("PluginNewInstance")("OutOfBoundsException");
  std::int64_t number = 5;
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(exception, "errornumber", &number), 1);
  EXPECT_EQ(number, 0) << "what a new exception holds";
  void *text = nullptr;
  EXPECT_EQ(Entry<GetString>("REALGetPropValueString")(exception, "Message", &text), 1);
  ASSERT_NE(text, nullptr) << "an empty string, the plug-in's own";
  Entry<Unlock>("REALUnlockString")(text);
  double real = 0;
  EXPECT_EQ(Entry<GetDouble>("REALGetPropValueDouble")(exception, "ErrorNumber", &real), 0);
  EXPECT_EQ(Entry<SetInteger>("REALSetPropValueInteger")(exception, "Other", 7), 0)
      << "a name the class lacks";
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(exception, "Other", &number), 0);

  // Kept under the table's spelling, so the raised exception has it.
  void *message = Entry<BuildString>("REALBuildString")("late", 4);
  EXPECT_EQ(Entry<SetString>("REALSetPropValueString")(exception, "MESSAGE", message), 1);
  EXPECT_EQ(Entry<SetInteger>("REALSetPropValueInteger")(exception, "errorNumber", 9), 1);
  Entry<Unlock>("REALUnlockString")(message);
  Entry<Unlock>("RuntimeRaiseException")(exception);
  const auto raised = TakePendingException();
  ASSERT_TRUE(raised.has_value());
  EXPECT_EQ(raised->Message(), (StringValue{"late", std::nullopt}));
  EXPECT_EQ(raised->ErrorNumber(), 9);

  // A control's read-only property refuses an assignment and keeps its value.
  void *control = NewObject("SegmentedControl");
  EXPECT_EQ(Entry<SetInteger>("REALSetPropValueInteger")(control, "MouseX", 3), 0);
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(control, "MouseX", &number), 1);
  EXPECT_EQ(number, 0);
  ReleaseHandle(control);
  Entry<Unlock>("REALUnlockObject")(exception);
  EXPECT_TRUE(Faults().empty());
  EXPECT_TRUE(HandlesBalanced());
}

TEST_F(EntriesTest, AnObjectOfAClassTheHostDoesNotKnowKeepsValuesByName) {
  using GetInteger = unsigned char (*)(void *, const char *, std::int64_t *);
  using GetBool = unsigned char (*)(void *, const char *, unsigned char *);
  using SetBool = unsigned char (*)(void *, const char *, unsigned char);
  void *other = NewObject("ElsewhereZRK");
  std::int64_t number = 0;
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(other, "Size", &number), 0);
  EXPECT_EQ(Entry<SetInteger>("REALSetPropValueInteger")(other, "Size", 300), 1);
  EXPECT_EQ(Entry<SetBool>("REALSetPropValueBoolean")(other, "Open", 1), 1);
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(other, "Size", &number), 1);
  EXPECT_EQ(number, 300);
  char narrow = 0;
  EXPECT_EQ(Entry<unsigned char (*)(void *, const char *, char *)>("REALGetPropValueInt8")(
                other, "Size", &narrow),
            1);
  EXPECT_EQ(narrow, 44) << "cut to the family's width";
  unsigned char flag = 0;
  EXPECT_EQ(Entry<GetBool>("REALGetPropValueBool")(other, "Open", &flag), 1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(Entry<GetBool>("REALGetPropValueBool")(other, "Size", &flag), 0)
      << "kept as an integer";
  ReleaseHandle(other);
  EXPECT_TRUE(Faults().empty());
}

TEST_F(EntriesTest, PropertiesByNameRecordTheirMisuse) {
  using GetInteger = unsigned char (*)(void *, const char *, std::int64_t *);
  void *exception = Entry<NewInstance>("PluginNewInstance")("RuntimeException");
  std::int64_t number = 0;
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(exception, nullptr, &number), 0);
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(exception, "ErrorNumber", nullptr), 1)
      << "the property exists";
  Entry<Unlock>("REALUnlockObject")(exception);
  EXPECT_EQ(Entry<GetInteger>("REALGetPropValueInteger")(exception, "ErrorNumber", &number), 0);
  EXPECT_EQ(Entry<SetInteger>("REALSetPropValueInteger")(exception, "ErrorNumber", 1), 0);
  EXPECT_EQ(Faults(), (std::vector<std::string>{
                          "REALGetPropValueInteger with a null property name",
                          "REALGetPropValueInteger into a null pointer",
                          "REALGetPropValueInteger on #1, not a live object",
                          "REALSetPropValueInteger on #1, not a live object",
                      }));
}

TEST_F(EntriesTest, ClassesAndEventsTheHostNeverReceivedAnswerNull) {
  using ObjectType = void *(*)(const char *);
  using Create = void *(*)(void *);
  using Isa = unsigned char (*)(void *, void *);
  using EventInstance = void *(*)(void *, std::int64_t);
  EXPECT_EQ(Entry<ObjectType>("pluginObjectType")("NoSuchZRK"), nullptr);
  EXPECT_EQ(Entry<ObjectType>("pluginObjectType")(nullptr), nullptr);
  EXPECT_EQ(Entry<NewInstance>("PluginNewInstance")("NoSuchZRK"), nullptr);
  EXPECT_EQ(Entry<Create>("CreateInstance")(nullptr), nullptr);
  int notAClass = 0;
  EXPECT_EQ(Entry<Create>("CreateInstance")(&notAClass), nullptr);
  using OfRecord = void *(*)(entry_shape::ClassRecord);
  EXPECT_EQ(Entry<OfRecord>("PluginNewInstanceOfClass")(
                reinterpret_cast<entry_shape::ClassRecord>(&notAClass)),
            nullptr);
  void *exception = Entry<NewInstance>("PluginNewInstance")("RuntimeException");
  EXPECT_EQ(Entry<Isa>("RuntimeObjectIsa")(exception, nullptr), 0);
  EXPECT_EQ(Entry<EventInstance>("GetEventInstance")(exception, 1), nullptr);
  Entry<Unlock>("REALUnlockObject")(exception);
  EXPECT_EQ(Faults(), (std::vector<std::string>{
                          "CreateInstance of a value that is no class reference",
                          "PluginNewInstanceOfClass of a record the host never received",
                      }));
  EXPECT_EQ(LiveHandleCount(), 0U);
}

TEST_F(EntriesTest, ResetForgetsHandlesAndRecords) {
  Entry<BuildString>("REALBuildString")("x", 1);
  Reset();
  EXPECT_EQ(AllHandles().size(), 0U);
  EXPECT_TRUE(ResolverQueries().empty());
  EXPECT_TRUE(CallLog().empty());
}

}  // namespace
}  // namespace zrk::host
