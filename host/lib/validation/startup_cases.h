// The cases of a validation run that need nothing but a start-up, before
// any model of the plug-in is read: a load at each host version the part
// can meet and as each kind of application, the records checked and the
// entries asked for.
#pragma once

#include <string>
#include <vector>

#include "host/lib/validation/validation_case.h"

namespace zrk::host {

// The host versions a load is tried at: each year in which the host
// learnt a part, from the first that knows the part validated.
std::vector<double> HostVersionsFor(const std::string &part, int strictness);

// The cases that need nothing but a start-up.
std::vector<ValidationCase> StartupCases(const ValidationSettings &settings);

}  // namespace zrk::host
