// Events: the handler of an event for an instance, by the identifier the
// host wrote into the event record; null when Xojo code (here: the
// script) did not implement it.
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/entries/event_handlers.h"

namespace zrk::host::internal {

void *GetEventInstance(Handle instance, std::int64_t eventId) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *function = nullptr;
  std::string name = "an unknown event";
  for (const EventRecord &e : state.events.events) {
    if (static_cast<std::int64_t>(e.id) == eventId) name = "event " + std::to_string(e.id);
  }
  for (const EventHandler &h : state.events.handlers) {
    if (h.instance == instance && static_cast<std::int64_t>(h.eventId) == eventId) {
      function = h.function;
      name = h.name;
    }
  }
  state.calls.push_back("GetEventInstance(" + Describe(state, instance) + ", " +
                        std::to_string(eventId) + ") -> " +
                        (function != nullptr ? "the handler of " + name : "null"));
  return function;
}

}  // namespace zrk::host::internal
