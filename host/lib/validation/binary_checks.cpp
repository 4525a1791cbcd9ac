#include "host/lib/validation/binary_checks.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace zrk::host {

namespace {

constexpr const char *kEntryPoint = "REALPluginMain";

// ELF64 numbers, as the format defines them.
constexpr std::uint32_t kShtDynsym = 11;
constexpr std::uint32_t kShtGnuVerneed = 0x6FFFFFFE;
constexpr std::uint16_t kShnUndef = 0;
constexpr unsigned kStbLocal = 0;
constexpr unsigned kStvDefault = 0;
constexpr std::size_t kSymbolSize = 24;
constexpr std::size_t kSectionHeaderSize = 64;

// Little-endian reads that fail outside the bytes.
class Bytes {
 public:
  explicit Bytes(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  template <typename T>
  std::optional<T> At(std::uint64_t offset) const {
    if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return std::nullopt;
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      value = static_cast<T>(value | (static_cast<T>(bytes_[offset + i]) << (8 * i)));
    }
    return value;
  }
  // A zero-terminated name that lies wholly inside.
  std::optional<std::string> Name(std::uint64_t offset) const {
    if (offset >= bytes_.size()) return std::nullopt;
    const auto *start = bytes_.data() + offset;
    const void *end = std::memchr(start, 0, bytes_.size() - offset);
    if (end == nullptr) return std::nullopt;
    return std::string(reinterpret_cast<const char *>(start),
                       static_cast<const unsigned char *>(end) - start);
  }

 private:
  std::span<const unsigned char> bytes_;
};

struct Section {
  std::uint32_t type = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint32_t link = 0;
  std::uint32_t info = 0;
};

Result<std::vector<Section>> ElfSections(const Bytes &b) {
  const auto table = b.At<std::uint64_t>(0x28);
  const auto entrySize = b.At<std::uint16_t>(0x3A);
  const auto count = b.At<std::uint16_t>(0x3C);
  if (!table || !entrySize || !count || *entrySize != kSectionHeaderSize) {
    return Failure("its ELF header is cut short or names no section table");
  }
  std::vector<Section> sections;
  for (std::uint16_t i = 0; i < *count; ++i) {
    const std::uint64_t at = *table + std::uint64_t{i} * kSectionHeaderSize;
    const auto type = b.At<std::uint32_t>(at + 4);
    const auto offset = b.At<std::uint64_t>(at + 24);
    const auto size = b.At<std::uint64_t>(at + 32);
    const auto link = b.At<std::uint32_t>(at + 40);
    const auto info = b.At<std::uint32_t>(at + 44);
    if (!type || !offset || !size || !link || !info)
      return Failure("its section table is cut short");
    sections.push_back({*type, *offset, *size, *link, *info});
  }
  return sections;
}

Result<std::vector<std::string>> ElfExports(const Bytes &b) {
  const Result<std::vector<Section>> sections = ElfSections(b);
  if (!sections) return sections.Error();
  std::vector<std::string> names;
  for (const Section &s : *sections) {
    if (s.type != kShtDynsym || s.link >= sections->size()) continue;
    const Section &strings = (*sections)[s.link];
    for (std::uint64_t at = s.offset + kSymbolSize; at + kSymbolSize <= s.offset + s.size;
         at += kSymbolSize) {
      const auto name = b.At<std::uint32_t>(at);
      const auto info = b.At<std::uint8_t>(at + 4);
      const auto other = b.At<std::uint8_t>(at + 5);
      const auto index = b.At<std::uint16_t>(at + 6);
      if (!name || !info || !other || !index) return Failure("its symbol table is cut short");
      if (*index == kShnUndef || (*info >> 4) == kStbLocal || (*other & 3) != kStvDefault) continue;
      const auto text = b.Name(strings.offset + *name);
      if (!text) return Failure("a symbol's name lies outside the file");
      names.push_back(*text);
    }
  }
  return names;
}

// The export directory's names: data directory 0 of the optional header,
// its RVAs mapped to the file through the section table.
Result<std::vector<std::string>> PeExports(const Bytes &b) {
  const auto pe = b.At<std::uint32_t>(0x3C);
  if (!pe) return Failure("its DOS header is cut short");
  const auto sectionCount = b.At<std::uint16_t>(*pe + 6);
  const auto optionalSize = b.At<std::uint16_t>(*pe + 20);
  const std::uint64_t optional = std::uint64_t{*pe} + 24;
  const auto exportRva = b.At<std::uint32_t>(optional + 112);
  if (!sectionCount || !optionalSize || !exportRva) return Failure("its PE header is cut short");
  const std::uint64_t table = optional + *optionalSize;
  const auto fileOffset = [&](std::uint32_t rva) -> std::optional<std::uint64_t> {
    for (std::uint16_t i = 0; i < *sectionCount; ++i) {
      const std::uint64_t at = table + std::uint64_t{i} * 40;
      const auto size = b.At<std::uint32_t>(at + 8);
      const auto address = b.At<std::uint32_t>(at + 12);
      const auto raw = b.At<std::uint32_t>(at + 20);
      if (!size || !address || !raw) return std::nullopt;
      if (rva >= *address && rva - *address < *size) return std::uint64_t{*raw} + (rva - *address);
    }
    return std::nullopt;
  };
  std::vector<std::string> names;
  if (*exportRva == 0) return names;
  const auto directory = fileOffset(*exportRva);
  if (!directory) return Failure("its export directory lies outside every section");
  const auto count = b.At<std::uint32_t>(*directory + 24);
  const auto namesRva = b.At<std::uint32_t>(*directory + 32);
  const auto namesAt = namesRva ? fileOffset(*namesRva) : std::nullopt;
  if (!count || (*count > 0 && !namesAt)) return Failure("its export directory is cut short");
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto rva = b.At<std::uint32_t>(*namesAt + std::uint64_t{i} * 4);
    const auto at = rva ? fileOffset(*rva) : std::nullopt;
    const auto name = at ? b.Name(*at) : std::nullopt;
    if (!name) return Failure("an exported name lies outside the file");
    names.push_back(*name);
  }
  return names;
}

// "2.17" as numbers, to compare part by part.
std::vector<unsigned long> VersionParts(const std::string &text) {
  std::vector<unsigned long> parts;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t used = 0;
    try {
      parts.push_back(std::stoul(text.substr(at), &used));
    } catch (...) {
      break;
    }
    at += used + 1;
  }
  return parts;
}

}  // namespace

bool IsElfImage(std::span<const unsigned char> bytes) {
  return bytes.size() >= 4 && bytes[0] == 0x7F && bytes[1] == 'E' && bytes[2] == 'L' &&
         bytes[3] == 'F';
}

Result<std::vector<std::string>> ExportedNames(std::span<const unsigned char> bytes) {
  const Bytes b(bytes);
  if (IsElfImage(bytes)) return ElfExports(b);
  if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z') return PeExports(b);
  return Failure("neither an ELF nor a PE file");
}

Result<std::vector<std::string>> NeededVersions(std::span<const unsigned char> bytes) {
  const Bytes b(bytes);
  const Result<std::vector<Section>> sections = ElfSections(b);
  if (!sections) return sections.Error();
  std::vector<std::string> versions;
  for (const Section &s : *sections) {
    if (s.type != kShtGnuVerneed || s.link >= sections->size()) continue;
    const std::uint64_t strings = (*sections)[s.link].offset;
    std::uint64_t need = s.offset;
    for (std::uint32_t n = 0; n < s.info; ++n) {
      const auto auxCount = b.At<std::uint16_t>(need + 2);
      const auto auxOffset = b.At<std::uint32_t>(need + 8);
      const auto next = b.At<std::uint32_t>(need + 12);
      if (!auxCount || !auxOffset || !next) return Failure("its version needs are cut short");
      std::uint64_t aux = need + *auxOffset;
      for (std::uint16_t a = 0; a < *auxCount; ++a) {
        const auto name = b.At<std::uint32_t>(aux + 8);
        const auto following = b.At<std::uint32_t>(aux + 12);
        const auto text = name ? b.Name(strings + *name) : std::nullopt;
        if (!following || !text) return Failure("its version needs are cut short");
        versions.push_back(*text);
        aux += *following;
      }
      if (*next == 0) break;
      need += *next;
    }
  }
  return versions;
}

Result<void> CheckOnlyEntryExported(std::span<const unsigned char> bytes) {
  const Result<std::vector<std::string>> names = ExportedNames(bytes);
  if (!names) return names.Error();
  bool entry = false;
  for (const std::string &name : *names) {
    if (name == kEntryPoint) {
      entry = true;
    } else {
      return Failure("it exports \"" + name + "\" besides " + kEntryPoint);
    }
  }
  if (!entry) return Failure(std::string("it does not export ") + kEntryPoint);
  return {};
}

Result<void> CheckGlibcVersions(std::span<const unsigned char> bytes, const char *oldest) {
  const Result<std::vector<std::string>> versions = NeededVersions(bytes);
  if (!versions) return versions.Error();
  const std::vector<unsigned long> limit = VersionParts(oldest);
  const std::string prefix = "GLIBC_";
  for (const std::string &version : *versions) {
    if (version.compare(0, prefix.size(), prefix) != 0) continue;
    if (VersionParts(version.substr(prefix.size())) > limit) {
      return Failure("it needs " + version + ", newer than glibc " + oldest);
    }
  }
  return {};
}

}  // namespace zrk::host
