// What core takes from the catalogue: one table, which catalog/ defines
// and start-up walks, of the records in the order the host receives them,
// each with the hosts that get it, and the property every extension
// module shares.  Core includes nothing of catalog/; the link joins them.
//
//   {.record = &NSControlZRKClass, .kind = HandOverKind::Class},
#pragma once

#include <span>

#include "core/records.h"

namespace zrk {

enum class HandOverKind : unsigned char { Class, ClassExtension };

// Which hosts get a record, by their version.
enum class HostsGetting : unsigned char {
  All,
  After,  // those after `hostVersion`
  From,   // those from `hostVersion` on
};

struct HandOverRow {
  ClassDefinition *record;  // adapted in place by hand-over
  HandOverKind kind;
  HostsGetting hosts = HostsGetting::All;
  double hostVersion = 0.0;
};

struct HandOverTable {
  std::span<const HandOverRow> records;  // in hand-over order
  PropertyDefinition *extensionModuleProperty;
};

// Constant data, so nothing runs at load (catalog/hand_over_table.cpp).
extern constinit const HandOverTable CatalogueHandOver;

}  // namespace zrk
