// The entries the emulator answers with a neutral value: every name the
// SDK's glue can ask for is answered, each neutral function is called
// through its shape (UBSan's function check, in the asan tree, holds the
// table to it), names itself once a run and clears only what it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

#include "host/lib/emulator.h"
#include "host/lib/entries/neutral_entry_list.h"

namespace zrk::host {
namespace {

using namespace entry_shape;

class NeutralEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
};

std::vector<std::string> GlueEntryNames() {
  std::ifstream file(ZRK_GLUE_ENTRY_NAMES);
  std::vector<std::string> names;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    names.push_back(line.substr(0, line.find('\t')));
  }
  return names;
}

std::vector<std::string> QuestionNotes() {
  std::vector<std::string> notes;
  for (const HostNote &note : HostNotes()) {
    if (note.mark == '?') notes.push_back(note.text);
  }
  return notes;
}

TEST_F(NeutralEntriesTest, EveryNameTheGlueAsksForIsAnswered) {
  const std::vector<std::string> names = GlueEntryNames();
  ASSERT_FALSE(names.empty()) << ZRK_GLUE_ENTRY_NAMES;
  for (const std::string &name : names) {
    EXPECT_TRUE(IsHostEntryName(name)) << name;
    EXPECT_NE(HostResolver()(name.c_str()), nullptr) << name;
  }
  // And the neutral list invents no name of its own.
  for (const char *name : kNeutralEntryNames) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

// Calls the function behind `name` as the plug-in would, through the
// row's shape, with every argument zero.
template <typename Shape>
struct ZeroCall;
template <typename R, typename... Args>
struct ZeroCall<R(Args...)> {
  static bool GivesZero(const char *name) {
    auto *entry = reinterpret_cast<R (*)(Args...)>(HostResolver()(name));
    if constexpr (std::is_void_v<R>) {
      entry(Args()...);
      return true;
    } else if constexpr (std::is_same_v<R, unsigned char *>) {
      const unsigned char *pascal = entry(Args()...);
      return pascal != nullptr && pascal[0] == 0;
    } else {
      return entry(Args()...) == R();
    }
  }
};

TEST_F(NeutralEntriesTest, EachAnswersZeroThroughItsShapeAndNamesItselfOnce) {
#define ZRK_CALL_NEUTRAL(name, ...)                              \
  EXPECT_TRUE(ZeroCall<__VA_ARGS__>::GivesZero(#name)) << #name; \
  EXPECT_TRUE(ZeroCall<__VA_ARGS__>::GivesZero(#name)) << #name << ", again";
  ZRK_NEUTRAL_ENTRY_LIST(ZRK_CALL_NEUTRAL)
#undef ZRK_CALL_NEUTRAL
  std::vector<std::string> expected;
  for (const char *name : kNeutralEntryNames)
    expected.push_back(std::string("not emulated: ") + name);
  EXPECT_EQ(QuestionNotes(), expected);
  EXPECT_TRUE(HandlesBalanced());
}

TEST_F(NeutralEntriesTest, NamedAtTheFirstCallOfEachRun) {
  using IsDarkMode = Boolean (*)();
  auto *dark = reinterpret_cast<IsDarkMode>(HostResolver()("IsDarkMode"));
  EXPECT_TRUE(QuestionNotes().empty()) << "named when asked for, not when called";
  dark();
  dark();
  EXPECT_EQ(QuestionNotes(), std::vector<std::string>{"not emulated: IsDarkMode"});
  Reset();
  dark();
  EXPECT_EQ(QuestionNotes(), std::vector<std::string>{"not emulated: IsDarkMode"});
}

TEST_F(NeutralEntriesTest, ClearsOutParametersOfKnownSizeOnly) {
  unsigned char pascal[4] = {3, 'a', 'b', 'c'};
  reinterpret_cast<void (*)(Handle, Boolean, unsigned char *)>(
      HostResolver()("REALGetStringSystemStr"))(nullptr, 0, pascal);
  EXPECT_EQ(pascal[0], 0) << "an empty Pascal string";
  EXPECT_EQ(pascal[1], 'a');

  // What the plug-in hands in stays as it was: a rectangle to draw in,
  // a structure's bytes, a record.
  const Rect drawn{5, 6, 7, 8};
  reinterpret_cast<void (*)(Handle, const Rect *, int)>(HostResolver()("drawPicturePrimitive"))(
      nullptr, &drawn, 0);
  EXPECT_EQ(drawn.top, 5);
  unsigned char structure[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(reinterpret_cast<Boolean (*)(Handle, void *, std::size_t)>(
                HostResolver()("PluginStructureFromVariant"))(nullptr, structure, sizeof structure),
            0);
  EXPECT_EQ(structure[7], 8);
}

TEST_F(NeutralEntriesTest, AScenarioWithholdsANeutralEntryAsAnyOther) {
  Scenario scenario;
  scenario.missing = {"IsDarkMode"};
  Reset(scenario);
  EXPECT_EQ(HostResolver()("IsDarkMode"), nullptr);
  EXPECT_NE(HostResolver()("REALInDebugMode"), nullptr);
  const auto queries = ResolverQueries();
  ASSERT_EQ(queries.size(), 2U);
  EXPECT_FALSE(queries[0].answered);
  // Withheld, not unknown: no note that the host lacks it.
  EXPECT_TRUE(QuestionNotes().empty());
}

}  // namespace
}  // namespace zrk::host
