// "pathComponentCells": a new empty array of objects from the host on
// every call, handed to the caller; Nil when the host makes no arrays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "core/plugin_state.h"
#include "entries/host_entries.h"
#include "host/lib/emulator.h"
#include "host/lib/platform/debug_channel.h"
#include "runtime/trace.h"

namespace zrk {
namespace {

using CellsFunction = void *(*)(void *);

CellsFunction PathComponentCells() {
  // The whole declaration text has to match, including the "()" that marks an array result. If
  // none does, the null result is caught by the assertion in each test.
  for (Count i = 0; i < NSPathControlZRKClass.methodCount; ++i) {
    const MethodDefinition &method = NSPathControlZRKClass.methods[i];
    if (std::strcmp(method.declaration, "pathComponentCells as NSPathComponentCellZRK()") == 0) {
      return reinterpret_cast<CellsFunction>(method.function);
    }
  }
  return nullptr;
}

class CatalogPathCells : public ::testing::Test {
 protected:
  void UseHost(const host::Scenario &scenario) {
    // There is no SetUp, so each test calls this first. The plugin's state is reset before the new
    // scenario is put in place, and the resolver is handed over last.
    ResetPluginStateForTesting();
    host::Reset(scenario);
    SetHostResolver(host::HostResolver());
  }
  void TearDown() override { ResetPluginStateForTesting(); }

  int instance_ = 0;
};

TEST_F(CatalogPathCells, EachCallGivesANewEmptyObjectArray) {
  UseHost(host::Scenario{});
  const CellsFunction cells = PathComponentCells();
  ASSERT_NE(cells, nullptr);
  // Has to follow UseHost, which resets the plugin's state.
  SetDebugging(1);
  void *first = cells(&instance_);
  // The first array is still held here, so a reused address cannot be mistaken for the same array.
  void *second = cells(&instance_);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second) << "a new array each call";
  for (void *array : {first, second}) {
    const auto info = host::FindHandle(array);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->kind, host::HandleKind::Array);
    EXPECT_EQ(info->elementKind, 4) << "object references";
    // The bound is the last index, so the length is -1 + 1 = 0.
    EXPECT_EQ(info->upperBound, -1) << "no elements";
    EXPECT_EQ(info->references, 1) << "the caller's to release";
    // Gives back the one reference counted above; without it the balance check after the loop
    // would find both arrays outstanding.
    host::ReleaseHandle(array);
  }
  EXPECT_TRUE(host::HandlesBalanced());
  EXPECT_EQ(host::DebugMessages(), (std::vector<std::string>{"ZRK Debug: pathComponentCells",
                                                             "ZRK Debug: pathComponentCells"}));
}

TEST_F(CatalogPathCells, HostWithoutArraysGivesNil) {
  host::Scenario scenario;
  scenario.missing = {"RuntimeArrayCreateSingleDimBoundedArray"};
  UseHost(scenario);
  const CellsFunction cells = PathComponentCells();
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells(&instance_), nullptr);
  EXPECT_EQ(cells(&instance_), nullptr);
  // Asked again at each use, as every missing entry is.
  std::size_t asked = 0;
  for (const host::ResolverQuery &query : host::ResolverQueries()) {
    if (query.name == "RuntimeArrayCreateSingleDimBoundedArray") ++asked;
  }
  // Two calls make two queries, so a failed lookup is not remembered.
  EXPECT_EQ(asked, 2U);
  EXPECT_TRUE(host::DebugMessages().empty());
}

}  // namespace
}  // namespace zrk
