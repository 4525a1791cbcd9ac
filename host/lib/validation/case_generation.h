// The cases of a validation run made from what the plug-in registered,
// by strictness (validation_case.h for the levels), in a fixed order that
// depends only on the plug-in, the strictness and the seed: a child
// process makes the same list and plays the case it is given by its
// number.  Those that need only a start-up are startup_cases.h's.
//
//   middle   every class made and released; every property read and
//            written back; every method, shared member and global method called with neutral
//            values; every event unhandled and handled; each entry the
//            plug-in asked for withheld in turn
//   high     values drawn from the seed: extreme integers, NaN and the
//            infinities, empty, huge and badly encoded strings, Nil, empty
//            arrays; the host out of memory; each member the plug-in marks
//            thread-safe called (a property read, and written back) from
//            several threads at once
#pragma once

#include <vector>

#include "host/lib/validation/plugin_model.h"
#include "host/lib/validation/validation_case.h"

namespace zrk::host {

// The cases made from what the start-up registered.
std::vector<ValidationCase> MemberCases(const PluginModel &model,
                                        const ValidationSettings &settings);

}  // namespace zrk::host
