// Events: the identifier the host writes into each event record it
// receives, and the handlers a script installs for an event of an
// instance, which GetEventInstance hands to the plug-in.
//
// A handler is a real function with the event's C shape: the instance,
// then the declared parameters (Boolean, the integer types, Double, or a
// handle), returning nothing, a Boolean, an integer or a Double.  When it
// is called it records the call for the transcript and returns the value
// the script gave.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/calls/member_call.h"
#include "host/lib/declarations/declaration.h"
#include "host/lib/result.h"

namespace zrk::host {

// An event of a received class, as the host identified it.
struct ReceivedEvent {
  std::uint64_t id = 0;
  std::string text;  // the declaration as received
  Declaration declaration;
};

// The event of that name declared by the class received with `classRecord`.
std::optional<ReceivedEvent> FindReceivedEvent(const void *classRecord, std::string_view name);

// Installs (or replaces) the handler of the event for the instance; it
// returns `result` (none for an event without a result type).  Fails
// when the emulator cannot handle the event.
Result<void> InstallEventHandler(void *instance, const ReceivedEvent &event,
                                 std::optional<Value> result);

namespace internal {

struct State;

struct EventRecord {
  std::uint64_t id = 0;
  const void *classRecord = nullptr;
  std::string text;
};

struct EventHandler {
  const void *instance = nullptr;
  std::uint64_t eventId = 0;
  std::string name;
  std::vector<ValueType> parameters;
  std::optional<ValueType> resultType;
  std::optional<Value> result;
  void *function = nullptr;
  int slot = 0;
};

struct EventState {
  std::vector<EventRecord> events;  // as received, identifiers from 1
  std::vector<EventHandler> handlers;
};

// With the state's lock held: writes an identifier into each event record
// of a class record just received.
void IdentifyEvents(State &state, void *classRecord, std::size_t eventCount);

}  // namespace internal
}  // namespace zrk::host
