// The diff `plugin-host test` prints: the hunks `diff -u` prints for the
// same lines (each expectation below is diff's own output).
#include "host/lib/testing/line_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The numbers first..last as lines, then `more`.
Lines Numbers(int first, int last, const Lines &more = {}) {
  Lines lines;
  for (int i = first; i <= last; ++i) lines.push_back(std::to_string(i));
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

Lines Join(const std::vector<Lines> &parts) {
  Lines lines;
  for (const Lines &part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

struct DiffCase {
  const char *what;
  Lines from;
  Lines to;
  const char *hunks;  // after the two name lines
};

TEST(UnifiedDiff, PrintsTheHunksDiffPrints) {
  const std::vector<DiffCase> cases = {
      {"one line changed: three lines of context each side", Numbers(1, 20),
       Join({Numbers(1, 9), {"X"}, Numbers(11, 20)}),
       "@@ -7,7 +7,7 @@\n 7\n 8\n 9\n-10\n+X\n 11\n 12\n 13\n"},
      {"changes far apart: a hunk each", Numbers(1, 20),
       Join({Numbers(1, 3), {"A"}, Numbers(5, 15), {"B"}, Numbers(17, 20)}),
       "@@ -1,7 +1,7 @@\n 1\n 2\n 3\n-4\n+A\n 5\n 6\n 7\n"
       "@@ -13,7 +13,7 @@\n 13\n 14\n 15\n-16\n+B\n 17\n 18\n 19\n"},
      {"changes within twice the context: one hunk", Numbers(1, 20),
       Join({Numbers(1, 3), {"A"}, Numbers(5, 8), {"B"}, Numbers(10, 20)}),
       "@@ -1,12 +1,12 @@\n 1\n 2\n 3\n-4\n+A\n 5\n 6\n 7\n 8\n-9\n+B\n 10\n 11\n 12\n"},
      {"a line added at the end", Numbers(1, 20), Numbers(1, 20, {"tail"}),
       "@@ -18,3 +18,4 @@\n 18\n 19\n 20\n+tail\n"},
      {"every line gone: the range of none names line 0",
       Numbers(1, 3),
       {},
       "@@ -1,3 +0,0 @@\n-1\n-2\n-3\n"},
      {"lines into an empty file", {}, Numbers(1, 2), "@@ -0,0 +1,2 @@\n+1\n+2\n"},
  };
  for (const DiffCase &c : cases) {
    EXPECT_EQ(zrk::host::UnifiedDiff("from", c.from, "to", c.to),
              std::string("--- from\n+++ to\n") + c.hunks)
        << c.what;
  }
}

TEST(UnifiedDiff, IsEmptyForTheSameLines) {
  EXPECT_EQ(zrk::host::UnifiedDiff("a", Numbers(1, 5), "b", Numbers(1, 5)), "");
  EXPECT_EQ(zrk::host::UnifiedDiff("a", {}, "b", {}), "");
}

}  // namespace
