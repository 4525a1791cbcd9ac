// The flag rule over host versions, and its application to member lists.
#include "core/flag_adaptation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "core/checks.h"
#include "core/plugin_state.h"

namespace zrk {
namespace {

// HostVersion is global and the rule reads it, so it is reset on both sides of a test. The tests
// set the version they need themselves.
class FlagAdaptationTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetPluginStateForTesting(); }
  void TearDown() override { ResetPluginStateForTesting(); }
};

// Two steps make up the rule. The bit 0x40000 is removed on every host, and from 2010.029 on it is
// replaced by 0x4. Below 2020.02 the group 0x308 is replaced by 0x4, provided all three bits are
// set and 0x400 is not.
TEST_F(FlagAdaptationTest, RuleDependsOnTheHostVersion) {
  struct Case {
    double hostVersion;
    std::uint32_t flags;
    std::uint32_t expected;
  };
  // Take 0x40308 on 2015.0: the first step gives 0x30C, the second removes 0x308 and leaves 0x4.
  // On 0.0 the first step only drops 0x40000, leaving 0x308, which the second turns into 0x4. Bits
  // outside both steps survive, as 0x2 does in 0x30A, which becomes 0x6.
  const Case cases[] = {
      // host version, flags in, flags out
      {2019.01, 0x308, 0x4},       // 0x8|0x100|0x200 without 0x400: console-safe
      {2019.01, 0x30C, 0x4},       // 0x4 already there
      {2019.01, 0x30A, 0x6},       // other bits kept
      {2019.01, 0x70C, 0x70C},     // 0x400 set: not the old-host group
      {2019.01, 0x200, 0x200},     // the group needs all three bits
      {2019.01, 0x108, 0x108},     // 0x200 missing
      {2020.01, 0x308, 0x4},       // just below the threshold
      {2020.02, 0x308, 0x308},     // the threshold itself is a new host
      {2020.02, 0x30C, 0x30C},     // new host, 0x4 too
      {2010.02, 0x40200, 0x200},   // 0x40000 removed, nothing in its place
      {2010.029, 0x40200, 0x204},  // replaced from 2010.029 exactly
      {2010.03, 0x40200, 0x204},   // and later
      {2021.03, 0x40200, 0x204},   // on a new host as well
      {2015.0, 0x40308, 0x4},      // 0x4 from both steps
      {2015.0, 0x40004, 0x4},      // 0x4 already there
      {0.0, 0x40308, 0x4},         // no version yet: old host, no replacement
      {0.0, 0x40000, 0x0},         // no replacement leaves nothing
  };
  for (const Case &c : cases) {
    HostVersion = c.hostVersion;
    const std::uint32_t once = AdaptFlagWord(c.flags);
    EXPECT_EQ(once, c.expected) << std::hex << c.flags << " on " << c.hostVersion;
    // The results hold nothing the rule would act on again: 0x204, for instance, has neither
    // 0x40000 nor the full group. A list may therefore be adapted twice without harm.
    EXPECT_EQ(AdaptFlagWord(once), once) << "a second pass changed " << std::hex << c.flags;
  }
}

// None of these words contains 0x40000 or all of 0x308; 0x200, 0x202 and 0x210 have just one bit
// of the group. A catalogue flag that completed the group would start to differ between hosts.
TEST_F(FlagAdaptationTest, CatalogueFlagsPassUnchangedOnEveryHost) {
  // The versions lie on both sides of the two thresholds, 2010.029 and 2020.02, and include both
  // exactly.
  const double hosts[] = {0.0,     2010.02, 2010.029, 2012.9, 2013.0,
                          2019.01, 2020.02, 2021.03,  3000.0};
  const std::uint32_t catalogueFlags[] = {0x200, 0x202, 0x26, 0x0, 0x4, 0x210};
  for (const double host : hosts) {
    HostVersion = host;
    for (const std::uint32_t flags : catalogueFlags) {
      EXPECT_EQ(AdaptFlagWord(flags), flags) << std::hex << flags << " on " << host;
    }
  }
}

TEST_F(FlagAdaptationTest, ListsChangeOnlyTheFlagsWord) {
  HostVersion = 2019.01;
  // The patterns in the neighbouring padding show whether a write was wider than the 32-bit flags
  // word. The two entries also take different steps of the rule: the group for 0x308, the
  // replacement for 0x40200.
  MethodDefinition methods[] = {{.flags = 0x308, .padding = 0xA5A5A5A5},
                                {.flags = 0x40200, .padding = 0x5A5A5A5A}};
  PropertyDefinition properties[] = {{.flags = 0x30A, .padding = 0xFFFFFFFF}};
  AdaptMethodFlags(methods, std::size(methods));
  AdaptPropertyFlags(properties, std::size(properties));
  EXPECT_EQ(methods[0].flags, 0x4U);
  EXPECT_EQ(methods[0].padding, 0xA5A5A5A5U);
  EXPECT_EQ(methods[1].flags, 0x204U);
  EXPECT_EQ(methods[1].padding, 0x5A5A5A5AU);
  EXPECT_EQ(properties[0].flags, 0x6U);
  EXPECT_EQ(properties[0].padding, 0xFFFFFFFFU);
}

// On 2019.01 a flag word of 0x308 would turn into 0x4 if the list were walked, so an unchanged
// word proves that it was not.
TEST_F(FlagAdaptationTest, ListsThatCannotBeWalkedAreLeftAlone) {
  HostVersion = 2019.01;
  struct Case {
    bool present;
    Count count;
    const char *why;
  };
  // The large counts are passed with a single record behind the pointer. They must be refused as a
  // whole: cutting them down to the limit would still read far past that record.
  const Case cases[] = {
      {false, 1, "absent array"},
      {true, 0, "zero count"},
      {true, ~Count{0}, "negative as signed"},
      {true, Count{1} << 63, "most negative"},
      {true, kMemberCheckLimit + 1, "longer than any walked list"},
  };
  for (const Case &c : cases) {
    MethodDefinition method{.flags = 0x308};
    PropertyDefinition property{.flags = 0x308};
    AdaptMethodFlags(c.present ? &method : nullptr, c.count);
    AdaptPropertyFlags(c.present ? &property : nullptr, c.count);
    EXPECT_EQ(method.flags, 0x308U) << c.why;
    EXPECT_EQ(property.flags, 0x308U) << c.why;
  }
}

// The limit itself is allowed; one more is refused, as the test before shows. Looking at the last
// entry makes sure the walk does not stop one short.
TEST_F(FlagAdaptationTest, ListAtTheMemberCheckLimitIsWalkedToItsEnd) {
  HostVersion = 2019.01;
  std::vector<MethodDefinition> methods(kMemberCheckLimit, MethodDefinition{.flags = 0x308});
  AdaptMethodFlags(methods.data(), methods.size());
  EXPECT_EQ(methods.front().flags, 0x4U);
  EXPECT_EQ(methods.back().flags, 0x4U);
}

TEST_F(FlagAdaptationTest, ClassRuleCoversTheRecordAndFourMemberLists) {
  HostVersion = 2019.01;
  MethodDefinition methods[] = {{.flags = 0x308}};
  // Two entries here, one in the other lists, so a walk that used the count of another list would
  // leave the second unchanged.
  MethodDefinition sharedMethods[] = {{.flags = 0x308}, {.flags = 0x308}};
  PropertyDefinition properties[] = {{.flags = 0x308}};
  PropertyDefinition sharedProperties[] = {{.flags = 0x308}};
  EventDefinition events[] = {{.flags = 0x308}};
  DelegateDefinition delegates[] = {{.flags = 0x308}};
  ClassDefinition definition{.properties = properties,
                             .propertyCount = std::size(properties),
                             .methods = methods,
                             .methodCount = std::size(methods),
                             .events = events,
                             .eventCount = std::size(events),
                             .flags = 0x308,
                             .padding2 = 0x12345678,
                             .sharedProperties = sharedProperties,
                             .sharedPropertyCount = std::size(sharedProperties),
                             .sharedMethods = sharedMethods,
                             .sharedMethodCount = std::size(sharedMethods),
                             .delegates = delegates,
                             .delegateCount = std::size(delegates)};
  // One call covers the record's own flags and the two method and two property lists.
  AdaptClassFlags(&definition);
  EXPECT_EQ(definition.flags, 0x4U);
  // The word next to the class flags must survive, as the padding does in the member lists.
  EXPECT_EQ(definition.padding2, 0x12345678U);
  EXPECT_EQ(methods[0].flags, 0x4U);
  EXPECT_EQ(sharedMethods[0].flags, 0x4U);
  EXPECT_EQ(sharedMethods[1].flags, 0x4U);
  EXPECT_EQ(properties[0].flags, 0x4U);
  EXPECT_EQ(sharedProperties[0].flags, 0x4U);
  // Events and delegates are not the rule's.
  EXPECT_EQ(events[0].flags, 0x308U);
  // Still 0x308, although the rule would have made it 0x4 on this host.
  EXPECT_EQ(delegates[0].flags, 0x308U);
}

}  // namespace
}  // namespace zrk
