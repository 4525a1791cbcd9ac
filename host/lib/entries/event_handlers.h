// Events: the identifier the host writes into each event record it
// receives, and the handlers a script installs for an event of an
// instance, which GetEventInstance hands to the plug-in.
//
// A handler is a trampoline (calls/handler_trampolines.h) that receives
// the event's declared signature, whatever it is: the instance, then up
// to 15 parameters of any type, ByRef ones as pointers, and a result of
// any type.  When it is called it records the call for the transcript,
// writes through each ByRef parameter what the script gave for it, and
// returns the script's value.  A String or Text it gives (result or
// ByRef) is a new string at each call, and an object one more reference
// to it: the reference passes to the plug-in.  The value a ByRef String
// or object parameter held before is unlocked, as an assignment in Xojo
// code unlocks what it replaces.
#pragma once

#include <cstdint>
#include <deque>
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

// A value a handler gives: as the script gave it for the declared type;
// with `text`, a String, Text, Variant or Auto made anew from these UTF-8
// bytes at each call (and for a CString or WString, the bytes it points
// at, which the host keeps until the next start).
struct HandlerValue {
  Value value;
  std::optional<std::string> text;
};

// What a handler gives back: its result (none for an event without one)
// and what it writes through ByRef parameters, by their index among the
// declared parameters.
struct HandlerAnswer {
  std::optional<HandlerValue> result;
  std::vector<std::pair<std::size_t, HandlerValue>> writes;
};

// Installs (or replaces) the handler of the event for the instance.
// Fails when the emulator cannot handle the event.
Result<void> InstallEventHandler(void *instance, const ReceivedEvent &event, HandlerAnswer answer);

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
  std::vector<ArgumentType> parameters;  // as declared, after the instance
  std::vector<RegisterClass> classes;    // the instance's, then each parameter's
  std::optional<ValueType> resultType;
  std::optional<HandlerValue> result;
  std::vector<std::optional<HandlerValue>> writes;  // per declared parameter
  void *function = nullptr;
  std::size_t slot = 0;
};

struct EventState {
  std::vector<EventRecord> events;  // as received, identifiers from 1
  std::vector<EventHandler> handlers;
  // The bytes of CString and WString values handlers give.
  std::deque<std::string> bytes;
  std::deque<std::wstring> wide;
};

// With the state's lock held: writes an identifier into each event record
// of a class record just received.
void IdentifyEvents(State &state, void *classRecord, std::size_t eventCount);

}  // namespace internal
}  // namespace zrk::host
