#include "host/lib/calls/structure_call.h"

#include <cstdint>
#include <cstring>

namespace zrk::host {

namespace {

RegisterWord PointerWord(const void *at) {
  return {.integer = reinterpret_cast<std::uintptr_t>(at), .single = 0.0F, .real = 0.0};
}

// The register's bytes, as the structure holds them at `offset`.
RegisterWord Piece(const unsigned char *bytes, const StructurePassing::Piece &piece) {
  RegisterWord word;
  switch (piece.passedIn) {
    case RegisterClass::Integer:
      std::memcpy(&word.integer, bytes + piece.offset, piece.size);
      break;
    case RegisterClass::Single:
      std::memcpy(&word.single, bytes + piece.offset, piece.size);
      break;
    case RegisterClass::Double:
      std::memcpy(&word.real, bytes + piece.offset, piece.size);
      break;
  }
  return word;
}

}  // namespace

StructureBlock ZeroBlock(const StructureLayout &layout) {
  return StructureBlock((layout.size + 7) / 8 + 1, 0);
}

std::vector<unsigned char> BytesOf(const StructureBlock &block, const StructureLayout &layout) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(block.data());
  return {bytes, bytes + layout.size};
}

Result<void> AddStructureArgument(const StructureLayout &layout, bool byRef,
                                  const StructureBlock &block, std::vector<RegisterClass> &classes,
                                  std::vector<RegisterWord> &words) {
  if (byRef) {
    classes.push_back(RegisterClass::Integer);
    words.push_back(PointerWord(block.data()));
    return {};
  }
  const Result<StructurePassing> passing = PassByValue(layout, kHostCallConvention);
  if (!passing) return passing.Error();
  if (passing->byPointer) {
    // The callee may change the copy; the caller's value stays as it was.
    classes.push_back(RegisterClass::Integer);
    words.push_back(PointerWord(block.data()));
    return {};
  }
  const auto *bytes = reinterpret_cast<const unsigned char *>(block.data());
  for (const StructurePassing::Piece &piece : passing->registers) {
    classes.push_back(piece.passedIn);
    words.push_back(Piece(bytes, piece));
  }
  return {};
}

Result<StructureResult> PrepareStructureResult(const StructureLayout &layout,
                                               std::vector<RegisterClass> &classes,
                                               std::vector<RegisterWord> &words) {
  const Result<StructureReturn> how = ReturnByValue(layout, kHostCallConvention);
  if (!how) return how.Error();
  StructureResult result{.how = *how, .block = ZeroBlock(layout)};
  if (how->hidden) {
    classes.insert(classes.begin(), RegisterClass::Integer);
    words.insert(words.begin(), PointerWord(result.block.data()));
  }
  return result;
}

std::vector<unsigned char> StructureResultBytes(const StructureLayout &layout,
                                                StructureResult &result, const RegisterWord &word) {
  if (!result.how.hidden) {
    auto *bytes = reinterpret_cast<unsigned char *>(result.block.data());
    switch (result.how.passedIn) {
      case RegisterClass::Integer:
        std::memcpy(bytes, &word.integer, layout.size);
        break;
      case RegisterClass::Single:
        std::memcpy(bytes, &word.single, layout.size);
        break;
      case RegisterClass::Double:
        std::memcpy(bytes, &word.real, layout.size);
        break;
    }
  }
  return BytesOf(result.block, layout);
}

}  // namespace zrk::host
