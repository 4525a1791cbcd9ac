#include "host/lib/controls/control_window.h"

#include <cstdlib>

#include "host/lib/declarations/declaration.h"
#include "host/lib/emulator_state.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/instances/host_classes.h"
#include "host/lib/instances/instance_layer_state.h"
#include "host/lib/instances/instance_memory.h"
#include "host/lib/platform/fault_report.h"

namespace zrk::host {

namespace {

using internal::State;
using internal::TheState;

// With the lock held: the control class of the instance's class, or of
// the nearest of its super-classes that is one (a plug-in's subclass of
// its own control).
const internal::ControlClass *ControlClassOf(State &state, const void *instance) {
  const HandleInfo *info = internal::Lookup(state, instance);
  if (info == nullptr || info->kind != HandleKind::Object) return nullptr;
  const InstanceClass *type = internal::FindClass(state, info->className);
  for (; type != nullptr; type = type->super) {
    for (const auto &c : state.controls.classes) {
      if (type->record == c->classRecord.data()) return c.get();
    }
  }
  return nullptr;
}

const char *HostClassOf(const DecodedControl &control) {
  if (control.mobile) return "MobileUIControl";
  return (control.flags & control_flag::kDesktop) != 0 ? "DesktopUIControl" : "RectControl";
}

// With the lock held: a kept property, else its initial value in the
// host's table.
std::int64_t KeptInteger(State &state, const void *instance, const char *name) {
  const HandleInfo *info = internal::Lookup(state, instance);
  if (info != nullptr) {
    const auto kept = info->properties.find(name);
    if (kept != info->properties.end()) {
      if (const auto *value = std::get_if<std::int64_t>(&kept->second)) return *value;
    }
  }
  const HostProperty *row = FindHostProperty("RectControl", name);
  return row != nullptr ? std::strtoll(row->initial, nullptr, 10) : 0;
}

bool KeptFlag(State &state, const void *instance, const char *name) {
  const HandleInfo *info = internal::Lookup(state, instance);
  if (info != nullptr) {
    const auto kept = info->properties.find(name);
    if (kept != info->properties.end()) {
      if (const auto *value = std::get_if<bool>(&kept->second)) return *value;
    }
  }
  return true;  // Visible and Enabled start True
}

// With the lock held: the control is open, the one opened last.
void MarkOpen(State &state, void *instance, bool open) {
  std::vector<void *> &opened = state.controls.window.open;
  std::erase(opened, instance);
  if (open) opened.push_back(instance);
}

void Keep(State &state, void *instance, const char *name, PropertyValue value) {
  if (HandleInfo *info = internal::Lookup(state, instance))
    info->properties[name] = std::move(value);
}

std::string Arguments(State &state, void *instance, const CallbackArguments &given,
                      Callback callback) {
  std::string text = internal::Describe(state, instance);
  if (callback == Callback::Redraw || callback == Callback::RedrawWithRects) {
    text += ", " + internal::Describe(state, given.graphics);
  }
  if (callback == Callback::ScaleFactorChanged) text += ", " + internal::Number(given.real);
  for (const std::int64_t word : given.integers) text += ", " + std::to_string(word);
  return text;
}

using Instance = void *;
using Flag = std::int8_t;

// The call itself, in the callback's own shape.
std::optional<bool> Invoke(void *function, Callback callback, void *instance,
                           const CallbackArguments &given) {
  const auto word = [&](std::size_t i) {
    return i < given.integers.size() ? static_cast<int>(given.integers[i]) : 0;
  };
  switch (callback) {
    case Callback::Click:
    case Callback::KeyDown:
    case Callback::KeyUp:
    case Callback::MouseWheel:
      return reinterpret_cast<Flag (*)(Instance, int, int, int)>(function)(instance, word(0),
                                                                           word(1), word(2)) != 0;
    case Callback::UnfilteredKeyDown:
      return reinterpret_cast<Flag (*)(Instance, int, int)>(function)(instance, word(0), word(1)) !=
             0;
    case Callback::AcceptFocus:
      return reinterpret_cast<Flag (*)(Instance)>(function)(instance) != 0;
    case Callback::MouseDrag:
    case Callback::MouseUp:
    case Callback::MouseMove:
      reinterpret_cast<void (*)(Instance, int, int)>(function)(instance, word(0), word(1));
      return std::nullopt;
    case Callback::StateChanged:
    case Callback::Action:
      reinterpret_cast<void (*)(Instance, std::uint32_t)>(function)(
          instance, static_cast<std::uint32_t>(word(0)));
      return std::nullopt;
    case Callback::ScaleFactorChanged:
      reinterpret_cast<void (*)(Instance, double)>(function)(instance, given.real);
      return std::nullopt;
    case Callback::Redraw:
    case Callback::DrawOffscreen:
      reinterpret_cast<void (*)(Instance, void *)>(function)(instance, given.graphics);
      return std::nullopt;
    case Callback::RedrawWithRects:
      // No dirty rectangles: the whole control is redrawn.
      reinterpret_cast<void (*)(Instance, void *, const void *, int)>(function)(
          instance, given.graphics, nullptr, 0);
      return std::nullopt;
    default:
      reinterpret_cast<void (*)(Instance)>(function)(instance);
      return std::nullopt;
  }
}

}  // namespace

std::optional<DecodedControl> ControlOfInstance(const void *instance) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const internal::ControlClass *c = ControlClassOf(state, instance);
  if (c == nullptr) return std::nullopt;
  return c->decoded;
}

std::string ControlHostClass(const void *instance) {
  const std::optional<DecodedControl> control = ControlOfInstance(instance);
  return control ? HostClassOf(*control) : "";
}

void PlaceControl(void *instance) {
  std::optional<DecodedControl> control;
  {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    const internal::ControlClass *c = ControlClassOf(state, instance);
    if (c == nullptr) return;
    control = c->decoded;
    const HandleInfo *info = internal::Lookup(state, instance);
    const std::string className = info != nullptr ? info->className : "";
    const unsigned number = ++state.controls.window.named[className];
    Keep(state, instance, "Left", std::int64_t{0});
    Keep(state, instance, "Top", std::int64_t{0});
    Keep(state, instance, "Width", std::int64_t{control->defaultWidth});
    Keep(state, instance, "Height", std::int64_t{control->defaultHeight});
    Keep(state, instance, "Visible", (control->flags & control_flag::kInvisible) == 0);
    Keep(state, instance, "Enabled", true);
    Keep(state, instance, "Name",
         StringValue{.bytes = className + std::to_string(number), .encoding = encoding::kUTF8});
    state.notes.push_back(
        {.mark = '>',
         .text = "placed " + internal::Describe(state, instance) + " in the window at 0, 0, " +
                 std::to_string(control->defaultWidth) + " x " +
                 std::to_string(control->defaultHeight) + " (" + HostClassOf(*control) + ")"});
    MarkOpen(state, instance, true);
    // The window's own reference: the control stays in it, whatever the
    // script does with its variable, until the window closes.
    if (HandleInfo *info = internal::Lookup(state, instance)) {
      ++info->references;
      state.controls.window.placed.push_back(instance);
    }
  }
  if (control->Function(Callback::Open) != nullptr) {
    (void)CallControlCallback(instance, Callback::Open, {});
  }
}

void DropFocusAsWindowCloses() {
  void *focused = FocusedControl();
  if (focused != nullptr) MoveFocus(focused, false);
}

bool CloseLastOpenControl() {
  void *closing = nullptr;
  {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    std::vector<void *> &opened = state.controls.window.open;
    while (closing == nullptr && !opened.empty()) {
      void *instance = opened.back();
      opened.pop_back();
      // The window holds each control it placed; one is gone only when a
      // plug-in unlocked more than it locked.
      const HandleInfo *info = internal::Lookup(state, instance);
      if (info == nullptr || internal::LiveInstance(state, info->id) == nullptr) continue;
      const internal::ControlClass *c = ControlClassOf(state, instance);
      if (c != nullptr && c->decoded.Function(Callback::Close) != nullptr) closing = instance;
    }
  }
  if (closing == nullptr) return false;
  (void)CallControlCallback(closing, Callback::Close, {});
  return true;
}

bool GiveBackLastPlacedControl() {
  void *giving = nullptr;
  {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    std::vector<void *> &placed = state.controls.window.placed;
    if (placed.empty()) return false;
    giving = placed.back();
    placed.pop_back();
  }
  // A control a plug-in unlocked once too often is gone already: the
  // release then records the fault ("already released").
  UnlockObject(giving, "the window's release");
  return true;
}

Result<std::optional<bool>> CallControlCallback(void *instance, Callback callback,
                                                const CallbackArguments &arguments) {
  void *function = nullptr;
  std::string call;
  {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    const internal::ControlClass *c = ControlClassOf(state, instance);
    if (c == nullptr) return Failure(internal::Describe(state, instance) + " is no control");
    if (callback == Callback::Open || callback == Callback::Close) {
      MarkOpen(state, instance, callback == Callback::Open);
    }
    function = c->decoded.Function(callback);
    call = std::string(CallbackName(callback)) + "(" +
           Arguments(state, instance, arguments, callback) + ")";
    if (function == nullptr) {
      state.notes.push_back({.mark = '>', .text = call + ": no such callback"});
      return std::optional<bool>{};
    }
  }
  std::optional<bool> result;
  {
    const FaultMemberScope running("the " + std::string(CallbackName(callback)) + " callback");
    result = Invoke(function, callback, instance, arguments);
    CheckThreadsAfterMember();
  }
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  if (result) call += *result ? " -> True" : " -> False";
  state.notes.push_back({.mark = '>', .text = call});
  return result;
}

ControlBounds BoundsOf(const void *instance) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return {.left = KeptInteger(state, instance, "Left"),
          .top = KeptInteger(state, instance, "Top"),
          .width = KeptInteger(state, instance, "Width"),
          .height = KeptInteger(state, instance, "Height")};
}

void SetBounds(void *instance, const ControlBounds &bounds) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Keep(state, instance, "Left", bounds.left);
  Keep(state, instance, "Top", bounds.top);
  Keep(state, instance, "Width", bounds.width);
  Keep(state, instance, "Height", bounds.height);
}

bool ControlFlag(const void *instance, const char *name) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return KeptFlag(state, instance, name);
}

void SetControlFlag(void *instance, const char *name, bool value) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Keep(state, instance, name, value);
}

void *FocusedControl() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.controls.window.focused;
}

void MoveFocus(void *instance, bool focus) {
  void *before = nullptr;
  void *after = nullptr;
  {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    before = state.controls.window.focused;
    after = focus ? instance : (before == instance ? nullptr : before);
    state.controls.window.focused = after;
    // One a plug-in's stray unlock destroyed has no callback left to call.
    const HandleInfo *info = internal::Lookup(state, before);
    if (info == nullptr || internal::LiveInstance(state, info->id) == nullptr) before = nullptr;
  }
  if (before == after) return;
  if (before != nullptr) (void)CallControlCallback(before, Callback::LostFocus, {});
  if (after != nullptr) (void)CallControlCallback(after, Callback::GainedFocus, {});
}

}  // namespace zrk::host
