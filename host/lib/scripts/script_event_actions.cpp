// The runner's `handle` line: a handler for an event of an instance,
// with what it returns and what it writes through ByRef parameters.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/entries/event_handlers.h"
#include "host/lib/scripts/script_runner.h"

namespace zrk::host {

namespace {

// What a handler gives for a value the line wrote: a text is kept as its
// bytes, to be made anew at each call.
Result<HandlerValue> GivenValue(ScriptArguments arguments, const Literal &literal,
                                const TypeRef &type, const std::string &what) {
  if (literal.kind == Literal::Kind::Array) {
    return Failure("a handler gives Nil or an instance for " + what + ", not Array(...)");
  }
  if (arguments.Fit(literal, type) == 0) return Failure("the value does not fit " + what);
  std::vector<Value> converted;
  if (const Result<void> done = arguments.ConvertOne(literal, type, converted); !done) {
    return done.Error();
  }
  HandlerValue given{.value = converted.front(), .text = std::nullopt};
  if (literal.kind == Literal::Kind::String) given.text = literal.text;
  return given;
}

}  // namespace

// A handler for an event of the variable's class (or of a received
// super-class).
Result<void> ScriptRunner::InstallHandler(const Action &action) {
  const Variable *variable = variables_.Find(action.target);
  if (variable == nullptr || variable->control) {
    return Failure("unknown instance \"" + action.target + "\"");
  }
  const ReceivedClass *type = members_->FindClass(variable->className);
  std::optional<ReceivedEvent> event;
  if (type != nullptr) {
    for (const ReceivedClass *c : members_->Lineage(*type)) {
      if (!event) event = FindReceivedEvent(c->record, action.member);
    }
  }
  if (!event) return Failure(variable->className + " has no event \"" + action.member + "\"");
  const Declaration &declaration = event->declaration;
  const std::optional<TypeRef> &resultType = declaration.result;
  if (resultType.has_value() != action.assigned.has_value()) {
    return Failure(resultType ? event->text + ": a handler returns a value (\"returns VALUE\")"
                              : event->text + ": the event has no result to return");
  }
  HandlerAnswer answer;
  if (resultType) {
    Result<HandlerValue> given =
        GivenValue(Arguments(), *action.assigned, *resultType, resultType->name);
    if (!given) return Failure(event->text + ": " + given.Error());
    answer.result = std::move(*given);
  }
  for (const auto &write : action.writes) {
    const std::string &name = write.first;
    const auto &parameters = declaration.parameters;
    const auto found = std::find_if(parameters.begin(), parameters.end(),
                                    [&](const Parameter &p) { return SameName(p.name, name); });
    if (found == parameters.end()) {
      return Failure(event->text + ": no parameter \"" + name + "\"");
    }
    if (!found->byRef) {
      return Failure(event->text + ": \"" + found->name +
                     "\" is no ByRef parameter: the handler cannot write it");
    }
    Result<HandlerValue> given =
        GivenValue(Arguments(), write.second, found->type, "\"" + found->name + "\"");
    if (!given) return Failure(event->text + ": " + given.Error());
    answer.writes.emplace_back(static_cast<std::size_t>(found - parameters.begin()),
                               std::move(*given));
  }
  const Result<void> installed = InstallEventHandler(variable->handle, *event, std::move(answer));
  if (!installed) return Failure(event->text + ": " + installed.Error());
  return {};
}

}  // namespace zrk::host
