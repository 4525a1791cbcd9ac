// Names listed once each, in the order first seen, compared whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/lib/text/listed_once.h"

namespace zrk::host {
namespace {

TEST(ListedOnceTest, EachNameOnceInFirstSeenOrder) {
  struct Case {
    const char *what;
    std::vector<std::string> added;
    const char *joined;
  };
  const Case cases[] = {
      {"none", {}, ""},
      {"repeats dropped", {"B", "A", "B", "A", "B"}, "B, A"},
      // A name inside another is still a name of its own, either way round.
      {"longer first",
       {"REALBuildStringWithEncoding", "REALBuildString"},
       "REALBuildStringWithEncoding, REALBuildString"},
      {"shorter first",
       {"REALBuildString", "REALBuildStringWithEncoding", "REALBuildString"},
       "REALBuildString, REALBuildStringWithEncoding"},
      {"a name with the separator in it", {"a, b", "a", "b"}, "a, b, a, b"},
      {"case counts", {"Name", "name"}, "Name, name"},
      {"the empty name once", {"", "x", ""}, ", x"},
  };
  for (const Case &c : cases) {
    ListedOnce names;
    std::vector<bool> answers;
    for (const std::string &name : c.added) answers.push_back(names.Add(name));
    EXPECT_EQ(names.Joined(", "), c.joined) << c.what;
    for (std::size_t i = 0; i < c.added.size(); ++i) {
      EXPECT_TRUE(names.Contains(c.added[i])) << c.what;
      // Add says whether it listed the name: only on the first sight.
      bool seenBefore = false;
      for (std::size_t j = 0; j < i; ++j) seenBefore = seenBefore || c.added[j] == c.added[i];
      EXPECT_EQ(answers[i], !seenBefore) << c.what << ": " << c.added[i];
    }
  }
}

TEST(ListedOnceTest, ClearForgetsEveryName) {
  ListedOnce names;
  names.Add("REALFoo");
  names.Clear();
  EXPECT_TRUE(names.Empty());
  EXPECT_FALSE(names.Contains("REALFoo"));
  EXPECT_TRUE(names.Add("REALFoo"));
  EXPECT_EQ(names.Names(), std::vector<std::string>{"REALFoo"});
}

}  // namespace
}  // namespace zrk::host
