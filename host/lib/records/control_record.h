// A control record (desktop or mobile) as the host reads it: its own
// fields at their 64-bit offsets, and which callbacks of its behaviour
// record it sets.  The members it shares with a class record (properties,
// methods, events, constants...) are read by the class decoder from the
// class record the host makes of it (controls/control_registration.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/records/record_decoder.h"
#include "host/lib/records/record_layout.h"

namespace zrk::host {

namespace layout::control_record {
inline constexpr std::size_t kVersion = 0;  // 32 bits, then 4 of padding
inline constexpr std::size_t kName = 8;
inline constexpr std::size_t kDataSize = 16;
inline constexpr std::size_t kFlags = 24;  // 32 bits each from here
inline constexpr std::size_t kToolbarPicture = 28;
inline constexpr std::size_t kToolbarDownPicture = 32;
inline constexpr std::size_t kDefaultWidth = 36;
inline constexpr std::size_t kDefaultHeight = 40;  // then 4 of padding
inline constexpr std::size_t kProperties = 48;
inline constexpr std::size_t kPropertyCount = 56;
inline constexpr std::size_t kMethods = 64;
inline constexpr std::size_t kMethodCount = 72;
inline constexpr std::size_t kEvents = 80;
inline constexpr std::size_t kEventCount = 88;
inline constexpr std::size_t kBehaviour = 96;
inline constexpr std::size_t kForSystemUse = 104;
inline constexpr std::size_t kEventInstances = 112;
inline constexpr std::size_t kEventInstanceCount = 120;
inline constexpr std::size_t kInterfaces = 128;
inline constexpr std::size_t kAttributes = 136;
inline constexpr std::size_t kAttributeCount = 144;
inline constexpr std::size_t kConstants = 152;
inline constexpr std::size_t kConstantCount = 160;
// Up to version 8 the record ends here, at 168 bytes.
inline constexpr std::size_t kSharedProperties = 168;
inline constexpr std::size_t kSharedPropertyCount = 176;
inline constexpr std::size_t kSharedMethods = 184;
inline constexpr std::size_t kSharedMethodCount = 192;
inline constexpr std::size_t kDelegates = 200;
inline constexpr std::size_t kDelegateCount = 208;
inline constexpr std::size_t kEnums = 216;
inline constexpr std::size_t kEnumCount = 224;
inline constexpr std::size_t kSize = 232;
inline constexpr std::int32_t kSharedFromVersion = 9;
inline constexpr std::int32_t kDelegatesFromVersion = 11;  // delegates and enumerations
}  // namespace layout::control_record

// Control flags: each bit on its own.
namespace control_flag {
inline constexpr std::uint32_t kAcceptFocus = 0x1;
inline constexpr std::uint32_t kFocusRing = 0x2;
inline constexpr std::uint32_t kInvisible = 0x4;  // starts hidden
inline constexpr std::uint32_t kOpaque = 0x8;
inline constexpr std::uint32_t kOwnsCursor = 0x20;
inline constexpr std::uint32_t kDontEraseBackground = 0x100;
inline constexpr std::uint32_t kHandlesKeyboardNavigation = 0x400;
inline constexpr std::uint32_t kHandlesTabKey = 0x800;
inline constexpr std::uint32_t kDesktop = 0x1000;  // a DesktopUIControl, not a RectControl
}  // namespace control_flag

// The behaviour records: one pointer-sized slot per callback, in this
// order.  The names are the host's words for them.
enum class Callback : std::uint8_t {
  Constructor,
  Destructor,
  Redraw,
  Click,
  MouseDrag,
  MouseUp,
  GainedFocus,
  LostFocus,
  KeyDown,
  Open,
  Close,
  BackgroundIdle,
  DrawOffscreen,
  SetSpecialBackground,
  ConstantChanging,
  DroppedNewInstance,
  MouseEnter,
  MouseExit,
  MouseMove,
  StateChanged,
  Action,
  ControlHandleGetter,
  MouseWheel,
  EnableMenuItems,
  MenuItemAction,
  AcceptFocus,
  KeyUp,
  RedrawWithRects,
  UnfilteredKeyDown,
  ScaleFactorChanged,
  kCount
};
inline constexpr std::size_t kCallbackCount = static_cast<std::size_t>(Callback::kCount);
// The desktop behaviour ends with two reserved slots after these.
inline constexpr std::size_t kDesktopBehaviourSlots = kCallbackCount + 2;

// The mobile behaviour's slots that mean something, by position; ten
// reserved slots follow them.
enum class MobileCallback : std::uint8_t {
  Constructor,
  Destructor,
  ControlHandleGetter,
  Redraw,
  PointerDown,
  PointerUp,
  PointerDrag,
  kCount
};
inline constexpr std::size_t kMobileCallbackCount =
    static_cast<std::size_t>(MobileCallback::kCount);

const char *CallbackName(Callback callback);              // "mouseDown" style: "open", "redraw"
const char *MobileCallbackName(MobileCallback callback);  // "pointerDown"

struct DecodedControl {
  bool mobile = false;
  std::int32_t version = 0;
  DecodedText name;
  std::int64_t dataSize = 0;
  std::uint32_t flags = 0;
  std::uint32_t toolbarPicture = 0;
  std::uint32_t toolbarDownPicture = 0;
  std::uint32_t defaultWidth = 0;
  std::uint32_t defaultHeight = 0;
  bool hasBehaviour = false;
  DecodedText interfaces;
  // The callback functions as given (null where unset), by slot.
  std::array<void *, kCallbackCount> callbacks{};
  std::array<void *, kMobileCallbackCount> mobileCallbacks{};
  // The names of the callbacks it sets, in slot order.
  std::vector<std::string> CallbacksSet() const;
  void *Function(Callback callback) const { return callbacks[static_cast<std::size_t>(callback)]; }
};

// `record` points at a desktop or mobile control record; its behaviour
// record, when set, is read as far as its kind goes.
DecodedControl DecodeControl(const void *record, bool mobile);

// A class record of the host's layout (record_layout.h) holding the
// control's members: its pointers point into the control's own arrays, the
// constructor and destructor are the behaviour's, the super-class is
// `superName` (kept alive by the caller).
std::array<unsigned char, layout::class_record::kSize> ClassRecordOf(const void *record,
                                                                     const DecodedControl &control,
                                                                     const char *superName);

}  // namespace zrk::host
