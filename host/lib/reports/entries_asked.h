// What the plug-in asked the resolver for, in three groups, each name
// once in the order first asked: answered with a behaviour, answered
// with a neutral value (neutral_entry_list.h), and not given (withheld
// by the scenario, or a name the host has no row for).
#pragma once

#include <vector>

#include "host/lib/emulator.h"
#include "host/lib/text/listed_once.h"

namespace zrk::host {

struct EntriesAsked {
  ListedOnce answered;
  ListedOnce neutral;
  ListedOnce missing;
};

EntriesAsked GroupEntriesAsked(const std::vector<ResolverQuery> &queries);

}  // namespace zrk::host
