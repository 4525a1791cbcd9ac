// Zero-filled memory blocks: every heap block of the library comes from
// AllocateZeroedBlock and goes back through FreeBlock.
#pragma once

#include <cstdint>

namespace zrk {

// Null for a size of 0 or less, and when no memory is left.
void *AllocateZeroedBlock(std::int64_t size);
// Takes back a block from AllocateZeroedBlock; null is ignored.
void FreeBlock(void *block);

// Owns one block and returns it on every way out of its scope.
class ZeroedBlock {
 public:
  explicit ZeroedBlock(std::int64_t size) : block_(AllocateZeroedBlock(size)) {}
  ~ZeroedBlock() { FreeBlock(block_); }
  ZeroedBlock(const ZeroedBlock &) = delete;
  ZeroedBlock &operator=(const ZeroedBlock &) = delete;

  void *get() const { return block_; }
  explicit operator bool() const { return block_ != nullptr; }

 private:
  void *block_;
};

}  // namespace zrk
