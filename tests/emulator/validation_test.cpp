// The parts of `plugin-host validate` that judge without running a case:
// a package's layout, a library's exports and glibc needs, the values
// drawn from a seed, the cases made from a start-up, and the JUnit report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/lib/reports/junit_xml.h"
#include "host/lib/scripts/script_values.h"
#include "host/lib/validation/argument_drawing.h"
#include "host/lib/validation/binary_checks.h"
#include "host/lib/validation/case_generation.h"
#include "host/lib/validation/package_checks.h"
#include "host/lib/validation/package_parts.h"
#include "host/lib/validation/part_libraries.h"
#include "host/lib/validation/plugin_model.h"
#include "host/lib/validation/startup_cases.h"
#include "package_targets.h"

namespace zrk::host {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes FileBytes(const char *path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Outcome(const Result<void> &result) {
  return result ? std::string("ok") : result.Error();
}

// ---- the package's layout ----

struct LayoutCase {
  const char *what;
  std::vector<std::string> entries;
  Result<void> (*check)(const std::vector<std::string> &);
  const char *expected;  // "ok", or a part of the failure
};

const char *const kLinux = "P/Build Resources/Linux x86-64/libP.so";
const char *const kWindows = "P/Build Resources/Windows x86-64/P.dll";

class PackageLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(PackageLayout, JudgesAsTheIdeReads) {
  const LayoutCase &c = GetParam();
  const std::string outcome = Outcome(c.check(c.entries));
  if (std::string(c.expected) == "ok") {
    EXPECT_EQ(outcome, "ok") << c.what;
  } else {
    EXPECT_NE(outcome.find(c.expected), std::string::npos) << c.what << ": " << outcome;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PackageLayout, testing::Values(
  //         what               entries                                                              check             expected
  LayoutCase{"known parts",     {kLinux, kWindows},                                                  CheckPartFolders, "ok"},
  LayoutCase{"case differs",    {"P/Build Resources/linux x86-64/libP.so"},                          CheckPartFolders, "must be spelt \"Linux x86-64\""},
  LayoutCase{"unknown part",    {"P/Build Resources/Amiga/libP.so"},                                 CheckPartFolders, "no host knows the part folder \"Amiga\""},
  LayoutCase{"WinUI twin",      {kWindows, "P/Build Resources/WinUI x86-64/P.dll"},                  CheckWinUiNames,  "ok"},
  LayoutCase{"WinUI renamed",   {kWindows, "P/Build Resources/WinUI x86-64/PW.dll"},                 CheckWinUiNames,  "\"WinUI x86-64/PW.dll\" has no namesake in \"Windows x86-64\""},
  LayoutCase{"no help",         {kLinux},                                                            CheckHelpFolder,  "ok"},
  LayoutCase{"help and pages",  {"P/IDE Resources/Help/index.html", "P/IDE Resources/Help/a.html"},  CheckHelpFolder,  "ok"},
  LayoutCase{"help no index",   {"P/IDE Resources/Help/a.html"},                                     CheckHelpFolder,  "no index.html"},
  LayoutCase{"help sub-folder", {"P/IDE Resources/Help/index.html", "P/IDE Resources/Help/i/a.png"}, CheckHelpFolder,  "sub-folder"},
  LayoutCase{"clean",           {kLinux, kWindows},                                                  CheckNoStrays,    "ok"},
  LayoutCase{"__MACOSX",        {kLinux, "__MACOSX/P/._libP.so"},                                    CheckNoStrays,    "__MACOSX"},
  LayoutCase{".DS_Store",       {kLinux, "P/Build Resources/.DS_Store"},                             CheckNoStrays,    ".DS_Store"}));
// clang-format on

// Each shipped target's part is one the validator knows, from the
// version the targets' table names ("2022r2" is 2022.02).
TEST(PackageLayout, KnowsEveryShippedPartFromItsVersion) {
  struct Shipped {
    const char *part;
    const char *xojo;
  };
#define ZRK_SHIPPED(part, library, zig, preset, xojo) Shipped{part, xojo},
  const Shipped shipped[] = {ZRK_PACKAGE_TARGETS(ZRK_SHIPPED)};
#undef ZRK_SHIPPED
  for (const Shipped &target : shipped) {
    const KnownPart *known = FindKnownPart(target.part);
    ASSERT_NE(known, nullptr) << target.part;
    const std::string xojo = target.xojo;
    const double since = xojo == "before 2020"
                             ? kBeforePartsVersion
                             : std::stod(xojo.substr(0, 4)) + std::stod(xojo.substr(5)) / 100;
    EXPECT_DOUBLE_EQ(known->since, since) << target.part;
  }
}

// The libraries whose bytes are judged: a part's ELF and PE files, not
// a Mac part's, nothing deeper or outside Build Resources.
TEST(PackageLayout, EachPartsLibraryIsFound) {
  const std::vector<PartLibrary> found = PartLibraries({
      kLinux,
      kWindows,
      "P/Build Resources/Mac arm64/libP.dylib",
      "P/Build Resources/Linux arm64/deeper/libP.so",
      "P/IDE Resources/Help/index.html",
      "P/Build Resources/Linux x86-64/notes.txt",
  });
  ASSERT_EQ(found.size(), 2U);
  EXPECT_EQ(found[0].part, "Linux x86-64");
  EXPECT_TRUE(found[0].elf);
  EXPECT_EQ(found[1].part, "Windows x86-64");
  EXPECT_FALSE(found[1].elf);
}

// ---- the library's bytes ----

#ifndef _WIN32
TEST(BinaryChecks, ReadTheBuiltPluginsExportsAndGlibcNeeds) {
  const Bytes registers = FileBytes(ZRK_PLUGIN_REGISTERS_CLASS);
#ifdef ZRK_SANITIZED_PLUGINS
  // The sanitizers' type information is exported too, and named.
  EXPECT_EQ(Outcome(CheckOnlyEntryExported(registers)).rfind("it exports \"_Z", 0), 0U);
#else
  EXPECT_EQ(Outcome(CheckOnlyEntryExported(registers)), "ok");
#endif
  const Result<std::vector<std::string>> versions = NeededVersions(registers);
  ASSERT_TRUE(versions) << versions.Error();
  EXPECT_NE(std::find(versions->begin(), versions->end(), "GLIBC_2.2.5"), versions->end());
  // Any real glibc need is newer than 2.0, and none is newer than 99.
  EXPECT_NE(Outcome(CheckGlibcVersions(registers, "2.0")).find("newer than glibc 2.0"),
            std::string::npos);
  EXPECT_EQ(Outcome(CheckGlibcVersions(registers, "99.0")), "ok");
}
#endif

// Every prefix of a real library is judged with a line, never a read
// past its end (the sanitizers' build would catch one).
TEST(BinaryChecks, AFileCutShortFailsWithALine) {
  const Bytes whole = FileBytes(ZRK_PLUGIN_REGISTERS_CLASS);
  ASSERT_FALSE(whole.empty());
  for (std::size_t length = 0; length < whole.size(); length += 1 + length / 8) {
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    (void)CheckOnlyEntryExported(cut);
    (void)CheckGlibcVersions(cut, kOldestGlibc);
  }
  EXPECT_EQ(Outcome(CheckOnlyEntryExported(Bytes{'h', 'i'})), "neither an ELF nor a PE file");
}

// ---- the values ----

TEST(ArgumentDraw, TheSameSeedDrawsTheSameValues) {
  const TypeRef types[] = {
      {.name = "Integer"}, {.name = "String"},
      {.name = "Double"},  {.name = "UInt8"},
      {.name = "Boolean"}, {.name = "Thing", .isArray = true, .dimensions = 1}};
  const auto sequence = [&](std::uint64_t seed) {
    ArgumentDraw draw(seed);
    std::string shown;
    for (int round = 0; round < 8; ++round) {
      for (const TypeRef &type : types) shown += LiteralText(draw.Draw(type)) + ";";
    }
    return shown;
  };
  EXPECT_EQ(sequence(42), sequence(42));
  EXPECT_NE(sequence(42), sequence(43));
}

// Each extreme is a value the host passes for the type as it is.
TEST(ArgumentDraw, EveryExtremeFitsItsType) {
  for (const char *name :
       {"Int8", "UInt16", "Int32", "UInt64", "Integer", "Currency", "Color", "Single", "Double",
        "String", "Text", "CString", "WString", "Variant", "Boolean", "Ptr", "SomeClassZRK"}) {
    const TypeRef type{.name = name};
    for (const Literal &value : ExtremeLiterals(type)) {
      EXPECT_GT(LiteralFit(value, type), 0) << name << " " << LiteralText(value);
    }
    EXPECT_GT(LiteralFit(NeutralLiteral(type), type), 0) << name;
  }
  const std::vector<Literal> doubles = ExtremeLiterals(TypeRef{.name = "Double"});
  EXPECT_TRUE(std::any_of(doubles.begin(), doubles.end(),
                          [](const Literal &v) { return std::isnan(v.real); }));
  EXPECT_TRUE(std::any_of(doubles.begin(), doubles.end(),
                          [](const Literal &v) { return std::isinf(v.real) && v.real < 0; }));
}

TEST(ArgumentDraw, LongAndBadlyEncodedStringsShowOnOneShortLine) {
  EXPECT_EQ(LiteralText(Literal{.kind = Literal::Kind::String, .text = std::string(100, 'x')}),
            "a string of 100 bytes");
  EXPECT_EQ(LiteralText(Literal{.kind = Literal::Kind::String, .text = "\xC3(\n"}),
            "\"\\xC3(\\x0A\"");
}

// ---- the cases ----

TEST(CaseGeneration, HostVersionsStartWhereThePartDoes) {
  EXPECT_EQ(HostVersionsFor("Linux arm64", 10).front(), 2022.04);
  EXPECT_EQ(HostVersionsFor("", 10).front(), 2019.01);
  EXPECT_EQ(HostVersionsFor("", 1), std::vector<double>{2021.03});
  EXPECT_EQ(HostVersionsFor("WinUI arm64", 1), std::vector<double>{2023.02});
}

std::vector<std::string> Names(const std::vector<ValidationCase> &cases) {
  std::vector<std::string> names;
  names.reserve(cases.size());
  for (const ValidationCase &c : cases) names.push_back(c.name);
  return names;
}

// A child makes the list again to find its case: the same plug-in,
// strictness and seed must give the same names in the same order, each
// once; the levels only add.
TEST(CaseGeneration, TheListIsTheSameEachTimeAndGrowsWithTheLevel) {
  const Result<PluginModel> model = ReadPluginModel(ZRK_PLUGIN_SDK_STYLE);
  ASSERT_TRUE(model) << model.Error();
  const ValidationSettings high{.strictness = 10, .seed = 9, .part = ""};
  const std::vector<std::string> first = Names(MemberCases(*model, high));
  EXPECT_EQ(first, Names(MemberCases(*model, high)));
  std::vector<std::string> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_TRUE(MemberCases(*model, ValidationSettings{.strictness = 3}).empty());
  for (const std::string &name : Names(MemberCases(*model, ValidationSettings{.strictness = 5}))) {
    EXPECT_TRUE(std::binary_search(sorted.begin(), sorted.end(), name)) << name;
  }
}

// At the threads' level a property marked thread-safe is read from the
// threads, and written back from them when it can be assigned; shared
// ones too.  Only its own accessors: the host's standard one runs none
// of the plug-in's code, and an unmarked property gets no such case.
TEST(CaseGeneration, MarkedPropertiesGoOnThreadsThroughTheirOwnAccessors) {
  const auto accessor = [] { return Accessor{.function = +[] {}, .standard = false}; };
  const Accessor standard{.function = nullptr, .standard = true};
  const auto property = [](const char *name, Accessor getter, Accessor setter, bool marked) {
    return ReceivedProperty{.name = name,
                            .type = "Integer",
                            .channel = Channel::Integer,
                            .valueType = ValueType::Int64,
                            .getter = getter,
                            .setter = setter,
                            .param = 0,
                            .threadSafe = marked};
  };
  auto members = std::make_shared<ReceivedMembers>();
  ReceivedClass gauge;
  gauge.name = "GaugeZRK";
  gauge.properties = {property("Total", accessor(), {}, true),
                      property("Level", accessor(), accessor(), true),
                      property("Stored", standard, standard, true),
                      property("Plain", accessor(), accessor(), false)};
  gauge.sharedProperties = {property("Limit", accessor(), accessor(), true)};
  members->classes.push_back(std::move(gauge));
  members->IndexNames();
  const PluginModel model{.members = members, .events = {}, .entriesGiven = {}};

  std::vector<std::string> threaded;
  for (const std::string &name : Names(MemberCases(model, {.strictness = kThreadsLevel}))) {
    if (name.ends_with(" threads at once")) threaded.push_back(name);
  }
  EXPECT_EQ(threaded, (std::vector<std::string>{
                          "GaugeZRK.Limit read on 4 threads at once",
                          "GaugeZRK.Limit written back on 4 threads at once",
                          "GaugeZRK.Total read on 4 threads at once",
                          "GaugeZRK.Level read on 4 threads at once",
                          "GaugeZRK.Level written back on 4 threads at once",
                      }));
  for (const std::string &name : Names(MemberCases(model, {.strictness = kThreadsLevel - 1}))) {
    EXPECT_FALSE(name.ends_with(" threads at once")) << name;
  }
}

}  // namespace
}  // namespace zrk::host
