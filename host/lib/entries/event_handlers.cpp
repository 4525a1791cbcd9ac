#include "host/lib/entries/event_handlers.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "host/lib/calls/handler_trampolines.h"
#include "host/lib/emulator_state.h"
#include "host/lib/entries/value_descriptions.h"
#include "host/lib/instances/instance_memory.h"
#include "host/lib/records/record_layout.h"
#include "host/lib/text/wide.h"

namespace zrk::host {

namespace internal {

void IdentifyEvents(State &state, void *classRecord, std::size_t eventCount) {
  auto *record = static_cast<unsigned char *>(classRecord);
  unsigned char *events = nullptr;
  std::memcpy(&events, record + layout::class_record::kEvents, sizeof events);
  if (events == nullptr) return;
  for (std::size_t i = 0; i < eventCount; ++i) {
    unsigned char *event = events + i * layout::event::kSize;
    const char *text = nullptr;
    std::memcpy(&text, event + layout::event::kDeclaration, sizeof text);
    const std::uint64_t id = state.events.events.size() + 1;
    std::memcpy(event + layout::event::kFlags, &id, sizeof id);
    state.events.events.push_back(
        {.id = id, .classRecord = classRecord, .text = text != nullptr ? text : ""});
  }
}

}  // namespace internal

namespace {

using internal::EventHandler;
using internal::State;
using internal::TheState;

constexpr std::size_t kMaxParameters = kMaxHandlerArguments - 1;  // after the instance

bool MakesString(ValueType type) {
  return type == ValueType::String || type == ValueType::Text || type == ValueType::Variant ||
         type == ValueType::Auto;
}

// A value in the note of a handler's call: a counted handle as the
// emulator describes it, any other value as its type shows it.
std::string Shown(const Value &value, ValueType type) {
  if (IsHandleType(type) && ChannelOfValue(value) == Channel::Handle) {
    return DescribeHandle(std::get<3>(value));
  }
  return DescribeValueAs(AtWidth(value, type), type);
}

// The value a handler gives at one call, with the reference that passes
// to the plug-in.  Without the state's lock.
Value Produce(const HandlerValue &given, ValueType type) {
  if (given.text && MakesString(type)) {
    return Value(std::in_place_index<3>, NewString(*given.text, encoding::kUTF8));
  }
  if (IsHandleType(type) && ChannelOfValue(given.value) == Channel::Handle) {
    void *handle = std::get<3>(given.value);
    const std::optional<HandleInfo> info = FindHandle(handle);
    if (info && info->kind == HandleKind::Object) {
      // An instance that ended since the line named it is Nil now.
      if (info->references <= 0) return Value(std::in_place_index<3>, nullptr);
      LockObject(handle, "an event handler");
    }
  }
  return given.value;
}

std::uint64_t BitsOf(const Value &value, ValueType type) {
  std::uint64_t bits = 0;
  StoreValue(&bits, value, type);  // little-endian: the low bytes
  return bits;
}

// Runs in the plug-in's call of a trampoline.
std::uint64_t Called(std::size_t slot, const ReceivedArguments &received) {
  State &state = TheState();
  EventHandler handler;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    const auto found = std::find_if(state.events.handlers.begin(), state.events.handlers.end(),
                                    [&](const EventHandler &h) { return h.slot == slot; });
    if (found == state.events.handlers.end()) {
      state.faults.push_back("an event handler called after it was replaced");
      return 0;
    }
    handler = *found;
  }
  const std::vector<std::uint64_t> words = ArgumentWords(received, handler.classes);
  const auto *instance = reinterpret_cast<const void *>(static_cast<std::uintptr_t>(words[0]));
  if (instance != handler.instance) {
    const std::lock_guard<std::mutex> hold(state.lock);
    state.faults.push_back("an event handler called for " + Describe(state, instance) +
                           ", which it does not handle");
    return 0;
  }
  std::string call = "event " + handler.name + "(" + DescribeHandle(instance);
  std::vector<void *> replaced;
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < handler.parameters.size(); ++i) {
    const ArgumentType &p = handler.parameters[i];
    call += ", ";
    if (!p.byRef) {
      call += Shown(LoadValue(&words[i + 1], p.type), p.type);
      continue;
    }
    void *at = reinterpret_cast<void *>(static_cast<std::uintptr_t>(words[i + 1]));
    if (at == nullptr) {
      call += "ByRef Nil";
      faults.push_back("event " + handler.name + ": a ByRef parameter passed as null");
      continue;
    }
    const Value before = LoadValue(at, p.type);
    call += Shown(before, p.type);
    if (!handler.writes[i]) continue;
    const Value after = Produce(*handler.writes[i], p.type);
    StoreValue(at, after, p.type);
    call += " -> " + Shown(after, p.type);
    if (IsHandleType(p.type) && std::get<3>(before) != nullptr) {
      replaced.push_back(std::get<3>(before));
    }
  }
  call += ")";
  std::uint64_t bits = 0;
  if (handler.resultType) {
    const Value result = handler.result ? Produce(*handler.result, *handler.resultType)
                                        : ZeroValue(*handler.resultType);
    call += " -> " + Shown(result, *handler.resultType);
    bits = BitsOf(result, *handler.resultType);
  }
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    state.notes.push_back({.mark = '>', .text = call});
    state.faults.insert(state.faults.end(), faults.begin(), faults.end());
  }
  for (void *old : replaced) ReleaseHandle(old);
  return bits;
}

}  // namespace

std::optional<ReceivedEvent> FindReceivedEvent(const void *classRecord, std::string_view name) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  for (const internal::EventRecord &e : state.events.events) {
    if (e.classRecord != classRecord) continue;
    const Result<Declaration> parsed = ParseDeclaration(e.text);
    if (parsed && SameName(parsed->name, name)) {
      return ReceivedEvent{.id = e.id, .text = e.text, .declaration = *parsed};
    }
  }
  return std::nullopt;
}

Result<void> InstallEventHandler(void *instance, const ReceivedEvent &event, HandlerAnswer answer) {
  const Declaration &declaration = event.declaration;
  if (declaration.parameters.size() > kMaxParameters) {
    return Failure("the emulator's handlers take at most " + std::to_string(kMaxParameters) +
                   " parameters");
  }
  const CallShape shape = MethodShape(declaration, true);
  EventHandler handler{.instance = instance,
                       .eventId = event.id,
                       .name = declaration.name,
                       .parameters = {shape.arguments.begin() + 1, shape.arguments.end()},
                       .classes = {},
                       .resultType = shape.result,
                       .result = std::move(answer.result),
                       .writes = {},
                       .function = nullptr,
                       .slot = 0};
  for (const ArgumentType &a : shape.arguments) {
    handler.classes.push_back(a.byRef ? RegisterClass::Integer : InfoOf(a.type).passedIn);
  }
  handler.writes.resize(handler.parameters.size());
  for (auto &[index, value] : answer.writes) {
    if (index < handler.writes.size()) handler.writes[index] = std::move(value);
  }
  const bool floatingResult =
      handler.resultType && InfoOf(*handler.resultType).passedIn != RegisterClass::Integer;
  SetTrampolineTarget(&Called);

  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  // The bytes a CString or WString value points at stay until the next start.
  auto keepBytes = [&](std::optional<HandlerValue> &given, ValueType type) {
    if (!given || !given->text) return;
    if (type == ValueType::CString) {
      state.events.bytes.push_back(*given->text);
      given->value = Value(std::in_place_index<3>, state.events.bytes.back().data());
    } else if (type == ValueType::WString) {
      state.events.wide.push_back(WideFromUtf8(*given->text));
      given->value = Value(std::in_place_index<3>, state.events.wide.back().data());
    }
  };
  if (handler.resultType) keepBytes(handler.result, *handler.resultType);
  for (std::size_t i = 0; i < handler.parameters.size(); ++i) {
    keepBytes(handler.writes[i], handler.parameters[i].type);
  }
  // The one it replaces, and those of instances that have ended, give
  // back their slots.
  std::erase_if(state.events.handlers, [&](const EventHandler &h) {
    const HandleInfo *info = internal::Lookup(state, h.instance);
    return (h.instance == instance && h.eventId == event.id) || info == nullptr ||
           info->references <= 0;
  });
  // The first slot no handler holds.
  for (std::size_t slot = 0; slot < kHandlerSlots; ++slot) {
    const bool taken = std::any_of(state.events.handlers.begin(), state.events.handlers.end(),
                                   [&](const EventHandler &h) { return h.slot == slot; });
    if (taken) continue;
    handler.slot = slot;
    handler.function = TrampolineFor(slot, handler.classes, floatingResult);
    state.events.handlers.push_back(std::move(handler));
    return {};
  }
  return Failure("the emulator keeps at most " + std::to_string(kHandlerSlots) +
                 " handlers at once");
}

}  // namespace zrk::host
