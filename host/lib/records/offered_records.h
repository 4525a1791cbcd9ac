// The records as an application of one kind sees them: a class or module
// whose target flags do not fit is left out, and so is each property,
// method, event, delegate, enumeration and structure of the others that
// does not fit (a constant carries no flags and follows its owner).
#pragma once

#include <vector>

#include "host/lib/emulator.h"

namespace zrk::host {

// For showing only: the decoded lists no longer line up with the arrays
// of the records, so members are read from the records themselves
// (ReadReceivedMembers).
std::vector<Registration> OfferedRegistrations(const std::vector<Registration> &registrations,
                                               Application application);

}  // namespace zrk::host
