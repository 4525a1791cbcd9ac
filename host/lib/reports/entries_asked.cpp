#include "host/lib/reports/entries_asked.h"

namespace zrk::host {

EntriesAsked GroupEntriesAsked(const std::vector<ResolverQuery> &queries) {
  EntriesAsked groups;
  for (const ResolverQuery &q : queries) {
    if (!q.answered) {
      groups.missing.Add(q.name);
    } else if (IsNeutralEntryName(q.name)) {
      groups.neutral.Add(q.name);
    } else {
      groups.answered.Add(q.name);
    }
  }
  return groups;
}

}  // namespace zrk::host
