// The runner's lines that reach the plug-in's members: new, control,
// release, handle, and call, read and assign.
#include <optional>
#include <string>
#include <vector>

#include "host/lib/calls/member_call.h"
#include "host/lib/calls/member_lookup.h"
#include "host/lib/calls/structure_layout.h"
#include "host/lib/entries/event_handlers.h"
#include "host/lib/instances/host_classes.h"
#include "host/lib/instances/instance_memory.h"
#include "host/lib/instances/program_new.h"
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
  const std::optional<TypeRef> &resultType = event->declaration.result;
  if (resultType.has_value() != action.assigned.has_value()) {
    return Failure(resultType ? event->text + ": a handler returns a value (\"returns VALUE\")"
                              : event->text + ": the event has no result to return");
  }
  std::optional<Value> result;
  if (resultType) {
    if (LiteralFit(*action.assigned, *resultType) == 0) {
      return Failure(event->text + ": the value does not fit " + resultType->name);
    }
    result = LiteralValueFor(*action.assigned, *resultType, made_);
  }
  const Result<void> installed = InstallEventHandler(variable->handle, *event, result);
  if (!installed) return Failure(event->text + ": " + installed.Error());
  return {};
}

Result<void> ScriptRunner::Release(const Action &action) {
  const Variable *variable = variables_.Find(action.name);
  if (variable == nullptr) return Failure("unknown variable \"" + action.name + "\"");
  void *handle = variable->handle;
  variables_.Forget(action.name);
  const FaultMemberScope running("the destructors of " + action.name);
  UnlockObject(handle, "release");
  transcript_.Outcome(std::nullopt, TakePendingException());
  return {};
}

Result<void> ScriptRunner::CheckVariableName(const std::string &name) const {
  if (members_->FindClass(name) != nullptr || members_->FindModule(name) != nullptr) {
    return Failure("\"" + name + "\" names a class or module, not a variable");
  }
  return {};
}

Result<const Candidate *> ScriptRunner::Choose(const std::vector<Candidate> &candidates,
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
  return ChooseCandidate(candidates, given, use, what);
}

Result<void> ScriptRunner::New(const Action &action) {
  const ReceivedClass *type = members_->FindClass(action.target);
  if (type == nullptr) return Failure("unknown class \"" + action.target + "\"");
  if (const Result<void> named = CheckVariableName(action.name); !named) return named.Error();

  const std::vector<Candidate> constructors = ConstructorCandidates(*members_, *type);
  const ReceivedMethod *chosen = nullptr;
  std::vector<Value> arguments;
  if (constructors.empty() && !action.arguments.empty()) {
    return Failure(type->name + " declares no Constructor to take the values");
  }
  if (!constructors.empty()) {
    const Result<const Candidate *> candidate =
        Choose(constructors, action, MemberUse::Call, "Constructor of " + type->name);
    if (!candidate) return candidate.Error();
    chosen = (*candidate)->method;
    const Result<void> converted =
        Arguments().Convert(action.arguments, (*candidate)->parameters, arguments);
    if (!converted) return converted.Error();
  }
  const FaultMemberScope running("the constructors of " + type->name);
  const Creation made = CreateInstance(*type, chosen, arguments);
  variables_.Bind(action.name, made.instance, false, type->name);
  if (!made.outcome) return made.outcome.Error();
  transcript_.Outcome(Value(std::in_place_index<3>, made.instance), made.exception);
  return {};
}

Result<void> ScriptRunner::MakeControl(const Action &action) {
  if (const Result<void> named = CheckVariableName(action.name); !named) return named.Error();
  void *control = NewObject(action.target);
  variables_.Bind(action.name, control, true, action.target);
  transcript_.Outcome(Value(std::in_place_index<3>, control), std::nullopt);
  return {};
}

// Call, read or assign.
Result<void> ScriptRunner::UseMember(const Action &action, MemberUse use) {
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
    candidates = ModuleCandidates(*members_, *module, query);
  } else {
    return Failure("unknown variable, class or module \"" + action.target + "\"");
  }
  if (candidates.empty()) {
    return Failure(owner + " has no member \"" + action.member + "\" to " + MemberUseName(use));
  }
  const Result<const Candidate *> choice =
      Choose(candidates, action, use, "\"" + action.member + "\" of " + owner);
  if (!choice) return choice.Error();
  const Candidate *chosen = *choice;

  std::vector<Value> arguments;
  if (chosen->targetFirst) arguments.emplace_back(std::in_place_index<3>, target);
  if (chosen->param) arguments.emplace_back(std::in_place_index<1>, *chosen->param);
  ScriptArguments values = Arguments();
  Result<void> converted = values.Convert(action.arguments, chosen->parameters, arguments);
  if (converted && chosen->assignedType) {
    converted = values.ConvertOne(*action.assigned, *chosen->assignedType, arguments);
  }
  if (!converted) return converted.Error();
  if (chosen->stored != nullptr) return UseStored(*chosen, target, arguments);
  const std::size_t before = HandleCount();
  const FaultMemberScope running(owner + " \"" + chosen->description + "\"");
  const Result<CallOutcome> called = CallMember(chosen->function, chosen->shape, arguments);
  if (!called) return Failure(chosen->description + ": " + called.Error());
  // The declared parameters follow the target and the param.
  const std::size_t first = (chosen->targetFirst ? 1 : 0) + (chosen->param ? 1 : 0);
  std::vector<std::string> byRef;
  for (std::size_t i = 0; i < chosen->parameters.size(); ++i) {
    const Parameter &p = chosen->parameters[i];
    if (const auto &layout = chosen->shape.arguments[first + i].structure; layout && p.byRef) {
      byRef.push_back(p.name + " = " + DescribeStructure(*layout, called->structures[first + i]));
    }
    const std::optional<Value> &after = called->byRef[first + i];
    if (!after) continue;
    byRef.push_back(p.name + " = " + DescribeValueAs(*after, TypeOf(p.type)));
  }
  std::optional<std::string> structure;
  if (const auto &layout = chosen->shape.resultStructure) {
    structure = DescribeStructure(*layout, called->resultStructure);
  }
  transcript_.Outcome(called->value, TakePendingException(), chosen->shape.result, byRef,
                      structure);
  GiveBack(called->value, before);
  for (const std::optional<Value> &after : called->byRef) {
    if (after) GiveBack(after, before);
  }
  return {};
}

// A property the host reads or writes itself, in the instance's data;
// `arguments` are the target and, to assign, the value.
Result<void> ScriptRunner::UseStored(const Candidate &chosen, void *target,
                                     const std::vector<Value> &arguments) {
  ClassRef owner = InstanceClassOfRecord(chosen.storedOwner->record);
  const StoredProperty property{
      .owner = owner, .param = chosen.stored->param, .type = chosen.stored->type};
  std::optional<Value> value;
  if (chosen.assignedType) {
    const Result<void> written = WriteStoredProperty(target, property, arguments.back());
    if (!written) return Failure("cannot assign " + chosen.description + ": " + written.Error());
  } else {
    const Result<Value> read = ReadStoredProperty(target, property);
    if (!read) return Failure("cannot read " + chosen.description + ": " + read.Error());
    value = *read;
  }
  transcript_.Outcome(value, TakePendingException(), TypeNamed(chosen.stored->type));
  return {};
}

}  // namespace zrk::host
