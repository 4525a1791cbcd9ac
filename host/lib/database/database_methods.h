// The host's own methods of Database, as Xojo code calls them on any
// database object: each calls the engine's callback with the plug-in's
// connection.  A null callback, or an object no engine stands behind, is
// the host's to handle: a select gives Nil, the others do nothing.
//
//   Var rs As RowSet = db.SelectSQL("SELECT 1")  ' directSQLSelect
//   db.ExecuteSQL("DELETE FROM t")               ' directSQLExecute
//   db.CommitTransaction                         ' commit
//   db.Close                                     ' closeDatabase, once
#pragma once

#include <string>
#include <vector>

#include "host/lib/calls/member_lookup.h"

namespace zrk::host {

// The methods of the name when `lineage` (a host class and its supers)
// holds Database; none otherwise.
std::vector<Candidate> DatabaseMethodCandidates(const std::vector<std::string> &lineage,
                                                const MemberQuery &query);

}  // namespace zrk::host
