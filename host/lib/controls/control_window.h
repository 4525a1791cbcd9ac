// The host's headless window: the controls a script makes of received
// control classes stand in it, each at its bounds, visible or hidden,
// enabled or not, one of them with the focus.  The bounds and states are
// the control's own properties by name (Left, Top, Width, Height,
// Visible, Enabled), so that a plug-in reading them by name, a control
// entry (GetControlBounds...) and a script line all see the same values.
//
// The callbacks of a control's behaviour record are called from here,
// each noted (`> click(#1, 10, 5, 0) -> True`) with what it returned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/records/control_record.h"
#include "host/lib/result.h"

namespace zrk::host {

// The control record of an instance's class; none for an instance of no
// received control class.
std::optional<DecodedControl> ControlOfInstance(const void *instance);

// The host class a control's class inherits ("RectControl"...); empty
// for an instance of no received control class.
std::string ControlHostClass(const void *instance);

// Puts a new instance in the window at 0,0 and its default size, visible
// unless its flags say otherwise, enabled, named after its class and
// number ("DialZRK1"); then its open callback runs.  The window takes a
// reference of its own, which it keeps until it closes.
void PlaceControl(void *instance);

// The window closes as the program ends, in the order of these three:
// the control with the focus loses it (its lostFocus);
void DropFocusAsWindowCloses();
// the control opened last (by its placing or by an open line since) that
// is still open and alive gets its close callback, when its behaviour
// sets one; false once none is left.  A control closed already (a close
// line) is not closed again;
bool CloseLastOpenControl();
// once every close ran, the window gives back its reference to the
// control it placed last of those it still holds; false once none is
// left.  A control the script released goes then.
bool GiveBackLastPlacedControl();

// The argument words of a callback, in its order (x, y, modifiers...).
struct CallbackArguments {
  std::vector<std::int64_t> integers;
  double real = 0.0;         // scaleFactorChanged
  void *graphics = nullptr;  // redraw, redrawWithRects
};

// Calls the callback when the control sets it, and notes the call; a
// failure names the callback it lacks.  Open and close also say whether
// the control is open, set or not.  The result is what a callback
// with a Boolean result gave (none for the others).
Result<std::optional<bool>> CallControlCallback(void *instance, Callback callback,
                                                const CallbackArguments &arguments);

// The bounds and states, as the host keeps them.
struct ControlBounds {
  std::int64_t left = 0, top = 0, width = 0, height = 0;
};
ControlBounds BoundsOf(const void *instance);
void SetBounds(void *instance, const ControlBounds &bounds);
bool ControlFlag(const void *instance, const char *name);  // "Visible", "Enabled"
void SetControlFlag(void *instance, const char *name, bool value);
// The control with the focus, or null.
void *FocusedControl();
// Gives the focus to the instance (or takes it away from it): the one
// that loses it gets its lostFocus callback, then the one that gains it
// its gainedFocus.
void MoveFocus(void *instance, bool focus);

}  // namespace zrk::host
