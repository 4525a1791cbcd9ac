// The host entries a control calls on itself: its bounds, visibility,
// enablement, focus, name, parent and window, and the requests to redraw
// it, answered from the headless window (control_window.h).  Each call
// goes to the call log; a redraw request is noted in the transcript.
#include <string>

#include "host/lib/controls/control_window.h"
#include "host/lib/emulator_state.h"
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"

namespace zrk::host::internal {

namespace {

// ctlPosGetter's and ctlPosSetter's words for the four sides.
enum Position : std::int64_t { kLeft = 0, kTop = 1, kWidth = 2, kHeight = 3 };

void Log(std::string line) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back(std::move(line));
}

void Note(std::string line) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.notes.push_back({.mark = '>', .text = std::move(line)});
}

// "#1", as the call log names it.
std::string Who(Handle control, const char * /*entry*/) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return Describe(state, control);
}

// Whether the handle is a live control; a fault otherwise.
bool IsControl(Handle control, const char *entry) {
  if (ControlOfInstance(control)) return true;
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  if (LiveObject(state, control, entry) != nullptr) {
    state.faults.push_back(std::string(entry) + " of " + Describe(state, control) +
                           ", which is no control");
  }
  return false;
}

std::string Flag(Boolean value) { return value != 0 ? "True" : "False"; }

}  // namespace

void GetControlBounds(Handle control, ControlRect *bounds) {
  const std::string who = Who(control, "GetControlBounds");
  if (!IsControl(control, "GetControlBounds") || bounds == nullptr) {
    Log("GetControlBounds(" + who + ")");
    return;
  }
  const ControlBounds b = BoundsOf(control);
  *bounds = {.top = static_cast<std::int16_t>(b.top),
             .left = static_cast<std::int16_t>(b.left),
             .bottom = static_cast<std::int16_t>(b.top + b.height),
             .right = static_cast<std::int16_t>(b.left + b.width)};
  Log("GetControlBounds(" + who + ") -> " + std::to_string(b.left) + ", " + std::to_string(b.top) +
      ", " + std::to_string(b.width) + " x " + std::to_string(b.height));
}

std::int64_t ctlPosGetter(Handle control, std::int64_t which) {
  const std::string who = Who(control, "ctlPosGetter");
  std::int64_t value = 0;
  if (IsControl(control, "ctlPosGetter")) {
    const ControlBounds b = BoundsOf(control);
    switch (which) {
      case kLeft:
        value = b.left;
        break;
      case kTop:
        value = b.top;
        break;
      case kWidth:
        value = b.width;
        break;
      case kHeight:
        value = b.height;
        break;
      default:
        break;
    }
  }
  Log("ctlPosGetter(" + who + ", " + std::to_string(which) + ") -> " + std::to_string(value));
  return value;
}

void ctlPosSetter(Handle control, std::int64_t which, std::int64_t value) {
  const std::string who = Who(control, "ctlPosSetter");
  Log("ctlPosSetter(" + who + ", " + std::to_string(which) + ", " + std::to_string(value) + ")");
  if (!IsControl(control, "ctlPosSetter")) return;
  ControlBounds b = BoundsOf(control);
  switch (which) {
    case kLeft:
      b.left = value;
      break;
    case kTop:
      b.top = value;
      break;
    case kWidth:
      b.width = value;
      break;
    case kHeight:
      b.height = value;
      break;
    default:
      return;
  }
  SetBounds(control, b);
}

Boolean GetControlVisible(Handle control) {
  const std::string who = Who(control, "GetControlVisible");
  const Boolean visible =
      IsControl(control, "GetControlVisible") && ControlFlag(control, "Visible");
  Log("GetControlVisible(" + who + ") -> " + Flag(visible));
  return visible;
}

void SetControlVisible(Handle control, Boolean visible) {
  Log("SetControlVisible(" + Who(control, "SetControlVisible") + ", " + Flag(visible) + ")");
  if (IsControl(control, "SetControlVisible")) SetControlFlag(control, "Visible", visible != 0);
}

Boolean REALGetControlEnabled(Handle control) {
  const std::string who = Who(control, "REALGetControlEnabled");
  const Boolean enabled =
      IsControl(control, "REALGetControlEnabled") && ControlFlag(control, "Enabled");
  Log("REALGetControlEnabled(" + who + ") -> " + Flag(enabled));
  return enabled;
}

// The word between the control and the value is the SDK's and unused.
void controlEnabledSetter(Handle control, std::int64_t unused, Boolean enabled) {
  Log("controlEnabledSetter(" + Who(control, "controlEnabledSetter") + ", " +
      std::to_string(unused) + ", " + Flag(enabled) + ")");
  if (IsControl(control, "controlEnabledSetter")) SetControlFlag(control, "Enabled", enabled != 0);
}

Boolean REALGetControlFocus(Handle control) {
  const std::string who = Who(control, "REALGetControlFocus");
  const Boolean focus = IsControl(control, "REALGetControlFocus") && FocusedControl() == control;
  Log("REALGetControlFocus(" + who + ") -> " + Flag(focus));
  return focus;
}

void REALSetControlFocus(Handle control, Boolean focus) {
  Log("REALSetControlFocus(" + Who(control, "REALSetControlFocus") + ", " + Flag(focus) + ")");
  if (IsControl(control, "REALSetControlFocus")) MoveFocus(control, focus != 0);
}

// A new string: the plug-in's reference.
Handle REALGetControlName(Handle control) {
  const std::string who = Who(control, "REALGetControlName");
  const bool isControl = IsControl(control, "REALGetControlName");
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  StringValue name{.bytes = "", .encoding = encoding::kUTF8};
  if (const HandleInfo *info = isControl ? Lookup(state, control) : nullptr) {
    const auto kept = info->properties.find("Name");
    if (kept != info->properties.end()) {
      if (const auto *text = std::get_if<StringValue>(&kept->second)) name = *text;
    }
  }
  HandleInfo made;
  made.kind = HandleKind::String;
  made.string = name;
  Handle string = AddHandle(state, std::move(made));
  state.calls.push_back("REALGetControlName(" + who + ") -> " + Describe(state, string) + " " +
                        Quoted(name.bytes.c_str()));
  return string;
}

// Every control stands in the window itself: none has a parent control.
Handle REALGetControlParent(Handle control) {
  Log("REALGetControlParent(" + Who(control, "REALGetControlParent") + ") -> nil");
  (void)IsControl(control, "REALGetControlParent");
  return nullptr;
}

// The headless window, one host object made at the first ask and held by
// the host; the answer is no new reference.
Handle getControlWindow(Handle control) {
  const std::string who = Who(control, "getControlWindow");
  if (!IsControl(control, "getControlWindow")) {
    Log("getControlWindow(" + who + ") -> nil");
    return nullptr;
  }
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *&window = state.controls.window.window;
  if (window == nullptr) {
    HandleInfo made;
    made.kind = HandleKind::Object;
    made.className = "Window";
    window = AddHandle(state, std::move(made));
  }
  state.calls.push_back("getControlWindow(" + who + ") -> " + Describe(state, window));
  return window;
}

void REALInvalidateControl(Handle control) {
  const std::string who = Who(control, "REALInvalidateControl");
  Log("REALInvalidateControl(" + who + ")");
  if (IsControl(control, "REALInvalidateControl")) Note("Refresh " + who);
}

void REALInvalidateControlRect(Handle control, int left, int top, int right, int bottom) {
  const std::string who = Who(control, "REALInvalidateControlRect");
  const std::string rect = std::to_string(left) + ", " + std::to_string(top) + ", " +
                           std::to_string(right) + ", " + std::to_string(bottom);
  Log("REALInvalidateControlRect(" + who + ", " + rect + ")");
  if (IsControl(control, "REALInvalidateControlRect")) Note("Invalidate " + who + " " + rect);
}

}  // namespace zrk::host::internal
