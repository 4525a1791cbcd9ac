#include "host/lib/controls/mouse_press.h"

#include <string>

#include "host/lib/controls/control_state.h"
#include "host/lib/emulator_state.h"

namespace zrk::host {

namespace {

using internal::State;
using internal::TheState;

// With the lock held: why the window holds back the press's drag or up
// at the instance, or null when it lets it through.
const char *HeldBackWhy(State &state, const void *instance) {
  const std::optional<internal::MousePress> &press = state.controls.window.press;
  if (!press) return "no press";
  if (press->control != instance) return "the press is another control's";
  if (!press->taken) return "its click did not take the press";
  return nullptr;
}

}  // namespace

Result<std::optional<bool>> DeliverMouse(void *instance, Callback callback,
                                         const CallbackArguments &arguments) {
  if (callback == Callback::MouseDrag || callback == Callback::MouseUp) {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    if (const char *why = HeldBackWhy(state, instance)) {
      std::string call =
          std::string(CallbackName(callback)) + "(" + internal::Describe(state, instance);
      for (const std::int64_t word : arguments.integers) call += ", " + std::to_string(word);
      state.notes.push_back({.mark = '>', .text = call + "): held back: " + why});
      if (callback == Callback::MouseUp) state.controls.window.press.reset();
      return std::optional<bool>{};
    }
  }
  Result<std::optional<bool>> called = CallControlCallback(instance, callback, arguments);
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  if (callback == Callback::Click) {
    const bool taken = called && called->value_or(false);
    state.controls.window.press = internal::MousePress{.control = instance, .taken = taken};
  } else if (callback == Callback::MouseUp) {
    state.controls.window.press.reset();
  }
  return called;
}

}  // namespace zrk::host
