// The runner's lines that reach the plug-in's members: new, control,
// release, handle, and call, read and assign.
#include <optional>
#include <string>
#include <vector>

#include "host/lib/calls/member_call.h"
#include "host/lib/calls/member_lookup.h"
#include "host/lib/entries/event_handlers.h"
#include "host/lib/instances/host_classes.h"
#include "host/lib/instances/instance.h"
#include "host/lib/instances/instances.h"
#include "host/lib/instances/standard_storage.h"
#include "host/lib/platform/fault_report.h"
#include "host/lib/scripts/scenario_script_format.h"
#include "host/lib/scripts/script_runner.h"

namespace zrk::host {

// A string, array or Variant the plug-in made in this action and handed
// back belongs to the host, which is done with it once it is shown.
void ScriptRunner::GiveBack(const std::optional<Value> &result, std::size_t before) {
  if (!result || ChannelOfValue(*result) != Channel::Handle) return;
  void *handle = std::get<3>(*result);
  const std::optional<HandleInfo> info = FindHandle(handle);
  const bool variant = info && info->kind == HandleKind::Object && info->className == "Variant";
  if (info && info->id > before && (info->kind != HandleKind::Object || variant)) {
    ReleaseHandle(handle);
  }
}

// A handler for an event of the variable's class (or of a received
// super-class), returning the value the line gives.
bool ScriptRunner::InstallHandler(const Action &action) {
  const Variable *variable = variables_.Find(action.target);
  if (variable == nullptr || variable->control) {
    return Fail("unknown instance \"" + action.target + "\"");
  }
  const ReceivedClass *type = members_->FindClass(variable->className);
  std::optional<ReceivedEvent> event;
  if (type != nullptr) {
    for (const ReceivedClass *c : members_->Lineage(*type)) {
      if (!event) event = FindReceivedEvent(c->record, action.member);
    }
  }
  if (!event) return Fail(variable->className + " has no event \"" + action.member + "\"");
  const std::optional<TypeRef> &resultType = event->declaration.result;
  if (resultType.has_value() != action.assigned.has_value()) {
    return Fail(resultType ? event->text + ": a handler returns a value (\"returns VALUE\")"
                           : event->text + ": the event has no result to return");
  }
  std::optional<Value> result;
  if (resultType) {
    if (LiteralFit(*action.assigned, *resultType) == 0) {
      return Fail(event->text + ": the value does not fit " + resultType->name);
    }
    result = LiteralValueFor(*action.assigned, *resultType, made_);
  }
  const std::string error = InstallEventHandler(variable->handle, *event, result);
  if (!error.empty()) return Fail(event->text + ": " + error);
  return true;
}

bool ScriptRunner::Release(const Action &action) {
  const Variable *variable = variables_.Find(action.name);
  if (variable == nullptr) return Fail("unknown variable \"" + action.name + "\"");
  void *handle = variable->handle;
  variables_.Forget(action.name);
  const FaultMemberScope running("the destructors of " + action.name);
  UnlockObject(handle, "release");
  transcript_.Outcome(std::nullopt, TakePendingException());
  return true;
}

bool ScriptRunner::Bind(const std::string &name) {
  if (members_->FindClass(name) != nullptr || members_->FindModule(name) != nullptr) {
    return Fail("\"" + name + "\" names a class or module, not a variable");
  }
  return true;
}

const Candidate *ScriptRunner::Choose(const std::vector<Candidate> &candidates,
                                      const Action &action, MemberUse use,
                                      const std::string &what) {
  const ScriptArguments arguments = Arguments();
  const GivenValues given{
      .count = action.arguments.size(),
      .assigned = action.assigned.has_value(),
      .fit = [&](std::size_t i, const TypeRef &type) {
        return arguments.Fit(i < action.arguments.size() ? action.arguments[i] : *action.assigned,
                             type);
      }};
  const Choice choice = ChooseCandidate(candidates, given, use, what);
  if (choice.chosen == nullptr) Fail(choice.error);
  return choice.chosen;
}

bool ScriptRunner::New(const Action &action) {
  const ReceivedClass *type = members_->FindClass(action.target);
  if (type == nullptr) return Fail("unknown class \"" + action.target + "\"");
  if (!Bind(action.name)) return false;

  const std::vector<Candidate> constructors = ConstructorCandidates(*members_, *type);
  const ReceivedMethod *chosen = nullptr;
  std::vector<Value> arguments;
  if (constructors.empty() && !action.arguments.empty()) {
    return Fail(type->name + " declares no Constructor to take the values");
  }
  if (!constructors.empty()) {
    const Candidate *candidate =
        Choose(constructors, action, MemberUse::Call, "Constructor of " + type->name);
    if (candidate == nullptr) return false;
    chosen = candidate->method;
    std::string error;
    if (!Arguments().Convert(action.arguments, candidate->parameters, arguments, error)) {
      return Fail(error);
    }
  }
  const FaultMemberScope running("the constructors of " + type->name);
  const Creation made = CreateInstance(*type, chosen, arguments);
  variables_.Bind(action.name, made.instance, false, type->name);
  if (!made.error.empty()) return Fail(made.error);
  transcript_.Outcome(Value(std::in_place_index<3>, made.instance), made.exception);
  return true;
}

bool ScriptRunner::MakeControl(const Action &action) {
  if (!Bind(action.name)) return false;
  void *control = NewObject(action.target);
  variables_.Bind(action.name, control, true, action.target);
  transcript_.Outcome(Value(std::in_place_index<3>, control), std::nullopt);
  return true;
}

// Call, read or assign.
bool ScriptRunner::UseMember(const Action &action, MemberUse use) {
  const MemberQuery query{.name = action.member, .hasArguments = action.hasArguments, .use = use};
  std::vector<Candidate> candidates;
  void *target = nullptr;
  std::string owner;
  if (const Variable *variable = variables_.Find(action.target)) {
    target = variable->handle;
    owner = variable->className;
    if (variable->control) {
      candidates = ControlCandidates(*members_, HostClassLineage(owner), query);
    } else if (const ReceivedClass *type = members_->FindClass(owner)) {
      candidates = InstanceCandidates(*members_, *type, query);
    }
  } else if (const ReceivedClass *type = members_->FindClass(action.target)) {
    owner = type->name;
    candidates = SharedCandidates(*members_, *type, query);
  } else if (const ReceivedModule *module = members_->FindModule(action.target)) {
    owner = module->name;
    candidates = ModuleCandidates(*module, query);
  } else {
    return Fail("unknown variable, class or module \"" + action.target + "\"");
  }
  if (candidates.empty()) {
    return Fail(owner + " has no member \"" + action.member + "\" to " + MemberUseName(use));
  }
  const Candidate *chosen =
      Choose(candidates, action, use, "\"" + action.member + "\" of " + owner);
  if (chosen == nullptr) return false;

  std::vector<Value> arguments;
  if (chosen->targetFirst) arguments.emplace_back(std::in_place_index<3>, target);
  if (chosen->param) arguments.emplace_back(std::in_place_index<1>, *chosen->param);
  std::string error;
  ScriptArguments values = Arguments();
  if (!values.Convert(action.arguments, chosen->parameters, arguments, error)) return Fail(error);
  if (chosen->assignedType &&
      !values.ConvertOne(*action.assigned, *chosen->assignedType, arguments, error)) {
    return Fail(error);
  }
  if (chosen->stored != nullptr) return UseStored(*chosen, target, arguments);
  const std::size_t before = HandleCount();
  const FaultMemberScope running(owner + " \"" + chosen->description + "\"");
  const CallResult called = CallMember(chosen->function, chosen->shape, arguments);
  if (!called.called) return Fail(chosen->description + ": " + called.error);
  // The declared parameters follow the target and the param.
  const std::size_t first = (chosen->targetFirst ? 1 : 0) + (chosen->param ? 1 : 0);
  std::vector<std::string> byRef;
  for (std::size_t i = 0; i < chosen->parameters.size(); ++i) {
    const std::optional<Value> &after = called.byRef[first + i];
    if (!after) continue;
    const Parameter &p = chosen->parameters[i];
    byRef.push_back(p.name + " = " + DescribeValueAs(*after, TypeOf(p.type)));
  }
  transcript_.Outcome(called.value, TakePendingException(), chosen->shape.result, byRef);
  GiveBack(called.value, before);
  for (const std::optional<Value> &after : called.byRef) {
    if (after) GiveBack(after, before);
  }
  return true;
}

// A property the host reads or writes itself, in the instance's data;
// `arguments` are the target and, to assign, the value.
bool ScriptRunner::UseStored(const Candidate &chosen, void *target,
                             const std::vector<Value> &arguments) {
  ClassRef owner = InstanceClassOfRecord(chosen.storedOwner->record);
  const StoredProperty property{
      .owner = owner, .param = chosen.stored->param, .type = chosen.stored->type};
  std::optional<Value> value;
  if (chosen.assignedType) {
    const std::string error = WriteStoredProperty(target, property, arguments.back());
    if (!error.empty()) return Fail("cannot assign " + chosen.description + ": " + error);
  } else {
    std::string error;
    value = ReadStoredProperty(target, property, error);
    if (!value) return Fail("cannot read " + chosen.description + ": " + error);
  }
  transcript_.Outcome(value, TakePendingException(), TypeNamed(chosen.stored->type));
  return true;
}

}  // namespace zrk::host
