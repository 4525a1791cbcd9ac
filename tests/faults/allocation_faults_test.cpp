// Every allocation the library makes fails in turn, through the seam
// under its zero-filled blocks.  A failure may cost the one extension
// module being built, with its warning line where there is one, and
// nothing else: every other record still reaches the host, nothing is
// left half-built or leaked (the seam counts the blocks under every
// preset, and LeakSanitizer checks at exit under asan), and a program
// that uses the members afterwards sees a normal host.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "core/plugin_state.h"
#include "entries/host_entries.h"
#include "faults/host_kinds.h"
#include "faults/program_run.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/debug_channel.h"
#include "platform/alloc_faults.h"
#include "runtime/host_strings.h"
#include "runtime/trace.h"

namespace zrk::faults {
namespace {

// What building one extension module takes, in the order it asks, and
// the line its failure writes.
struct ModuleAllocation {
  const char *what;
  const char *line;  // null: it fails without a word
};
constexpr ModuleAllocation kModuleAllocations[] = {
    {.what = "module name", .line = nullptr},
    {.what = "module record",
     .line = "ZRK Debug: Warning: Failed to allocate memory for module definition."},
    {.what = "method array",
     .line = "ZRK Debug: Warning: Failed to allocate memory for method definitions."},
    {.what = "extends declaration", .line = nullptr},
};
constexpr std::uint64_t kPerModule = std::size(kModuleAllocations);

void CleanUp() {
  platform::FailAllocationAfter(0);
  host::Reset();
  ResetPluginStateForTesting();
}

using StartUpCase = std::tuple<double, bool>;

class StartUpAllocationTest : public ::testing::TestWithParam<StartUpCase> {
 protected:
  HostKind Kind() const {
    return HostKind{.version = std::get<0>(GetParam()),
                    .missing = {},
                    .refused = {},
                    .debug = std::get<1>(GetParam())};
  }
  void TearDown() override { CleanUp(); }
};

TEST_P(StartUpAllocationTest, EachFailureCostsOneModuleAtMost) {
  const HostKind kind = Kind();
  std::uint64_t before = platform::BlocksOutstanding();
  StartUp(kind);
  const std::uint64_t made = platform::AllocationsSinceArmed();
  // A module handed over keeps every block it took, for the host.
  EXPECT_EQ(platform::BlocksOutstanding(), before + made);
  const std::vector<std::string> clean = DescribeAll(host::Registrations());

  std::vector<std::size_t> modules;  // where each module is among the records
  for (std::size_t i = 0; i < clean.size(); ++i) {
    if (host::Registrations()[i].kind == host::RecordKind::Module) modules.push_back(i);
  }
  ASSERT_EQ(made, modules.size() * kPerModule) << "allocations of a clean start-up";

  for (std::uint64_t n = 1; n <= made; ++n) {
    const std::size_t module = (n - 1) / kPerModule;
    const ModuleAllocation &step = kModuleAllocations[(n - 1) % kPerModule];
    SCOPED_TRACE("allocation " + std::to_string(n) + ": " + step.what + " of module " +
                 std::to_string(module));
    before = platform::BlocksOutstanding();
    StartUp(kind, n);
    // The failed module's blocks came back; the others are the host's.
    EXPECT_EQ(platform::BlocksOutstanding(), before + made - kPerModule);

    std::vector<std::string> expected = clean;
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(modules[module]));
    EXPECT_EQ(DescribeAll(host::Registrations()), expected);

    std::vector<std::string> lines = ExpectedStartupLines(kind);
    if (step.line != nullptr) lines.emplace_back(step.line);
    EXPECT_EQ(host::DebugMessages(), lines) << Lines(host::DebugMessages());

    // Member calls take nothing from the seam: with it armed, a program
    // sees the host as if nothing had failed.
    host::ClearDebugMessages();
    platform::FailAllocationAfter(1);
    const ProgramRun run = RunProgram(host::Registrations());
    EXPECT_EQ(platform::AllocationsSinceArmed(), 0U);
    platform::FailAllocationAfter(0);
    EXPECT_TRUE(run.problems.empty()) << Lines(run.problems);
    for (const Construction &c : run.constructions) {
      EXPECT_EQ(c.exception.has_value(), ConstructorsRaise(c.className)) << c.className;
    }
    if (!kind.debug) EXPECT_TRUE(host::DebugMessages().empty()) << Lines(host::DebugMessages());
    EXPECT_TRUE(host::HandlesBalanced()) << Lines(host::Faults());
  }
}

std::string StartUpCaseName(const ::testing::TestParamInfo<StartUpCase> &info) {
  std::string name = "v" + std::to_string(std::lround(std::get<0>(info.param) * 100));
  return name + (std::get<1>(info.param) ? "_traced" : "");
}

INSTANTIATE_TEST_SUITE_P(AllHosts, StartUpAllocationTest,
                         ::testing::Combine(::testing::Values(0.0, 2010.03, 2012.9, 2013.0, 2019.01,
                                                              2021.03, 3000.0),
                                            ::testing::Bool()),
                         StartUpCaseName);

// ---- string building ----

// UTF-32 text is converted to UTF-16 on hosts before 2013; from 200
// values on the conversion takes a block, whose failure gives nil.
struct StringCase {
  const char *label;
  double hostVersion;
  std::size_t values;
  bool asUnicodeString;  // through REALBuildUnicodeString with the UTF-32 code
  std::uint64_t allocations;
};
// clang-format off
const StringCase kStringCases[] = {
    {.label = "oldHostShortText",       .hostVersion = 2012.9,  .values = 199, .asUnicodeString = false, .allocations = 0},
    {.label = "oldHostLongText",        .hostVersion = 2012.9,  .values = 200, .asUnicodeString = false, .allocations = 1},
    {.label = "oldestHostLongText",     .hostVersion = 2010.03, .values = 200, .asUnicodeString = false, .allocations = 1},
    {.label = "oldHostLongTextUnicode", .hostVersion = 2012.9,  .values = 600, .asUnicodeString = true,  .allocations = 1},
    {.label = "newHostLongText",        .hostVersion = 2013.0,  .values = 600, .asUnicodeString = false, .allocations = 0},
};
// clang-format on

using StringFaultCase = std::tuple<StringCase, bool>;

class StringAllocationTest : public ::testing::TestWithParam<StringFaultCase> {
 protected:
  void SetUp() override {
    ResetPluginStateForTesting();
    host::Scenario scenario;
    scenario.hostVersion = Case().hostVersion;
    host::Reset(scenario);
    SetHostResolver(host::HostResolver());
    HostVersion = Case().hostVersion;
    if (std::get<1>(GetParam())) SetDebugging(1);
  }
  void TearDown() override { CleanUp(); }

  static const StringCase &Case() { return std::get<0>(GetParam()); }

  HostString Build(const std::vector<std::uint32_t> &values) const {
    const auto bytes = static_cast<std::int64_t>(values.size() * sizeof(std::uint32_t));
    if (Case().asUnicodeString) {
      return REALBuildUnicodeString(values.data(), bytes, host::encoding::kUTF32);
    }
    return REALBuildUnicodeStringUTF32(values.data(), bytes);
  }
};

TEST_P(StringAllocationTest, AFailedBlockGivesNilAndKeepsNothing) {
  std::vector<std::uint32_t> values;
  std::string text;
  for (std::size_t i = 0; i < Case().values; ++i) {
    values.push_back('a' + i % 26);
    text += static_cast<char>('a' + i % 26);
  }

  const std::uint64_t before = platform::BlocksOutstanding();
  platform::FailAllocationAfter(0);
  const HostString built = Build(values);
  EXPECT_EQ(platform::AllocationsSinceArmed(), Case().allocations);
  EXPECT_EQ(platform::BlocksOutstanding(), before) << "the conversion's block came back";
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(host::FindHandle(built)->string, (host::StringValue{text, host::encoding::kUTF8}));
  REALUnlockString(built);
  EXPECT_TRUE(host::HandlesBalanced()) << Lines(host::Faults());

  const bool debug = std::get<1>(GetParam());
  for (std::uint64_t n = 1; n <= Case().allocations; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    host::ClearDebugMessages();
    platform::FailAllocationAfter(n);
    EXPECT_EQ(Build(values), nullptr);
    EXPECT_EQ(platform::BlocksOutstanding(), before);
    const std::vector<std::string> lines =
        debug ? std::vector<std::string>{"ZRK Debug: Out of memory in REALBuildUnicodeStringUTF32."}
              : std::vector<std::string>{};
    EXPECT_EQ(host::DebugMessages(), lines);
    EXPECT_TRUE(host::HandlesBalanced()) << Lines(host::Faults());
    EXPECT_FALSE(host::TakePendingException().has_value());
  }
}

std::string StringCaseName(const ::testing::TestParamInfo<StringFaultCase> &info) {
  return std::string(std::get<0>(info.param).label) + (std::get<1>(info.param) ? "_traced" : "");
}

INSTANTIATE_TEST_SUITE_P(Paths, StringAllocationTest,
                         ::testing::Combine(::testing::ValuesIn(kStringCases), ::testing::Bool()),
                         StringCaseName);

}  // namespace
}  // namespace zrk::faults
