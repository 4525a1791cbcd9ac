// Definition records built from fuzz input.  Every array and text is its
// own exact-sized heap block (the quiet elements of a long list share one
// text), so that a read past an element or past a terminating zero lands
// in a sanitizer's red zone.  Lists are consistent,
// absent with any count, or present with a count of 0; a count is never
// larger than the array it comes with, which no caller can check.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace zrk::fuzz {

// What a long list is and how rare: a list is long when a 16-bit draw is
// at least `from` (`nestedFrom` for one that hangs from a member), and
// then as long as one of `lengths`; never when there are none.
struct LongLists {
  std::span<const std::size_t> lengths;
  std::uint16_t from;
  std::uint16_t nestedFrom;
};

// Both sides of the library's limits, one list in 64 (one in 4,096
// inside a member).
inline constexpr std::size_t kLibraryLimitLengths[] = {999, 1000, 1001, 4000, 4001, 10000, 10001};
inline constexpr LongLists kLibraryLongLists{
    .lengths = kLibraryLimitLengths, .from = 0xFC00, .nestedFrom = 0xFFF0};

// The host's own records, which the library never reads or makes, as the
// host lays them out: a module's structure, and the words of an
// enumeration around its flags.
struct HostStructure {
  Text name;
  std::uint32_t flags;
  std::uint32_t padding;
  Text *fields;
  Count fieldCount;
  Count attributeCount;
  AttributeDefinition *attributes;
};
static_assert(sizeof(HostStructure) == 48);
struct HostEnumWords {
  Text name;  // in hostOwned1
  Text type;
  Text *fields;  // in hostOwned2
  Count fieldCount;
  Count attributeCount;
  AttributeDefinition *attributes;
};
HostEnumWords EnumWords(const EnumDefinition &enumeration);

class RecordBuilder {
 public:
  explicit RecordBuilder(FuzzedDataProvider &input, LongLists longLists = kLibraryLongLists)
      : input_(input), longLists_(longLists) {}

  // The records and everything they point to live as long as the builder.
  ClassDefinition *Class();
  ModuleDefinition *Module();

  double HostVersion();
  std::int32_t SdkVersion(double hostVersion);
  const char *PartName();

  std::uint32_t Flags();
  Text AnyText();

 private:
  // A list's length, and how many of its elements the input fills; the
  // rest of a long list are quiet: well-formed members that draw no line,
  // so that a list at a limit costs what its count does, not thousands of
  // messages.
  struct Shape {
    std::size_t length;
    std::size_t filled;
  };

  template <typename T>
  T *Block(std::size_t count);
  Text Copy(std::string_view text);

  // A list of `T`, its count written through `count`; elements filled by
  // `fill`.  `nested`: the list hangs from a member, not from the record.  Opaque lists (never read
  // by the plug-in) get a zero-sized block, so that any read of an element is caught.
  template <typename T, typename Fill>
  T *List(Count &count, Fill fill, bool nested);
  template <typename T>
  T *OpaqueList(Count &count);
  template <typename T, typename Fill>
  T *Elements(const Shape &shape, Fill fill);

  Shape Length(bool nested);
  Count AnyCount();
  AnyFunction Function();
  AttributeDefinition *Attributes(Count &count, bool nested);
  void Fill(MethodDefinition &method);
  void Fill(PropertyDefinition &property);
  void Fill(EventDefinition &event);
  void Fill(DelegateDefinition &delegate);
  void Fill(ConstantDefinition &constant);
  void Fill(AttributeDefinition &attribute);
  void Fill(EnumDefinition &enumeration);
  void Fill(HostStructure &structure);
  void Fill(Text &text);
  Text QuietText();
  void Quiet(MethodDefinition &method);
  void Quiet(PropertyDefinition &property);
  void Quiet(EventDefinition &event);
  void Quiet(DelegateDefinition &delegate);
  void Quiet(ConstantDefinition &constant);
  void Quiet(AttributeDefinition &attribute);
  void Quiet(EnumDefinition &enumeration);
  void Quiet(HostStructure &structure);
  void Quiet(Text &text);

  FuzzedDataProvider &input_;
  LongLists longLists_;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  bool longListMade_ = false;
  bool longTextMade_ = false;  // longer than 95 characters
  Text quietText_ = nullptr;   // one shared block for every quiet text
};

}  // namespace zrk::fuzz
