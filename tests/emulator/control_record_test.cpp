// A control record is read at the host's own offsets, its behaviour slot
// by slot, and made into a class record as far as its version goes.  The
// records are raw bytes with a distinct value at every field, so that a
// field read from a neighbour's place shows up as a wrong value.
#include "host/lib/records/control_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace zrk::host {
namespace {

namespace k = layout::control_record;
namespace c = layout::class_record;

template <std::size_t Size>
struct alignas(8) Raw {
  unsigned char bytes[Size] = {};
  template <typename T>
  void Put(std::size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
  }
  std::uint64_t Word(std::size_t offset) const {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + offset, sizeof word);
    return word;
  }
};

// Every slot of a behaviour holds its own number, from 0x100 up.
Raw<kDesktopBehaviourSlots * 8> NumberedBehaviour() {
  Raw<kDesktopBehaviourSlots * 8> behaviour;
  for (std::size_t i = 0; i < kDesktopBehaviourSlots; ++i) {
    behaviour.Put<std::uint64_t>(i * 8, 0x100 + i);
  }
  return behaviour;
}

// A control record with a distinct word in every list field.
Raw<k::kSize> Control(std::uint32_t version, const void *behaviour) {
  Raw<k::kSize> record;
  record.Put<std::uint32_t>(k::kVersion, version);
  record.Put(k::kName, static_cast<const char *>("DialZRK"));
  record.Put<std::uint64_t>(k::kDataSize, 40);
  record.Put<std::uint32_t>(k::kFlags, control_flag::kAcceptFocus | control_flag::kDesktop);
  record.Put<std::uint32_t>(k::kToolbarPicture, 7);
  record.Put<std::uint32_t>(k::kToolbarDownPicture, 8);
  record.Put<std::uint32_t>(k::kDefaultWidth, 120);
  record.Put<std::uint32_t>(k::kDefaultHeight, 40);
  record.Put(k::kBehaviour, behaviour);
  record.Put(k::kInterfaces, static_cast<const char *>("Dialled"));
  for (std::size_t offset = k::kProperties; offset < k::kSize; offset += 8) {
    if (offset == k::kBehaviour || offset == k::kForSystemUse || offset == k::kInterfaces) continue;
    record.Put<std::uint64_t>(offset, 0xA000 + offset);
  }
  return record;
}

TEST(ControlRecordTest, FieldsAndEveryCallbackAtTheirPlaces) {
  const auto behaviour = NumberedBehaviour();
  const auto record = Control(13, behaviour.bytes);
  const DecodedControl decoded = DecodeControl(record.bytes, false);
  EXPECT_EQ(decoded.version, 13);
  EXPECT_EQ(decoded.name, "DialZRK");
  EXPECT_EQ(decoded.dataSize, 40);
  EXPECT_EQ(decoded.flags, control_flag::kAcceptFocus | control_flag::kDesktop);
  EXPECT_EQ(decoded.toolbarPicture, 7U);
  EXPECT_EQ(decoded.toolbarDownPicture, 8U);
  EXPECT_EQ(decoded.defaultWidth, 120U);
  EXPECT_EQ(decoded.defaultHeight, 40U);
  EXPECT_EQ(decoded.interfaces, "Dialled");
  for (std::size_t i = 0; i < kCallbackCount; ++i) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(decoded.callbacks[i]), 0x100 + i)
        << CallbackName(static_cast<Callback>(i));
  }
  EXPECT_EQ(decoded.CallbacksSet().size(), kCallbackCount);
  EXPECT_STREQ(CallbackName(Callback::RedrawWithRects), "redrawWithRects");
  EXPECT_STREQ(CallbackName(Callback::ScaleFactorChanged), "scaleFactorChanged");
}

TEST(ControlRecordTest, NoBehaviourRecordSetsNoCallback) {
  const auto record = Control(13, nullptr);
  const DecodedControl decoded = DecodeControl(record.bytes, false);
  EXPECT_FALSE(decoded.hasBehaviour);
  EXPECT_TRUE(decoded.CallbacksSet().empty());
}

TEST(ControlRecordTest, MobileBehaviourHasItsOwnSlots) {
  constexpr std::size_t kSlot = 8;
  Raw<17 * kSlot> behaviour;
  behaviour.Put<std::uint64_t>(0 * kSlot, 0x11);  // constructor
  behaviour.Put<std::uint64_t>(3 * kSlot, 0x44);  // redraw
  behaviour.Put<std::uint64_t>(6 * kSlot, 0x77);  // pointerDrag
  behaviour.Put<std::uint64_t>(9 * kSlot, 0x99);  // reserved: never read as a callback
  const auto record = Control(13, behaviour.bytes);
  const DecodedControl decoded = DecodeControl(record.bytes, true);
  EXPECT_EQ(decoded.CallbacksSet(),
            (std::vector<std::string>{"constructor", "redraw", "pointerDrag"}));
  // Its instances are made with its own constructor.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(decoded.Function(Callback::Constructor)), 0x11U);
  EXPECT_EQ(decoded.Function(Callback::Redraw), nullptr);
}

// Which of the control's lists go into the class record, by version.
struct VersionCase {
  std::uint32_t version;
  bool shared;     // shared properties and methods
  bool delegates;  // delegates and enumerations
};

class ControlClassRecord : public testing::TestWithParam<VersionCase> {};

TEST_P(ControlClassRecord, CopiesTheListsItsVersionHas) {
  const VersionCase &v = GetParam();
  const auto behaviour = NumberedBehaviour();
  const auto record = Control(v.version, behaviour.bytes);
  const DecodedControl decoded = DecodeControl(record.bytes, false);
  Raw<c::kSize> made;
  const auto bytes = ClassRecordOf(record.bytes, decoded, "DesktopUIControl");
  std::memcpy(made.bytes, bytes.data(), bytes.size());

  EXPECT_EQ(made.Word(c::kName), record.Word(k::kName));
  EXPECT_STREQ(reinterpret_cast<const char *>(made.Word(c::kSuperName)), "DesktopUIControl");
  EXPECT_EQ(made.Word(c::kDataSize), 40U);
  EXPECT_EQ(made.Word(c::kConstructor), 0x100U);  // the behaviour's
  EXPECT_EQ(made.Word(c::kReserved1), 0x101U);    // its destructor
  const struct {
    std::size_t from, to;
  } always[] = {{k::kProperties, c::kProperties},
                {k::kPropertyCount, c::kPropertyCount},
                {k::kMethods, c::kMethods},
                {k::kMethodCount, c::kMethodCount},
                {k::kEvents, c::kEvents},
                {k::kEventCount, c::kEventCount},
                {k::kAttributes, c::kAttributes},
                {k::kAttributeCount, c::kAttributeCount},
                {k::kConstants, c::kConstants},
                {k::kConstantCount, c::kConstantCount},
                {k::kEventInstances, c::kEventInstances}};
  for (const auto &f : always) EXPECT_EQ(made.Word(f.to), record.Word(f.from)) << f.to;
  EXPECT_EQ(made.Word(c::kSharedProperties), v.shared ? record.Word(k::kSharedProperties) : 0);
  EXPECT_EQ(made.Word(c::kSharedMethodCount), v.shared ? record.Word(k::kSharedMethodCount) : 0);
  EXPECT_EQ(made.Word(c::kDelegates), v.delegates ? record.Word(k::kDelegates) : 0);
  EXPECT_EQ(made.Word(c::kEnumCount), v.delegates ? record.Word(k::kEnumCount) : 0);
  // The class decoder then reads delegates only from a record that has them.
  EXPECT_EQ(DecodeClass(made.bytes).delegates.has_value(), v.delegates);
}

INSTANTIATE_TEST_SUITE_P(Versions, ControlClassRecord,
                         testing::Values(VersionCase{8, false, false}, VersionCase{9, true, false},
                                         VersionCase{10, true, false}, VersionCase{11, true, true},
                                         VersionCase{13, true, true}));

}  // namespace
}  // namespace zrk::host
