// Member functions run on whatever thread the host calls them on: the
// emulator's entries must stay consistent when called from many at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "host/lib/emulator.h"

namespace zrk::host {
namespace {

TEST(EmulatorConcurrencyTest, EntriesCalledFromManyThreadsKeepEveryHandleCounted) {
  Reset();
  using BuildString = void *(*)(const char *, std::int32_t);
  using Unlock = void (*)(void *);
  constexpr int kThreads = 8;
  constexpr int kRounds = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      // Each thread resolves for itself, as racing slot fills do.
      const auto build = reinterpret_cast<BuildString>(HostResolver()("REALBuildString"));
      const auto unlock = reinterpret_cast<Unlock>(HostResolver()("REALUnlockString"));
      for (int i = 0; i < kRounds; ++i) unlock(build("x", 1));
    });
  }
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(AllHandles().size(), static_cast<std::size_t>(kThreads * kRounds));
  EXPECT_TRUE(HandlesBalanced());
  EXPECT_EQ(ResolverQueries().size(), static_cast<std::size_t>(2 * kThreads));
  Reset();
}

}  // namespace
}  // namespace zrk::host
