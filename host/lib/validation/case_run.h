// Plays one case in this process and judges it.  A case fails when one
// of its actions cannot be carried out, when the plug-in misused the
// host's handles, when it kept strings or objects once every instance
// had ended, and (as the case asks) when its records do not pass the
// host's checks or it asked for an entry the host does not know.  A
// crash is not caught here: in a child process the fault report ends
// the child with its line, which the parent shows.
#pragma once

#include <string>

#include "host/lib/result.h"
#include "host/lib/validation/validation_case.h"

namespace zrk::host {

Result<void> RunCaseHere(const std::string &library, const ValidationCase &validationCase);

}  // namespace zrk::host
