// A test seam over the allocation seam: a test build can make the n-th
// allocation from now on fail, to prove that every way out is clean.
#pragma once

#include <cstdint>

namespace zrk::platform {

// 0 disarms; n > 0 makes the n-th following allocation fail (once).
void FailAllocationAfter(std::uint64_t n);
// Allocations asked for since the seam was last armed or disarmed.
std::uint64_t AllocationsSinceArmed();

// True when the allocation now being made is to fail.  Always false in
// the shipped library, where the seam is compiled out.
bool AllocationShouldFail();

// Blocks given out and not yet taken back, since load: a test compares
// it before and after to prove that each block came back.  Always 0 in
// the shipped library.
std::uint64_t BlocksOutstanding();
// Where the platform notes each block it gives out (null is none) and
// each it takes back.
void NoteBlockGiven(const void *block);
void NoteBlockTakenBack(const void *block);

}  // namespace zrk::platform
