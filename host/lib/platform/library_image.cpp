// The checks of library_image.h.  Every number read from the file is
// untrusted: offsets and counts are combined without overflow and read
// only where they lie inside the head.
#include "host/lib/platform/library_image.h"

#include <cstring>

namespace zrk::host {

namespace {

template <typename T>
bool ReadAt(std::span<const unsigned char> head, std::uint64_t offset, T &value) {
  if (offset > head.size() || head.size() - offset < sizeof value) return false;
  std::memcpy(&value, head.data() + offset, sizeof value);  // both formats are little-endian
  return true;
}

// offset + count * each, or none when it does not fit 64 bits.
bool End(std::uint64_t offset, std::uint64_t count, std::uint64_t each, std::uint64_t &end) {
  std::uint64_t bytes = 0;
  return !__builtin_mul_overflow(count, each, &bytes) &&
         !__builtin_add_overflow(offset, bytes, &end);
}

std::string CutShort(const char *what, std::uint64_t end, std::uint64_t size) {
  return std::string("cut short: ") + what + " ends at byte " + std::to_string(end) + " of " +
         std::to_string(size);
}

std::string Hex(std::uint32_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "0x";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
  return out;
}

// ---- ELF ----

namespace elf {
constexpr std::size_t kHeaderSize = 64;
constexpr unsigned char kMagic[] = {0x7F, 'E', 'L', 'F'};
constexpr unsigned char kClass64 = 2;
constexpr unsigned char kLittleEndian = 1;
constexpr std::uint16_t kSharedObject = 3;  // ET_DYN
constexpr std::uint16_t kProgramHeaderSize = 56;
constexpr std::uint16_t kSectionHeaderSize = 64;
constexpr std::uint32_t kLoad = 1;  // PT_LOAD
}  // namespace elf

const char *ElfMachineName(std::uint16_t machine) {
  switch (machine) {
    case 3:
      return "i386";
    case 40:
      return "arm";
    case kElfMachineX86_64:
      return "x86-64";
    case kElfMachineAArch64:
      return "aarch64";
    default:
      return "another";
  }
}

}  // namespace

Result<void> CheckElfImage(std::span<const unsigned char> head, std::uint64_t size,
                           std::uint16_t machine) {
  if (size == 0) return Failure("file too short");
  if (head.size() < sizeof elf::kMagic ||
      std::memcmp(head.data(), elf::kMagic, sizeof elf::kMagic) != 0) {
    return Failure("invalid ELF header");  // as the loader says it
  }
  if (head.size() < elf::kHeaderSize) return Failure("file too short");
  if (head[4] != elf::kClass64) return Failure("wrong ELF class: not ELFCLASS64");
  if (head[5] != elf::kLittleEndian) return Failure("ELF file data encoding not little-endian");
  std::uint16_t type = 0;
  std::uint16_t fileMachine = 0;
  std::uint64_t programOffset = 0;
  std::uint64_t sectionOffset = 0;
  std::uint16_t programSize = 0;
  std::uint16_t programCount = 0;
  std::uint16_t sectionSize = 0;
  std::uint16_t sectionCount = 0;
  (void)ReadAt(head, 16, type);
  (void)ReadAt(head, 18, fileMachine);
  (void)ReadAt(head, 32, programOffset);
  (void)ReadAt(head, 40, sectionOffset);
  (void)ReadAt(head, 54, programSize);
  (void)ReadAt(head, 56, programCount);
  (void)ReadAt(head, 58, sectionSize);
  (void)ReadAt(head, 60, sectionCount);
  if (type != elf::kSharedObject)
    return Failure("not a shared library (ELF type " + std::to_string(type) + ")");
  if (fileMachine != machine) {
    return Failure(std::string("a library for ") + ElfMachineName(fileMachine) + " (ELF machine " +
                   std::to_string(fileMachine) + "), not for this machine's " +
                   ElfMachineName(machine));
  }
  if (programCount == 0 || programSize != elf::kProgramHeaderSize) {
    return Failure("no program headers of the 64-bit size");
  }
  std::uint64_t end = 0;
  if (!End(programOffset, programCount, programSize, end) || end > size) {
    return Failure(CutShort("its program headers", end, size));
  }
  for (std::uint64_t i = 0; i < programCount; ++i) {
    const std::uint64_t at = programOffset + i * programSize;
    std::uint32_t kind = 0;
    std::uint64_t offset = 0;
    std::uint64_t fileSize = 0;
    if (!ReadAt(head, at, kind) || !ReadAt(head, at + 8, offset) ||
        !ReadAt(head, at + 32, fileSize)) {
      break;  // beyond the head: the loader reads them from a file long enough
    }
    if (kind == elf::kLoad && (!End(offset, 1, fileSize, end) || end > size)) {
      return Failure(CutShort("a segment", end, size));
    }
  }
  if (sectionCount != 0) {
    if (sectionSize != elf::kSectionHeaderSize)
      return Failure("a section table of the wrong entry size");
    if (!End(sectionOffset, sectionCount, sectionSize, end) || end > size) {
      return Failure(CutShort("its section table", end, size));
    }
  }
  return {};
}

Result<void> CheckPeImage(std::span<const unsigned char> head, std::uint64_t size,
                          std::uint16_t machine) {
  constexpr const char *kNotLibrary = "not a library for this machine";  // as Windows says it
  std::uint32_t peOffset = 0;
  if (head.size() < 64 || head[0] != 'M' || head[1] != 'Z' || !ReadAt(head, 0x3C, peOffset)) {
    return Failure(kNotLibrary);
  }
  std::uint32_t signature = 0;
  if (!ReadAt(head, peOffset, signature) || signature != 0x00004550) {  // "PE\0\0"
    return Failure(size > peOffset ? kNotLibrary : CutShort("its PE header", peOffset, size));
  }
  std::uint16_t fileMachine = 0;
  std::uint16_t sectionCount = 0;
  std::uint16_t optionalSize = 0;
  std::uint16_t characteristics = 0;
  std::uint16_t optionalMagic = 0;
  if (!ReadAt(head, peOffset + 4, fileMachine) || !ReadAt(head, peOffset + 6, sectionCount) ||
      !ReadAt(head, peOffset + 20, optionalSize) || !ReadAt(head, peOffset + 22, characteristics) ||
      !ReadAt(head, peOffset + 24, optionalMagic)) {
    return Failure(CutShort("its PE header", peOffset + 26, size));
  }
  if (fileMachine != machine) {
    return Failure("a library for another machine (PE machine " + Hex(fileMachine) + ", not " +
                   Hex(machine) + ")");
  }
  constexpr std::uint16_t kDll = 0x2000;  // IMAGE_FILE_DLL
  constexpr std::uint16_t kPe32Plus = 0x20B;
  if ((characteristics & kDll) == 0) return Failure("not a DLL");
  if (optionalMagic != kPe32Plus) return Failure("not a 64-bit (PE32+) image");
  constexpr std::uint64_t kSectionHeaderSize = 40;
  const std::uint64_t table = std::uint64_t{peOffset} + 24 + optionalSize;
  std::uint64_t end = 0;
  if (!End(table, sectionCount, kSectionHeaderSize, end) || end > size) {
    return Failure(CutShort("its section table", end, size));
  }
  for (std::uint64_t i = 0; i < sectionCount; ++i) {
    const std::uint64_t at = table + i * kSectionHeaderSize;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
    if (!ReadAt(head, at + 16, rawSize) || !ReadAt(head, at + 20, rawOffset)) break;
    if (rawOffset != 0 && (!End(rawOffset, 1, rawSize, end) || end > size)) {
      return Failure(CutShort("a section", end, size));
    }
  }
  return {};
}

}  // namespace zrk::host
