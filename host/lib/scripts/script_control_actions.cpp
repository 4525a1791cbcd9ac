// Lines that drive a control: each delivers what a window would (a mouse
// press, a key, a resize...) to the control's behaviour callback, which
// the transcript shows with what it returned.
//
//   mouse down d 10, 5      > click(#1, 10, 5, 0) -> True
//   resize d 200, 80        > stateChanged(#1, 8)
//   draw d to dial.png      > redraw(#1, #2)
#include "host/lib/scripts/script_control_actions.h"

#include <array>
#include <string_view>

#include "host/lib/controls/control_window.h"
#include "host/lib/controls/mouse_press.h"
#include "host/lib/declarations/declaration.h"
#include "host/lib/graphics/graphics_surface.h"
#include "host/lib/scripts/script_line_reader.h"
#include "host/lib/scripts/script_runner.h"

namespace zrk::host {

namespace {

// The state-changed words a window passes, one bit a change.
constexpr std::uint32_t kActivationChanged = 1;
constexpr std::uint32_t kEnabledChanged = 2;
constexpr std::uint32_t kVisibilityChanged = 4;
constexpr std::uint32_t kBoundsChanged = 8;

struct Word {
  std::string_view word;
  Callback callback;
  std::size_t minimum, maximum;  // how many values follow the control
};

// clang-format off
constexpr Word kMouseWords[] = {
    {.word = "down",  .callback = Callback::Click,      .minimum = 2, .maximum = 3},
    {.word = "drag",  .callback = Callback::MouseDrag,  .minimum = 2, .maximum = 2},
    {.word = "up",    .callback = Callback::MouseUp,    .minimum = 2, .maximum = 2},
    {.word = "enter", .callback = Callback::MouseEnter, .minimum = 0, .maximum = 0},
    {.word = "exit",  .callback = Callback::MouseExit,  .minimum = 0, .maximum = 0},
    {.word = "move",  .callback = Callback::MouseMove,  .minimum = 2, .maximum = 2},
    {.word = "wheel", .callback = Callback::MouseWheel, .minimum = 3, .maximum = 3},
};
constexpr Word kKeyWords[] = {
    {.word = "down",  .callback = Callback::KeyDown,    .minimum = 1, .maximum = 3},
    {.word = "up",    .callback = Callback::KeyUp,      .minimum = 1, .maximum = 3},
};
// clang-format on

template <std::size_t N>
const Word *FindWord(const Word (&words)[N], std::string_view word) {
  for (const Word &w : words) {
    if (SameName(w.word, word)) return &w;
  }
  return nullptr;
}

void ParseValues(LineReader &line, Action &action) {
  if (line.Failed() || line.AtEnd()) return;
  do {
    action.arguments.push_back(line.Value());
  } while (!line.Failed() && line.Take(','));
}

// A value as a callback's integer word: an integer, or a one-character
// string's code (a key's character).
Result<std::int64_t> WordOf(const Literal &value) {
  if (value.kind == Literal::Kind::Integer) return value.integer;
  if (value.kind == Literal::Kind::String && value.text.size() == 1) {
    return std::int64_t{static_cast<unsigned char>(value.text[0])};
  }
  return Failure("expected an integer or a one-character string, not " +
                 (value.text.empty() ? std::string("that value") : value.text));
}

Result<CallbackArguments> Words(const Action &action, std::size_t minimum, std::size_t maximum) {
  const std::size_t given = action.arguments.size();
  if (given < minimum || given > maximum) {
    if (minimum == maximum) {
      return Failure("expected " + std::to_string(minimum) + " values after " + action.target +
                     ", not " + std::to_string(given));
    }
    return Failure("expected " + std::to_string(minimum) + " to " + std::to_string(maximum) +
                   " values after " + action.target + ", not " + std::to_string(given));
  }
  CallbackArguments out;
  for (const Literal &value : action.arguments) {
    const Result<std::int64_t> word = WordOf(value);
    if (!word) return word.Error();
    out.integers.push_back(*word);
  }
  while (out.integers.size() < maximum) out.integers.push_back(0);  // modifiers: none
  return out;
}

Result<void> Deliver(void *control, Callback callback, const CallbackArguments &arguments) {
  const Result<std::optional<bool>> called = CallControlCallback(control, callback, arguments);
  if (!called) return called.Error();
  return {};
}

Result<void> StateChanged(void *control, std::uint32_t bits) {
  return Deliver(control, Callback::StateChanged, {.integers = {bits}, .real = 0, .graphics = {}});
}

Result<void> Draw(void *control, const Action &action) {
  const std::optional<DecodedControl> decoded = ControlOfInstance(control);
  const ControlBounds bounds = BoundsOf(control);
  void *graphics = NewGraphics(static_cast<int>(bounds.width), static_cast<int>(bounds.height));
  const bool withRects = decoded && decoded->Function(Callback::RedrawWithRects) != nullptr;
  const Result<void> drawn =
      Deliver(control, withRects ? Callback::RedrawWithRects : Callback::Redraw,
              {.integers = {}, .real = 0, .graphics = graphics});
  Result<void> rendered = drawn ? RenderGraphicsPng(graphics, *action.value) : drawn;
  EndGraphics(graphics);
  return rendered;
}

Result<void> Drive(void *control, const Action &action) {
  switch (action.kind) {
    case ActionKind::Open:
      return Deliver(control, Callback::Open, {});
    case ActionKind::Close:
      return Deliver(control, Callback::Close, {});
    case ActionKind::Mouse:
    case ActionKind::Key: {
      const Word *word = action.kind == ActionKind::Mouse ? FindWord(kMouseWords, action.member)
                                                          : FindWord(kKeyWords, action.member);
      const Result<CallbackArguments> words = Words(action, word->minimum, word->maximum);
      if (!words) return words.Error();
      if (action.kind == ActionKind::Mouse) {
        const Result<std::optional<bool>> called = DeliverMouse(control, word->callback, *words);
        if (!called) return called.Error();
        return {};
      }
      return Deliver(control, word->callback, *words);
    }
    case ActionKind::Resize: {
      const Result<CallbackArguments> words = Words(action, 2, 2);
      if (!words) return words.Error();
      ControlBounds bounds = BoundsOf(control);
      bounds.width = words->integers[0];
      bounds.height = words->integers[1];
      SetBounds(control, bounds);
      return StateChanged(control, kBoundsChanged);
    }
    case ActionKind::State: {
      if (SameName(action.member, "Active")) return StateChanged(control, kActivationChanged);
      const bool enabled = SameName(action.member, "Enabled");
      SetControlFlag(control, enabled ? "Enabled" : "Visible", action.assigned->boolean);
      return StateChanged(control, enabled ? kEnabledChanged : kVisibilityChanged);
    }
    case ActionKind::Focus:
      MoveFocus(control, action.assigned->boolean);
      return {};
    case ActionKind::Draw:
      return Draw(control, action);
    default:
      return Failure("not a line that drives a control");
  }
}

void ParseWordThenControl(LineReader &line, Action &action, std::string_view what,
                          bool (*known)(std::string_view)) {
  action.member = line.Word(std::string(what));
  if (!line.Failed() && !known(action.member)) {
    line.Fail("expected " + std::string(what) + ", not \"" + action.member + "\"");
  }
  if (!line.Failed()) action.target = line.Word("a control variable");
  ParseValues(line, action);
}

void ParseBoolean(LineReader &line, Action &action) {
  if (line.Failed()) return;
  action.assigned = line.Value();
  if (action.assigned->kind != Literal::Kind::Boolean) line.Fail("expected True or False");
}

}  // namespace

void ParseControlOnly(LineReader &line, Action &action) {
  action.target = line.Word("a control variable");
}

void ParseMouse(LineReader &line, Action &action) {
  ParseWordThenControl(line, action, "down, drag, up, enter, exit, move or wheel",
                       [](std::string_view w) { return FindWord(kMouseWords, w) != nullptr; });
}

void ParseKey(LineReader &line, Action &action) {
  ParseWordThenControl(line, action, "down or up",
                       [](std::string_view w) { return FindWord(kKeyWords, w) != nullptr; });
}

void ParseResize(LineReader &line, Action &action) {
  action.target = line.Word("a control variable");
  ParseValues(line, action);
}

void ParseState(LineReader &line, Action &action) {
  action.target = line.Word("a control variable");
  action.member = line.Word("Enabled, Visible or Active");
  if (!line.Failed() && !SameName(action.member, "Enabled") &&
      !SameName(action.member, "Visible") && !SameName(action.member, "Active")) {
    line.Fail("expected Enabled, Visible or Active, not \"" + action.member + "\"");
  }
  ParseBoolean(line, action);
}

void ParseFocus(LineReader &line, Action &action) {
  action.target = line.Word("a control variable");
  ParseBoolean(line, action);
}

void ParseDraw(LineReader &line, Action &action) {
  action.target = line.Word("a control variable");
  if (!line.Failed() && !SameName(line.Word("\"to\" and a file"), "to")) {
    line.Fail("expected \"to\" and a file");
  }
  if (line.Failed()) return;
  action.value = std::string(line.TakeRest());
  if (action.value->empty()) line.Fail("expected a file after \"to\"");
}

Result<void> PerformDriveControl(ScriptRunner &run, const Action &action) {
  return run.DriveControl(action);
}

Result<void> ScriptRunner::DriveControl(const Action &action) {
  const Variable *variable = variables_.Find(action.target);
  if (variable == nullptr || variable->handle == nullptr) {
    return Failure("unknown control \"" + action.target + "\"");
  }
  if (!ControlOfInstance(variable->handle)) {
    return Failure(action.target + " is no control of the plug-in's");
  }
  Result<void> done = Drive(variable->handle, action);
  transcript_.Outcome(std::nullopt, std::nullopt);
  return done;
}

}  // namespace zrk::host
