// How a transcript shows the lives of handles: an instance destroyed,
// and every handle still alive with its references.
#pragma once

#include <string>
#include <vector>

#include "host/lib/instances/instance_memory.h"

namespace zrk::host {

// "#1 SquareZRK destroyed: destructors of SquareZRK, ShapeZRK".
std::string DescribeDestruction(const DestroyedInstance &destroyed);

// "leak: #3 NodeZRK, #4 NodeZRK hold one another in a cycle of
// references; never destroyed".
std::string DescribeLeak(const std::vector<unsigned> &cycle);

// "live: #1 SquareZRK (1 reference), #4 "ab" encoding 0x08000100 (2
// references)", or "no live handles".
std::string DescribeLiveHandles();

}  // namespace zrk::host
