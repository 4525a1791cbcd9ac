// Inside the emulator: what the host keeps of the controls it received,
// in the one state.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/records/control_record.h"
#include "host/lib/records/record_layout.h"

namespace zrk::host::internal {

// The class record the host makes of a control record: the instance
// layer and the received members read the control's members from it, as
// from any class's.  It lives as long as the state, as the records do.
struct ControlClass {
  const void *controlRecord = nullptr;
  DecodedControl decoded;
  std::array<unsigned char, layout::class_record::kSize> classRecord{};
};

// A mouse press: the control its mouse down went to, and whether its
// click took it (True), which lets the drag and up of the press follow.
struct MousePress {
  void *control = nullptr;
  bool taken = false;
};

// The headless window: which control has the focus, which are open, which
// it holds, the press under way, and how many of each class were named so
// far.  Forgotten at Reset, as the instances are.
struct ControlWindow {
  void *focused = nullptr;
  void *window = nullptr;  // the host's Window object, made at the first ask
  std::map<std::string, unsigned> named;
  std::vector<void *> open;         // the control opened last at the back
  std::vector<void *> placed;       // one reference each, the window's; the newest at the back
  std::optional<MousePress> press;  // none before the first mouse down and after an up
};

struct ControlState {
  std::vector<std::unique_ptr<ControlClass>> classes;  // kept past Reset
  ControlWindow window;
};

}  // namespace zrk::host::internal
