// A structure as a call argument or result, as a C caller of the target
// hands it over: ByRef, a pointer to a block of the structure's size;
// by value, in the registers or as the pointer to a copy that the
// platform's convention gives a structure of that layout; a result in
// its register, or written through a pointer passed first.  Every block
// starts zero-filled, as a new Xojo structure does.
//
// What the register calls cannot do exactly (a copy on the stack, a
// result in two registers or through x8) is refused with the line that
// says so, never made with a slot of the wrong size.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "host/lib/calls/register_call.h"
#include "host/lib/calls/structure_layout.h"
#include "host/lib/result.h"

namespace zrk::host {

// A structure's bytes, 8-aligned, as long as the call needs them.
using StructureBlock = std::vector<std::uint64_t>;
StructureBlock ZeroBlock(const StructureLayout &layout);
std::vector<unsigned char> BytesOf(const StructureBlock &block, const StructureLayout &layout);

// Appends the register words that carry the argument; `block` must stay
// in place until the call returns.
Result<void> AddStructureArgument(const StructureLayout &layout, bool byRef,
                                  const StructureBlock &block, std::vector<RegisterClass> &classes,
                                  std::vector<RegisterWord> &words);

// A structure result: how it comes back, and where.
struct StructureResult {
  StructureReturn how;
  StructureBlock block;  // written by the callee when `how.hidden`
};
// Prepares the result; for a hidden one, puts its pointer first.
Result<StructureResult> PrepareStructureResult(const StructureLayout &layout,
                                               std::vector<RegisterClass> &classes,
                                               std::vector<RegisterWord> &words);
// The result's bytes once the call returned `word`.
std::vector<unsigned char> StructureResultBytes(const StructureLayout &layout,
                                                StructureResult &result, const RegisterWord &word);

}  // namespace zrk::host
