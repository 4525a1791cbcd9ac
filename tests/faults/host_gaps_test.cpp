// Every gap a host can have, on hosts of every version that changes what
// the plug-in does: each entry missing alone, all of them at once, and
// the exception classes refused.  Start-up must hand over exactly the
// records that remain possible (each as a complete host of that version
// receives it), write no line but the loading line, and a program that
// then uses every member must see neutral answers, the exception this
// host can carry, and every handle given back that the host can take back.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/plugin_state.h"
#include "core/records.h"
#include "faults/host_kinds.h"
#include "faults/program_run.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/debug_channel.h"

namespace zrk::faults {
namespace {

struct Gap {
  std::string label;
  std::vector<std::string> missing;
  std::vector<std::string> refused;
};

std::vector<Gap> AllGaps() {
  std::vector<Gap> gaps{{"complete", {}, {}}};
  for (const char *entry : host::kHostEntryNames) gaps.push_back({entry, {entry}, {}});
  gaps.push_back(
      {"nothing", {std::begin(host::kHostEntryNames), std::end(host::kHostEntryNames)}, {}});
  gaps.push_back({"noPlatformNotSupportedException", {}, {"PlatformNotSupportedException"}});
  gaps.push_back({"noExceptionClass", {}, {"PlatformNotSupportedException", "RuntimeException"}});
  return gaps;
}

struct Version {
  const char *label;
  std::optional<double> value;  // none: the host has no version entry
};
// Each changes the SDK version, the extensions or how they are handed over.
const Version kVersions[] = {
    {"none", std::nullopt}, {"2010_03", 2010.03}, {"2012_9", 2012.9}, {"2013_0", 2013.0},
    {"2019_01", 2019.01},   {"2021_03", 2021.03}, {"3000_0", 3000.0},
};

using GapCase = std::tuple<Version, Gap, bool>;

class HostGapTest : public ::testing::TestWithParam<GapCase> {
 protected:
  HostKind Kind() const {
    const auto &[version, gap, debug] = GetParam();
    return HostKind{
        .version = version.value, .missing = gap.missing, .refused = gap.refused, .debug = debug};
  }

  void TearDown() override {
    host::Reset();
    ResetPluginStateForTesting();
  }
};

// What a complete host that learns the same version receives, and the
// lines its program's calls write (without their pointers).
struct CompleteHost {
  std::vector<host::Registration> registrations;
  std::multiset<std::string> memberLines;
};
CompleteHost CompleteHostLike(const HostKind &kind) {
  HostKind complete{.version = kind.Lacks("REALGetRBVersion") ? std::nullopt : kind.version,
                    .missing = {},
                    .refused = {},
                    .debug = kind.debug};
  StartUp(complete);
  CompleteHost host{.registrations = host::Registrations(), .memberLines = {}};
  host::ClearDebugMessages();
  (void)RunProgram(host.registrations);
  for (const std::string &line : host::DebugMessages())
    host.memberLines.insert(WithoutPointer(line));
  return host;
}

TEST_P(HostGapTest, StartUpHandsOverWhatRemainsAndMembersStayNeutral) {
  const HostKind kind = Kind();
  const CompleteHost completeHost = CompleteHostLike(kind);
  const std::vector<host::Registration> &complete = completeHost.registrations;

  StartUp(kind);
  const std::vector<host::Registration> received = host::Registrations();
  const std::vector<std::string> startupLines = host::DebugMessages();
  const std::int32_t sdk = ExpectedSdkVersion(kind);

  EXPECT_EQ(host::AnnouncedSdkVersions(), kind.Lacks("RegisterPluginVersion")
                                              ? std::vector<std::int32_t>{}
                                              : std::vector<std::int32_t>{sdk});
  EXPECT_EQ(startupLines, ExpectedStartupLines(kind)) << Lines(startupLines);
  EXPECT_TRUE(host::Faults().empty()) << Lines(host::Faults());

  // Kind, name and order as predicted; each as the complete host got it.
  const std::vector<ExpectedRecord> expected = ExpectedRegistrations(kind);
  ASSERT_EQ(received.size(), expected.size()) << Lines(DescribeAll(received));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const host::Registration &r = received[i];
    SCOPED_TRACE(Describe(r));
    EXPECT_EQ(r.kind, expected[i].kind);
    if (r.kind == host::RecordKind::Module) {
      EXPECT_EQ(r.decodedModule.name, expected[i].name);
      EXPECT_EQ(r.decodedModule.version, sdk);
      // Read by the host from version 14 on; the record holds it anyway.
      EXPECT_EQ(static_cast<const ModuleDefinition *>(r.record)->flags, 0x4U);
      ASSERT_EQ(r.decodedModule.methods.items.size(), 1U);
      EXPECT_EQ(r.decodedModule.methods.items[0].declaration, expected[i].moduleMethod);
      EXPECT_EQ(r.decodedModule.methods.items[0].flags, 0x210U);
      ASSERT_EQ(r.decodedModule.properties.items.size(), 1U);
      EXPECT_EQ(r.decodedModule.properties.items[0].name, "Debugging");
    } else {
      EXPECT_EQ(r.decodedClass.name, expected[i].name);
      EXPECT_EQ(r.decodedClass.version, sdk);
    }
    const auto same = std::find_if(complete.begin(), complete.end(), [&](const auto &c) {
      return c.kind == r.kind && Describe(c) == Describe(r);
    });
    EXPECT_NE(same, complete.end()) << "not as a complete host receives it";
  }

  host::ClearDebugMessages();
  const ProgramRun run = RunProgram(received);
  EXPECT_TRUE(run.problems.empty()) << Lines(run.problems);

  // Every class the host received declares constructors.
  std::vector<std::string> constructed;
  for (const Construction &made : run.constructions) {
    if (constructed.empty() || constructed.back() != made.className) {
      constructed.push_back(made.className);
    }
  }
  std::vector<std::string> classes;
  for (const ExpectedRecord &record : expected) {
    if (record.kind == host::RecordKind::Class) classes.push_back(record.name);
  }
  EXPECT_EQ(constructed, classes);

  const std::optional<ExpectedRaise> raise = ExpectedConstructorRaise(kind);
  for (const Construction &made : run.constructions) {
    SCOPED_TRACE(made.className + "." + made.declaration);
    if (!ConstructorsRaise(made.className) || !raise.has_value()) {
      EXPECT_FALSE(made.exception.has_value()) << made.exception->className;
      continue;
    }
    ASSERT_TRUE(made.exception.has_value());
    EXPECT_EQ(made.exception->className, raise->className);
    EXPECT_EQ(made.exception->Message(), raise->message);
    EXPECT_EQ(made.exception->MessageIsNil(), raise->messageNil);
    EXPECT_EQ(made.exception->ErrorNumber(), raise->errorNumber);
  }

  // A gap adds no line: the members write what they write on a complete
  // host (all of it, when all of them were received), and only traces.
  const std::vector<std::string> memberLines = host::DebugMessages();
  if (!kind.debug) EXPECT_TRUE(memberLines.empty()) << Lines(memberLines);
  std::multiset<std::string> unmatched = completeHost.memberLines;
  for (const std::string &line : memberLines) {
    EXPECT_EQ(line.rfind("ZRK Debug: ", 0), 0U) << line;
    const auto found = unmatched.find(WithoutPointer(line));
    if (found == unmatched.end()) {
      ADD_FAILURE() << "a line a complete host does not see: " << line;
    } else {
      unmatched.erase(found);
    }
  }
  if (received.size() == complete.size()) {
    EXPECT_TRUE(unmatched.empty()) << Lines({unmatched.begin(), unmatched.end()});
  }

  // An entry the host has is asked for once, however often it is used.
  std::map<std::string, int> asked;
  for (const host::ResolverQuery &query : host::ResolverQueries()) ++asked[query.name];
  for (const auto &[name, times] : asked) {
    EXPECT_TRUE(host::IsHostEntryName(name)) << name;
    if (!kind.Lacks(name)) EXPECT_EQ(times, 1) << name;
  }

  // Every handle back, except those a host without the unlock entry
  // cannot take back.
  EXPECT_TRUE(host::Faults().empty()) << Lines(host::Faults());
  EXPECT_FALSE(host::TakePendingException().has_value());
  for (const host::HandleInfo &handle : host::AllHandles()) {
    if (handle.references == 0) continue;
    SCOPED_TRACE("handle #" + std::to_string(handle.id) + " " + handle.className +
                 handle.string.bytes);
    switch (handle.kind) {
      case host::HandleKind::String:
        EXPECT_TRUE(kind.Lacks("REALUnlockString"));
        break;
      case host::HandleKind::Object:
        EXPECT_TRUE(kind.Lacks("REALUnlockObject"));
        break;
      case host::HandleKind::Array:
        ADD_FAILURE() << "an array left";
        break;
    }
  }
  if (!kind.Lacks("REALUnlockString") && !kind.Lacks("REALUnlockObject")) {
    EXPECT_TRUE(host::HandlesBalanced()) << Lines(host::CallLog());
  }
}

std::string CaseName(const ::testing::TestParamInfo<GapCase> &info) {
  const auto &[version, gap, debug] = info.param;
  return std::string("v") + version.label + "_" + gap.label + (debug ? "_traced" : "");
}

INSTANTIATE_TEST_SUITE_P(AllHosts, HostGapTest,
                         ::testing::Combine(::testing::ValuesIn(kVersions),
                                            ::testing::ValuesIn(AllGaps()), ::testing::Bool()),
                         CaseName);

}  // namespace
}  // namespace zrk::faults
