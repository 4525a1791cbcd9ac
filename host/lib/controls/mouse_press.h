// A mouse press in the headless window, as a Xojo window handles it: a
// mouse down calls the control's click, and only a click that returns
// True takes the press, so that its drag and up reach the control.  A
// press the click did not take (False, or no click callback), a drag or
// up without any press, and one at another control than the pressed one
// are held back, each noted with why:
//
//   mouse up d 12, 6        > mouseUp(#1, 12, 6): held back: its click did not take the press
#pragma once

#include <optional>

#include "host/lib/controls/control_window.h"

namespace zrk::host {

// Delivers a mouse line's callback: a down starts a new press with what
// click returned, an up ends the press (held back or not); the others
// go straight to CallControlCallback.
Result<std::optional<bool>> DeliverMouse(void *instance, Callback callback,
                                         const CallbackArguments &arguments);

}  // namespace zrk::host
