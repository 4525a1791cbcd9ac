// Member lookup, one rule in every scope: the methods of the name, then
// its properties when no arguments are given; and the declaration the
// values choose.
#include "host/lib/calls/member_lookup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/lib/emulator.h"
#include "host/lib/instances/host_classes.h"
#include "tests/host_calls/probe_fixture.h"

namespace zrk::host {
namespace {

class MemberLookup : public ProbePluginTest {
 protected:
  void SetUp() override {
    ProbePluginTest::SetUp();
    if (HasFatalFailure()) return;
    members_ = CurrentReceivedMembers();
    probe_ = members_->FindClass("ProbeZRK");
    ASSERT_NE(probe_, nullptr);
  }

  static std::vector<std::string> Described(const std::vector<Candidate> &candidates) {
    std::vector<std::string> out;
    for (const Candidate &c : candidates) out.push_back(c.description);
    return out;
  }

  std::shared_ptr<const ReceivedMembers> members_;
  const ReceivedClass *probe_ = nullptr;
};

struct ScopeCase {
  const char *scope;  // "instance", "shared", "module" or "control"
  MemberQuery query;
  std::vector<std::string> found;
};

TEST_F(MemberLookup, EachScopeFindsMethodsThenPropertiesWithoutArguments) {
  const ScopeCase cases[] = {
      // scope, {name, arguments given, use}, the candidates found
      {"instance", {"count", false, MemberUse::Read}, {"property Count as Integer"}},
      {"instance", {"Count", true, MemberUse::Read}, {}},  // a property takes no arguments
      {"instance", {"Count", false, MemberUse::Call}, {}},
      {"instance", {"enabled", false, MemberUse::Assign}, {"Enabled as Boolean"}},
      {"instance", {"Describe", true, MemberUse::Call}, {"Describe"}},  // a super-class's
      {"instance", {"Constructor", true, MemberUse::Call}, {}},
      {"instance", {"Level", false, MemberUse::Read}, {}},  // shared, not the instance's
      {"shared", {"level", false, MemberUse::Read}, {"property Level as Integer"}},
      {"module", {"version", false, MemberUse::Read}, {"Version as Integer"}},
      {"module", {"Tint", false, MemberUse::Read}, {}},  // an extends method is a control's
      {"module", {"Debugging", false, MemberUse::Read}, {"property Debugging as Boolean"}},
      {"control",
       {"tint", false, MemberUse::Assign},
       {"Tint(extends ref as Control, assigns value as Double)"}},
      {"control", {"Score", false, MemberUse::Read}, {"Score as Integer"}},
      {"control", {"Debugging", false, MemberUse::Read}, {}},  // the module's, not a control's
  };
  for (const ScopeCase &c : cases) {
    const std::string scope = c.scope;
    std::vector<Candidate> found;
    if (scope == "instance") found = InstanceCandidates(*members_, *probe_, c.query);
    if (scope == "shared") found = SharedCandidates(*members_, *probe_, c.query);
    if (scope == "module") {
      found = ModuleCandidates(*members_, *members_->FindModule("ProbeModuleZRK"), c.query);
    }
    if (scope == "control") {
      found = ControlCandidates(*members_, HostClassLineage("SegmentedControl"), c.query);
    }
    EXPECT_EQ(Described(found), c.found) << scope << " " << c.query.name;
  }
}

TEST_F(MemberLookup, ConstructorsComeFromTheNearestClassThatDeclaresAny) {
  EXPECT_EQ(ConstructorCandidates(*members_, *probe_).size(), 3U);
  EXPECT_TRUE(ConstructorCandidates(*members_, *members_->FindClass("ProbeCellZRK")).empty());
}

TEST_F(MemberLookup, EntriesFindInstancePropertiesAndMethodsAlongTheLineage) {
  const std::optional<FoundProperty> count = FindInstanceProperty(*members_, *probe_, "COUNT");
  ASSERT_TRUE(count);
  EXPECT_EQ(count->owner, probe_);
  EXPECT_FALSE(FindInstanceProperty(*members_, *probe_, "Level")) << "a shared property";
  EXPECT_FALSE(FindInstanceProperty(*members_, *probe_, "Echo")) << "a method";
  EXPECT_EQ(InstanceMethodsNamed(*members_, *probe_, "pick").size(), 4U);
  EXPECT_EQ(InstanceMethodsNamed(*members_, *probe_, "describe").size(), 1U);
}

TEST_F(MemberLookup, TheBestFitWinsAndATieOrNoFitIsTheLineThatSaysSo) {
  const std::vector<Candidate> pick =
      InstanceCandidates(*members_, *probe_, {"Pick", true, MemberUse::Call});
  // Every value fits every Pick by conversion, the Integer one exactly.
  const auto fit = [](int exact, int other) {
    return [=](std::size_t, const TypeRef &type) { return type.name == "Integer" ? exact : other; };
  };
  const Result<const Candidate *> integer =
      ChooseCandidate(pick, {.count = 1, .assigned = false, .fit = fit(2, 1)}, MemberUse::Call,
                      "\"Pick\" of ProbeZRK");
  ASSERT_TRUE(integer) << integer.Error();
  EXPECT_EQ((*integer)->description, "Pick(n as Integer) as Integer");
  EXPECT_EQ(ChooseCandidate(pick, {.count = 1, .assigned = false, .fit = fit(1, 1)},
                            MemberUse::Call, "\"Pick\" of ProbeZRK")
                .Error(),
            "the values fit more than one declaration of \"Pick\" of ProbeZRK");
  EXPECT_EQ(ChooseCandidate(pick, {.count = 2, .assigned = false, .fit = fit(2, 2)},
                            MemberUse::Call, "\"Pick\" of ProbeZRK")
                .Error()
                .rfind("the values fit no declaration of \"Pick\" of ProbeZRK: ", 0),
            0U);
  const std::vector<Candidate> spread =
      InstanceCandidates(*members_, *probe_, {"Spread", true, MemberUse::Call});
  EXPECT_EQ(ChooseCandidate(spread, {.count = 6, .assigned = false, .fit = fit(2, 2)},
                            MemberUse::Call, "\"Spread\" of ProbeZRK")
                .Error()
                .rfind("cannot call Spread(", 0),
            0U);
}

}  // namespace
}  // namespace zrk::host
