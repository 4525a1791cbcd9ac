#include "host/lib/testing/line_diff.h"

#include <algorithm>
#include <cstddef>

namespace zrk::host {

namespace {

enum class Step { kSame, kDrop, kAdd };

// A shortest edit from `a` to `b`: Myers' greedy walk over diagonals,
// keeping each round's furthest points to trace the path back.  Costs
// O((N + M) D) time and O(D^2) memory for D differing lines.
std::vector<Step> ShortestEdit(const std::vector<std::string> &a,
                               const std::vector<std::string> &b) {
  const auto n = static_cast<std::ptrdiff_t>(a.size());
  const auto m = static_cast<std::ptrdiff_t>(b.size());
  const std::ptrdiff_t offset = n + m + 1;
  std::vector<std::ptrdiff_t> furthest(static_cast<std::size_t>(2 * offset + 1), 0);
  std::vector<std::vector<std::ptrdiff_t>> rounds;
  const auto at = [&](std::ptrdiff_t k) -> std::ptrdiff_t & {
    return furthest[static_cast<std::size_t>(k + offset)];
  };
  for (std::ptrdiff_t d = 0; d <= n + m; ++d) {
    rounds.push_back(furthest);
    bool reached = false;
    for (std::ptrdiff_t k = -d; k <= d; k += 2) {
      std::ptrdiff_t x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
      std::ptrdiff_t y = x - k;
      while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
        ++x;
        ++y;
      }
      at(k) = x;
      if (x >= n && y >= m) {
        reached = true;
        break;
      }
    }
    if (reached) break;
  }
  // Back from the end, one round at a time.
  std::vector<Step> steps;
  std::ptrdiff_t x = n;
  std::ptrdiff_t y = m;
  for (auto d = static_cast<std::ptrdiff_t>(rounds.size()) - 1; d >= 0; --d) {
    const std::vector<std::ptrdiff_t> &before = rounds[static_cast<std::size_t>(d)];
    const auto was = [&](std::ptrdiff_t k) { return before[static_cast<std::size_t>(k + offset)]; };
    const std::ptrdiff_t k = x - y;
    if (d == 0) {
      while (x > 0 && y > 0) {
        steps.push_back(Step::kSame);
        --x;
        --y;
      }
      break;
    }
    const bool down = k == -d || (k != d && was(k - 1) < was(k + 1));
    const std::ptrdiff_t previousK = down ? k + 1 : k - 1;
    const std::ptrdiff_t previousX = was(previousK);
    const std::ptrdiff_t previousY = previousX - previousK;
    while (x > previousX && y > previousY) {
      steps.push_back(Step::kSame);
      --x;
      --y;
    }
    steps.push_back(down ? Step::kAdd : Step::kDrop);
    x = previousX;
    y = previousY;
  }
  std::reverse(steps.begin(), steps.end());
  return steps;
}

// "first,count" as diff -u writes a range: a range of no line names the
// line before it.
std::string Range(std::size_t first, std::size_t count) {
  const std::size_t shown = count == 0 ? first : first + 1;
  return count == 1 ? std::to_string(shown) : std::to_string(shown) + "," + std::to_string(count);
}

}  // namespace

std::string UnifiedDiff(std::string_view fromName, const std::vector<std::string> &from,
                        std::string_view toName, const std::vector<std::string> &to) {
  const std::vector<Step> steps = ShortestEdit(from, to);
  if (std::all_of(steps.begin(), steps.end(), [](Step s) { return s == Step::kSame; })) return "";
  constexpr std::size_t kContext = 3;
  std::string out = "--- " + std::string(fromName) + "\n+++ " + std::string(toName) + "\n";
  std::size_t i = 0;
  while (i < steps.size()) {
    // The next change; its hunk takes in every change that follows it
    // within twice the context, and the context on both sides.
    std::size_t change = i;
    while (change < steps.size() && steps[change] == Step::kSame) ++change;
    if (change == steps.size()) break;
    const std::size_t start = std::max(i, change - std::min(change, kContext));
    std::size_t last = change;
    for (std::size_t j = change; j < steps.size() && j - last <= 2 * kContext; ++j) {
      if (steps[j] != Step::kSame) last = j;
    }
    const std::size_t end = std::min(steps.size(), last + 1 + kContext);
    // Where the hunk starts in each side.
    std::size_t fromLine = 0;
    std::size_t toLine = 0;
    for (std::size_t j = 0; j < start; ++j) {
      if (steps[j] != Step::kAdd) ++fromLine;
      if (steps[j] != Step::kDrop) ++toLine;
    }
    std::string body;
    std::size_t fromCount = 0;
    std::size_t toCount = 0;
    for (std::size_t j = start, f = fromLine, t = toLine; j < end; ++j) {
      switch (steps[j]) {
        case Step::kSame:
          body += " " + from[f++] + "\n";
          ++t;
          ++fromCount;
          ++toCount;
          break;
        case Step::kDrop:
          body += "-" + from[f++] + "\n";
          ++fromCount;
          break;
        case Step::kAdd:
          body += "+" + to[t++] + "\n";
          ++toCount;
          break;
      }
    }
    out += "@@ -" + Range(fromLine, fromCount) + " +" + Range(toLine, toCount) + " @@\n" + body;
    i = end;
  }
  return out;
}

}  // namespace zrk::host
