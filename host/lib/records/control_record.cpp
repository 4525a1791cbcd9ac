#include "host/lib/records/control_record.h"

#include <cstring>

namespace zrk::host {

namespace {

using Bytes = const unsigned char *;

template <typename T>
T Read(Bytes base, std::size_t offset) {
  T value;
  std::memcpy(&value, base + offset, sizeof value);
  return value;
}

void *PointerAt(Bytes base, std::size_t offset) {
  return reinterpret_cast<void *>(static_cast<std::uintptr_t>(Read<std::uint64_t>(base, offset)));
}

DecodedText Text(Bytes base, std::size_t offset) {
  const auto *text = static_cast<const char *>(PointerAt(base, offset));
  if (text == nullptr) return std::nullopt;
  return std::string(text, strnlen(text, 1 << 16));
}

// The names, in the order of Callback.
constexpr const char *kCallbackNames[] = {
    "constructor",
    "destructor",
    "redraw",
    "click",
    "mouseDrag",
    "mouseUp",
    "gainedFocus",
    "lostFocus",
    "keyDown",
    "open",
    "close",
    "backgroundIdle",
    "drawOffscreen",
    "setSpecialBackground",
    "constantChanging",
    "droppedNewInstance",
    "mouseEnter",
    "mouseExit",
    "mouseMove",
    "stateChanged",
    "action",
    "controlHandleGetter",
    "mouseWheel",
    "enableMenuItems",
    "menuItemAction",
    "acceptFocus",
    "keyUp",
    "redrawWithRects",
    "unfilteredKeyDown",
    "scaleFactorChanged",
};
static_assert(std::size(kCallbackNames) == kCallbackCount, "one name per callback slot");

constexpr const char *kMobileCallbackNames[] = {
    "constructor", "destructor", "controlHandleGetter", "redraw",
    "pointerDown", "pointerUp",  "pointerDrag",
};
static_assert(std::size(kMobileCallbackNames) == kMobileCallbackCount,
              "one name per mobile callback slot");

template <std::size_t N>
void Copy(Bytes from, std::size_t fromOffset, std::array<unsigned char, N> &to,
          std::size_t toOffset) {
  std::memcpy(to.data() + toOffset, from + fromOffset, 8);
}

}  // namespace

const char *CallbackName(Callback callback) {
  return kCallbackNames[static_cast<std::size_t>(callback)];
}

const char *MobileCallbackName(MobileCallback callback) {
  return kMobileCallbackNames[static_cast<std::size_t>(callback)];
}

std::vector<std::string> DecodedControl::CallbacksSet() const {
  std::vector<std::string> names;
  if (mobile) {
    for (std::size_t i = 0; i < kMobileCallbackCount; ++i) {
      if (mobileCallbacks[i] != nullptr) names.emplace_back(kMobileCallbackNames[i]);
    }
  } else {
    for (std::size_t i = 0; i < kCallbackCount; ++i) {
      if (callbacks[i] != nullptr) names.emplace_back(kCallbackNames[i]);
    }
  }
  return names;
}

DecodedControl DecodeControl(const void *record, bool mobile) {
  using namespace layout::control_record;
  const auto base = static_cast<Bytes>(record);
  DecodedControl decoded{
      .mobile = mobile,
      .version = Read<std::int32_t>(base, kVersion),
      .name = Text(base, kName),
      .dataSize = Read<std::int64_t>(base, kDataSize),
      .flags = Read<std::uint32_t>(base, kFlags),
      .toolbarPicture = Read<std::uint32_t>(base, kToolbarPicture),
      .toolbarDownPicture = Read<std::uint32_t>(base, kToolbarDownPicture),
      .defaultWidth = Read<std::uint32_t>(base, kDefaultWidth),
      .defaultHeight = Read<std::uint32_t>(base, kDefaultHeight),
      .hasBehaviour = false,
      .interfaces = Text(base, kInterfaces),
  };
  const auto behaviour = static_cast<Bytes>(PointerAt(base, kBehaviour));
  decoded.hasBehaviour = behaviour != nullptr;
  if (behaviour == nullptr) return decoded;
  if (mobile) {
    for (std::size_t i = 0; i < kMobileCallbackCount; ++i) {
      decoded.mobileCallbacks[i] = PointerAt(behaviour, i * 8);
    }
    // The mobile constructor and destructor are the desktop ones too, so
    // that instances are made and ended the same way.
    decoded.callbacks[static_cast<std::size_t>(Callback::Constructor)] = decoded.mobileCallbacks[0];
    decoded.callbacks[static_cast<std::size_t>(Callback::Destructor)] = decoded.mobileCallbacks[1];
  } else {
    for (std::size_t i = 0; i < kCallbackCount; ++i)
      decoded.callbacks[i] = PointerAt(behaviour, i * 8);
  }
  return decoded;
}

std::array<unsigned char, layout::class_record::kSize> ClassRecordOf(const void *record,
                                                                     const DecodedControl &control,
                                                                     const char *superName) {
  namespace c = layout::class_record;
  namespace k = layout::control_record;
  const auto base = static_cast<Bytes>(record);
  std::array<unsigned char, c::kSize> out{};
  const std::int32_t version = control.version < k::kDelegatesFromVersion
                                   ? c::kDelegatesFromVersion - 1
                                   : c::kDelegatesFromVersion;
  std::memcpy(out.data() + c::kVersion, &version, sizeof version);
  Copy(base, k::kName, out, c::kName);
  std::memcpy(out.data() + c::kSuperName, &superName, sizeof superName);
  Copy(base, k::kDataSize, out, c::kDataSize);
  const void *constructor = control.Function(Callback::Constructor);
  const void *destructor = control.Function(Callback::Destructor);
  std::memcpy(out.data() + c::kConstructor, &constructor, sizeof constructor);
  std::memcpy(out.data() + c::kReserved1, &destructor, sizeof destructor);
  const struct {
    std::size_t from, to;
  } kLists[] = {
      {k::kProperties, c::kProperties},
      {k::kPropertyCount, c::kPropertyCount},
      {k::kMethods, c::kMethods},
      {k::kMethodCount, c::kMethodCount},
      {k::kEvents, c::kEvents},
      {k::kEventCount, c::kEventCount},
      {k::kEventInstances, c::kEventInstances},
      {k::kEventInstanceCount, c::kEventInstanceCount},
      {k::kAttributes, c::kAttributes},
      {k::kAttributeCount, c::kAttributeCount},
      {k::kConstants, c::kConstants},
      {k::kConstantCount, c::kConstantCount},
  };
  for (const auto &field : kLists) Copy(base, field.from, out, field.to);
  if (control.version >= k::kSharedFromVersion) {
    const struct {
      std::size_t from, to;
    } kShared[] = {
        {k::kSharedProperties, c::kSharedProperties},
        {k::kSharedPropertyCount, c::kSharedPropertyCount},
        {k::kSharedMethods, c::kSharedMethods},
        {k::kSharedMethodCount, c::kSharedMethodCount},
    };
    for (const auto &field : kShared) Copy(base, field.from, out, field.to);
  }
  if (control.version >= k::kDelegatesFromVersion) {
    const struct {
      std::size_t from, to;
    } kLater[] = {
        {k::kDelegates, c::kDelegates},
        {k::kDelegateCount, c::kDelegateCount},
        {k::kEnums, c::kEnums},
        {k::kEnumCount, c::kEnumCount},
    };
    for (const auto &field : kLater) Copy(base, field.from, out, field.to);
  }
  return out;
}

}  // namespace zrk::host
