// Plays one case in this process and judges it.  A case fails when one
// of its actions cannot be carried out, when the plug-in misused the
// host's handles, when it kept strings or objects once every instance
// had ended, and (as the case asks) when its records do not pass the
// host's checks or it asked for an entry the host does not know.  A
// crash is not caught here: in a child process the fault report ends
// the child with its line, which the parent shows.
#pragma once

#include <string>
#include <vector>

#include "host/lib/result.h"
#include "host/lib/validation/validation_case.h"

namespace zrk::host {

// `asked`, when given, receives every entry the host answered during the
// case, once each, in the order first asked.
Result<void> RunCaseHere(const std::string &library, const ValidationCase &validationCase,
                         std::vector<std::string> *asked = nullptr);

// The case with `entry` withheld from its start: the plug-in must not
// crash on the null, and a host action it then cannot carry out ends the
// case without failing it.
ValidationCase Withholding(const ValidationCase &validationCase, const std::string &entry);

}  // namespace zrk::host
