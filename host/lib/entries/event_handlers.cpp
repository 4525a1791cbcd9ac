#include "host/lib/entries/event_handlers.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "host/lib/emulator_state.h"
#include "host/lib/entries/value_descriptions.h"
#include "host/lib/records/record_layout.h"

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

// The channels a handler takes and gives, as template arguments: a
// parameter's is its Channel; a result's is 0 for none, else Channel + 1.
template <int K>
using ChannelType = std::variant_alternative_t<K, Value>;
template <int R>
using ResultType =
    std::conditional_t<R == 0, void, std::variant_alternative_t<(R > 0 ? R - 1 : 0), Value>>;

constexpr int kSlots = 2;          // handlers of one shape alive at once
constexpr int kMaxParameters = 3;  // declared parameters after the instance

// A handler's argument or result, as the note of its call shows it: a
// handle as the emulator describes it, any other value as its type.
std::string ValueInEventNote(const Value &value, ValueType type) {
  if (ChannelOfValue(value) == Channel::Handle) return DescribeHandle(std::get<3>(value));
  return DescribeValueAs(value, type);
}

// Runs in the plug-in's call: the value the script gave, and the call
// shown.
Value Handle(int slot, const void *function, const void *instance, std::vector<Value> arguments) {
  State &state = TheState();
  EventHandler handler;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    bool found = false;
    for (const EventHandler &h : state.events.handlers) {
      if (h.function == function && h.instance == instance && h.slot == slot) {
        handler = h;
        found = true;
      }
    }
    if (!found) {
      state.faults.push_back("an event handler called for " + Describe(state, instance) +
                             ", which it does not handle");
      return Value(std::in_place_index<1>, std::int64_t{0});
    }
  }
  std::string call = "event " + handler.name + "(" + DescribeHandle(instance);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    call += ", " +
            ValueInEventNote(AtWidth(arguments[i], handler.parameters[i]), handler.parameters[i]);
  }
  call += ")";
  if (handler.result) call += " -> " + ValueInEventNote(*handler.result, *handler.resultType);
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    state.notes.push_back({.mark = '>', .text = call});
  }
  return handler.result.value_or(Value(std::in_place_index<1>, std::int64_t{0}));
}

template <int Slot, int R, int... K>
ResultType<R> Handler(void *instance, ChannelType<K>... arguments) {
  const Value result = Handle(Slot, reinterpret_cast<const void *>(&Handler<Slot, R, K...>),
                              instance, {Value(std::in_place_index<K>, arguments)...});
  if constexpr (R != 0) {
    if (ChannelOfValue(result) == static_cast<Channel>(R - 1)) return std::get<R - 1>(result);
    return ResultType<R>{};
  }
}

template <int Slot, int R, int... K>
void *PickHandler(std::span<const int> rest) {
  if (rest.empty()) return reinterpret_cast<void *>(&Handler<Slot, R, K...>);
  if constexpr (sizeof...(K) < kMaxParameters) {
    switch (rest.front()) {
      case 0:
        return PickHandler<Slot, R, K..., 0>(rest.subspan(1));
      case 1:
        return PickHandler<Slot, R, K..., 1>(rest.subspan(1));
      case 2:
        return PickHandler<Slot, R, K..., 2>(rest.subspan(1));
      case 3:
        return PickHandler<Slot, R, K..., 3>(rest.subspan(1));
      default:
        break;
    }
  }
  return nullptr;
}

template <int Slot>
void *PickForResult(int result, std::span<const int> parameters) {
  switch (result) {
    case 0:
      return PickHandler<Slot, 0>(parameters);
    case 1:
      return PickHandler<Slot, 1>(parameters);
    case 2:
      return PickHandler<Slot, 2>(parameters);
    case 3:
      return PickHandler<Slot, 3>(parameters);
    case 4:
      return PickHandler<Slot, 4>(parameters);
    default:
      return nullptr;
  }
}

void *PickFunction(int slot, int result, std::span<const int> parameters) {
  static_assert(kSlots == 2);
  return slot == 0 ? PickForResult<0>(result, parameters) : PickForResult<1>(result, parameters);
}

// A type a handler can take or give: one whose value travels whole in
// its channel's register (a Single does not: it is a float there).
bool Reachable(ValueType type) { return type != ValueType::Single; }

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

Result<void> InstallEventHandler(void *instance, const ReceivedEvent &event,
                                 std::optional<Value> result) {
  internal::EventHandler handler{.instance = instance,
                                 .eventId = event.id,
                                 .name = event.declaration.name,
                                 .parameters = {},
                                 .resultType = {},
                                 .result = result,
                                 .function = nullptr,
                                 .slot = 0};
  std::vector<int> channels;
  for (const Parameter &p : event.declaration.parameters) {
    const ValueType type = TypeOf(p.type);
    if (!Reachable(type) || p.byRef) {
      return Failure("the emulator's handlers cannot take " + p.type.name);
    }
    handler.parameters.push_back(type);
    channels.push_back(static_cast<int>(ChannelOfType(type)));
  }
  if (channels.size() > kMaxParameters) {
    return Failure("the emulator's handlers take at most 3 parameters");
  }
  int resultCode = 0;
  if (event.declaration.result) {
    const ValueType type = TypeOf(*event.declaration.result);
    if (!Reachable(type) || ChannelOfType(type) == Channel::Handle) {
      return Failure("the emulator's handlers cannot return " + event.declaration.result->name);
    }
    handler.resultType = type;
    resultCode = static_cast<int>(ChannelOfType(type)) + 1;
    if (handler.result) handler.result = AtWidth(*handler.result, type);
  }
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  std::erase_if(state.events.handlers, [&](const internal::EventHandler &h) {
    return h.instance == instance && h.eventId == event.id;
  });
  // The first slot no handler of this shape uses.
  for (int slot = 0; slot < kSlots; ++slot) {
    void *function = PickFunction(slot, resultCode, channels);
    const bool taken = std::any_of(state.events.handlers.begin(), state.events.handlers.end(),
                                   [&](const internal::EventHandler &h) {
                                     return h.function == function && h.instance == instance;
                                   });
    if (!taken) {
      handler.function = function;
      handler.slot = slot;
      state.events.handlers.push_back(std::move(handler));
      return {};
    }
  }
  return Failure("the emulator handles at most 2 events of one shape for one instance");
}

}  // namespace zrk::host
