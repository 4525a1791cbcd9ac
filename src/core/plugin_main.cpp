/*
 * Runs the start-up sequence that begins when the host calls REALPluginMain: read the host's
 * version through the resolver, derive the SDK version from it, announce that version, then hand
 * over the records that suit this host. The order matters, because the row filter and the load
 * message read HostVersion and SdkVersion as the earlier steps left them. With a null resolver
 * only the SDK version is settled, and no record is registered.
 */
#include "core/plugin_main.h"

#include "core/ascii_text.h"
#include "core/hand_over_table.h"
#include "core/plugin_state.h"
#include "core/record_snapshots.h"
#include "core/submission.h"
#include "platform/platform.h"
#include "runtime/trace.h"

namespace zrk {

constinit std::int32_t SdkVersion = 15;
constinit const char *PartName = nullptr;
// Kept, with the marker it points to, even where nothing reads it.
[[gnu::used]] constinit const char *VersionMarker = nullptr;

namespace {

constexpr const char kVersionMarker[] = "$$ Plugin version: 23.5 (2023) $$";

// The first row that holds gives the SDK version.
struct SdkVersionRow {
  double fromHostVersion;
  std::int32_t sdkVersion;
};
// Newest first, because ChooseSdkVersion stops at the first match; in ascending order each host
// from 2012 on would get 10.
constexpr SdkVersionRow kSdkVersions[] = {
    {.fromHostVersion = 2013.04, .sdkVersion = 13},
    {.fromHostVersion = 2013.03, .sdkVersion = 12},
    {.fromHostVersion = 2013.0, .sdkVersion = 11},
    {.fromHostVersion = 2012.0, .sdkVersion = 10},
};
constexpr std::int32_t kOldestSdkVersion = 9;

bool HostGets(const HandOverRow &row) {
  switch (row.hosts) {
    case HostsGetting::All:
      return true;
    case HostsGetting::After:
      // After leaves out the row's own version and From includes it: for a row with 2013.0, host
      // 2013.0 passes From but not After.
      return HostVersion > row.hostVersion;
    case HostsGetting::From:
      return HostVersion >= row.hostVersion;
  }
  return false;
}

}  // namespace

std::int32_t ChooseSdkVersion(double hostVersion) {
  // Host 2013.035 fails 2013.04, passes 2013.03 and gets 12; host 0.0 passes no row and gets 9.
  for (const SdkVersionRow &row : kSdkVersions) {
    if (hostVersion >= row.fromHostVersion) return row.sdkVersion;
  }
  return kOldestSdkVersion;
}

bool DebugRequested(const char *value) {
  if (value == nullptr) return false;
  return EqualsIgnoringCase(value, "1") || EqualsIgnoringCase(value, "true") ||
         EqualsIgnoringCase(value, "yes");
}

void SetupPluginPart(const char *partName) {
  PartName = partName;
  VersionMarker = kVersionMarker;

  // Longer than any accepted value; a value that does not fit is none of
  // them.  Zeroed, so that nothing unset is ever read even if the
  // platform's answer were wrong.
  char value[8] = {};
  if (platform::ReadEnvironment("ZRKDEBUG", value, sizeof value) && DebugRequested(value)) {
    DebugSwitch.store(1, std::memory_order_relaxed);
  }

  if (DebugOn() && REALinRuntime() == 0 && DebugOn()) {
    ReportMessage("Loading %s in Xojo %.2f and plugin SDK version %d...", Shown(partName),
                  HostVersion, static_cast<int>(SdkVersion));
  }

  // Warns once for each space, so a name with two spaces gives two lines; a null name skips the
  // loop.
  for (const char *c = partName; c != nullptr && *c != '\0'; ++c) {
    if (*c == ' ') DebugTraceString("Warning: plugin name containts space character", partName);
  }
}

void RegisterPluginClasses() {
  SetupPluginPart("NSControl");

#if defined(ZRK_TEST_SEAMS)
  // Hand-over adapts the records in place; tests put them back between runs.
  for (const HandOverRow &row : CatalogueHandOver.records) RememberRecordForTesting(row.record);
#endif

  for (const HandOverRow &row : CatalogueHandOver.records) {
    if (!HostGets(row)) continue;
    if (row.kind == HandOverKind::Class) {
      RegisterClassChecked(row.record);
    } else {
      RegisterClassExtensionChecked(row.record);
    }
  }
}

#if defined(ZRK_TEST_SEAMS)
void ResetPluginStateForTesting() {
  HostVersion = 0.0;
  SdkVersion = 15;
  PartName = nullptr;
  VersionMarker = nullptr;
  DebugSwitch.store(0, std::memory_order_relaxed);
  ResetHostEntriesForTesting();
  RestoreRecordsForTesting();
}
#endif

}  // namespace zrk

extern "C" void REALPluginMain(zrk::HostResolverFunction resolver) {
  using namespace zrk;
  SetHostResolver(resolver);

  if (resolver != nullptr) {
    // A host without this entry leaves HostVersion as it was, and start-up goes on with that
    // value.
    if (const auto getVersion = startup_entry::REALGetRBVersion(resolver)) {
      HostVersion = getVersion();
    }
  }
  SdkVersion = ChooseSdkVersion(HostVersion);
  if (resolver == nullptr) return;

  // The announcement comes before the first record; if the host lacks the entry, registration
  // still follows.
  if (const auto announce = startup_entry::RegisterPluginVersion(resolver)) announce(SdkVersion);
  RegisterPluginClasses();
}
