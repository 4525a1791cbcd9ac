// How a transcript shows the lives of handles: an instance destroyed,
// and every handle still alive with its references.
#pragma once

#include <string>
#include <vector>

#include "host/lib/instances/instance_memory.h"

namespace zrk::host {

// "#1 SquareZRK destroyed: destructors of SquareZRK, ShapeZRK".
std::string DescribeDestruction(const DestroyedInstance &destroyed);

// "leak: a cycle of references keeps #3 NoteZRK, #4 NoteZRK alive; the
// host never destroys them": one group of LeakedInstances().
std::string DescribeLeak(const std::vector<unsigned> &cycle);

// "live: #1 SquareZRK (1 reference), #4 "ab" encoding 0x08000100 (2
// references)", or "no live handles".
std::string DescribeLiveHandles();

}  // namespace zrk::host
