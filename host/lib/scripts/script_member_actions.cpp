// The runner's lines that reach the plug-in's members: new, control,
// release, handle, and call, read and assign (constants among what a
// read reaches).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/calls/member_call.h"
#include "host/lib/calls/member_lookup.h"
#include "host/lib/calls/structure_layout.h"
#include "host/lib/controls/control_window.h"
#include "host/lib/database/database_methods.h"
#include "host/lib/entries/property_by_name.h"
#include "host/lib/instances/host_classes.h"
#include "host/lib/instances/instance_memory.h"
#include "host/lib/instances/program_new.h"
#include "host/lib/instances/returned_values.h"
#include "host/lib/instances/standard_storage.h"
#include "host/lib/platform/debug_channel.h"
#include "host/lib/platform/fault_report.h"
#include "host/lib/scripts/scenario_script_format.h"
#include "host/lib/scripts/script_constants.h"
#include "host/lib/scripts/script_runner.h"

namespace zrk::host {

namespace {

bool WithheldName(const ReceivedMembers &members, std::string_view name) {
  return std::any_of(members.withheld.begin(), members.withheld.end(),
                     [&](const std::string &w) { return SameName(w, name); });
}

// A name the plug-in declares but withholds from this kind of application
// is told apart from one it never declared.
std::string NotFound(const ReceivedMembers &members, Application application,
                     const std::string &name, std::string_view unknown) {
  if (WithheldName(members, name)) {
    return "\"" + name + "\" is not offered to a " + std::string(ApplicationName(application)) +
           " application: its target flags leave it out";
  }
  return std::string(unknown) + " \"" + name + "\"";
}

// A line on threads that reaches what the host reads or writes itself:
// none of the plug-in's code would run on them.
Result<void> NothingOnThreads(const std::string &what) {
  return Failure(what + ": nothing of the plug-in's runs on threads");
}

}  // namespace

// A value a member returned carries a reference, which the host gives
// back once the line is done with it.  A ByRef parameter's new value, or
// a value the host made for the script, is the plug-in's or the host's to
// account for: only one made in this action is given back.
void ScriptRunner::GiveBack(const std::optional<Value> &result, const std::string &member,
                            const void *target, std::size_t before) {
  if (!result || ChannelOfValue(*result) != Channel::Handle) return;
  void *handle = std::get<3>(*result);
  const std::optional<HandleInfo> info = FindHandle(handle);
  GiveBackResult(handle, {.member = member,
                          .target = target,
                          .programHolds = info && variables_.Holds(info->id),
                          .madeInCall = info && info->id > before});
}

void ScriptRunner::GiveBackMadeHere(const std::optional<Value> &after, std::size_t before) {
  if (!after || ChannelOfValue(*after) != Channel::Handle) return;
  void *handle = std::get<3>(*after);
  const std::optional<HandleInfo> info = FindHandle(handle);
  const bool variant = info && info->kind == HandleKind::Object && info->className == "Variant";
  if (info && info->id > before && (info->kind != HandleKind::Object || variant)) {
    ReleaseHandle(handle);
  }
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

Result<void> ScriptRunner::New(const Action &given) {
  // Members given as values run first; one that raises makes nothing.
  Action action = given;
  Result<bool> passed = PassResults(action);
  Result<void> done;
  if (!passed) {
    done = passed.Error();
  } else if (*passed) {
    done = Construct(action);
  }
  ForgetPassed();
  return done;
}

Result<void> ScriptRunner::Construct(const Action &action) {
  const ReceivedClass *type = members_->FindClass(action.target);
  if (type == nullptr)
    return Failure(NotFound(*members_, scenario_.application, action.target, "unknown class"));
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
  Rebind(action.name, made.instance, false, type->name);
  if (!made.outcome) return made.outcome.Error();
  PlaceControl(made.instance);  // a control's instance goes into the window
  transcript_.Outcome(Value(std::in_place_index<3>, made.instance), made.exception);
  return {};
}

Result<void> ScriptRunner::MakeControl(const Action &action) {
  if (const Result<void> named = CheckVariableName(action.name); !named) return named.Error();
  void *control = NewObject(action.target);
  Rebind(action.name, control, true, action.target);
  transcript_.Outcome(Value(std::in_place_index<3>, control), std::nullopt);
  return {};
}

// A name bound again lets go of what it held, as a program's variable
// does once assigned: the new value is made first.
void ScriptRunner::Rebind(const std::string &name, void *handle, bool control,
                          const std::string &className) {
  const Variable *old = variables_.Find(name);
  void *previous = old != nullptr ? old->handle : nullptr;
  variables_.Bind(name, handle, control, className);
  if (previous == nullptr || previous == handle) return;
  const FaultMemberScope running("the destructors of what " + name + " held");
  UnlockObject(previous, "the release of a variable bound again");
}

// Call, read or assign.  A member given as a value runs first; one that
// raises ends the line there, as the exception would in a program.
Result<void> ScriptRunner::UseMember(const Action &given, MemberUse use) {
  if (passing_ != nullptr) return UseMemberNow(given, use);
  Result<void> done = UseMemberNow(given, use);
  ForgetPassed();
  return done;
}

void ScriptRunner::ForgetPassed() {
  for (const std::string &name : passedNames_) variables_.Forget(name);
  passedNames_.clear();
  if (passedResults_.empty()) return;
  const std::vector<PassedResult> results = std::move(passedResults_);
  passedResults_.clear();
  ClearDebugMessages();
  for (const PassedResult &r : results) GiveBack(r.value, r.member, r.target, r.before);
  transcript_.Outcome(std::nullopt, std::nullopt);
}

Result<void> ScriptRunner::UseMemberNow(const Action &given, MemberUse use) {
  Action action = given;
  const Result<bool> passed = PassResults(action);
  if (!passed) return passed.Error();
  if (!*passed) return {};
  MemberQuery query{.name = action.member, .hasArguments = action.hasArguments, .use = use};
  std::vector<Candidate> candidates;
  void *target = nullptr;
  std::string owner;
  const auto find = [&] {
    candidates.clear();
    if (const Variable *variable = variables_.Find(action.target)) {
      target = variable->handle;
      owner = variable->className;
      if (variable->control) {
        candidates = ControlCandidates(*members_, HostClassLineage(owner), query);
      } else if (const ReceivedClass *type = members_->FindClass(owner)) {
        candidates = InstanceCandidates(*members_, *type, query);
        // Xojo code reaches a shared member through an instance too.
        for (const ReceivedClass *c : members_->Lineage(*type)) {
          if (candidates.empty()) candidates = SharedCandidates(*members_, *c, query);
        }
      }
    } else if (const ReceivedClass *type = members_->FindClass(action.target)) {
      owner = type->name;
      // A subclass's name reaches its super-classes' shared members too.
      for (const ReceivedClass *c : members_->Lineage(*type)) {
        if (candidates.empty()) candidates = SharedCandidates(*members_, *c, query);
      }
    } else if (const ReceivedModule *module = members_->FindModule(action.target)) {
      owner = module->name;
      candidates = ModuleCandidates(*members_, *module, query);
    }
  };
  find();
  if (owner.empty()) {
    return Failure(NotFound(*members_, scenario_.application, action.target,
                            "unknown variable, class or module"));
  }
  // A member given as a value may be a method or a property alike.
  if (candidates.empty() && passing_ != nullptr && use == MemberUse::Call && !action.hasArguments) {
    query.use = use = MemberUse::Read;
    find();
  }
  const Variable *host = variables_.Find(action.target);
  if (candidates.empty() && host != nullptr && use == MemberUse::Call) {
    // The host's own methods of a plug-in's Database (or of one it made).
    candidates = DatabaseMethodCandidates(HostClassLineage(internal::HostClassOf(target)), query);
  }
  if (candidates.empty() && host != nullptr && !action.hasArguments && use != MemberUse::Call) {
    // A plug-in's control has its host super-class's properties, and a
    // plug-in's subclass of a host class the host's.
    const std::string hostClass = host->control ? owner : ControlHostClass(host->handle);
    const HostProperty *property = !hostClass.empty()
                                       ? FindHostProperty(hostClass, action.member)
                                       : internal::HostPropertyOf(target, action.member.c_str());
    if (property != nullptr && action.threads > 1) {
      return NothingOnThreads(action.member + " is the host's own property");
    }
    if (property != nullptr) return UseHostProperty(*property, target, action, use);
  }
  if (candidates.empty() && use == MemberUse::Read && !action.hasArguments) {
    return ReadConstant(owner, action);
  }
  if (candidates.empty()) {
    const std::string name = owner + "." + action.member;
    if (WithheldName(*members_, name))
      return Failure(NotFound(*members_, scenario_.application, name, ""));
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
  if (!action.name.empty()) {
    if (const Result<void> named = CheckVariableName(action.name); !named) return named.Error();
    const std::optional<ValueType> result = chosen->shape.result;
    // Variant, Auto, Object and every class come last among the types.
    if (!result || *result < ValueType::Variant) {
      return Failure(chosen->description + " returns no object to bind to " + action.name);
    }
  }
  if (chosen->stored != nullptr && action.threads > 1) {
    return NothingOnThreads(chosen->description + " has the host's standard accessor");
  }
  if (chosen->stored != nullptr) return UseStored(*chosen, target, arguments);
  const std::size_t before = HandleCount();
  const std::string member = owner + " \"" + chosen->description + "\"";
  if (action.threads > 1) {
    return UseOnThreads(*chosen, action, arguments, member, target, before);
  }
  const FaultMemberScope running(member);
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
  ShowOutcome(called->value, TakePendingException(), chosen->shape.result, byRef, structure);
  // What giving back the result caused: a temporary's destructors.  A
  // result bound to a name is the variable's; one given as another's
  // value lives until that line ends.
  ClearDebugMessages();
  const bool bound = !action.name.empty() && BindResult(action.name, called->value);
  if (!bound && chosen->shape.result && IsHandleType(*chosen->shape.result)) {
    if (passing_ != nullptr) {
      passedResults_.push_back({called->value, member, target, before});
    } else {
      GiveBack(called->value, member, target, before);
    }
  }
  for (const std::optional<Value> &after : called->byRef) GiveBackMadeHere(after, before);
  transcript_.Outcome(std::nullopt, std::nullopt);
  return {};
}

// The object a call returned, bound as `new` binds an instance: the
// script holds the reference the call handed over.  Nil binds nothing.
bool ScriptRunner::BindResult(const std::string &name, const std::optional<Value> &result) {
  void *handle = result ? std::get<3>(*result) : nullptr;
  const std::optional<HandleInfo> info = FindHandle(handle);
  if (!info || info->kind != HandleKind::Object) return false;
  Rebind(name, handle, false, info->className);
  return true;
}

// A constant of the class or module, shown in its declared type.
Result<void> ScriptRunner::ReadConstant(const std::string &owner, const Action &action) {
  const std::optional<ScriptConstant> constant =
      FindScriptConstant(*members_, owner, action.member);
  if (!constant) {
    return Failure(owner + " has no member \"" + action.member + "\" to read");
  }
  if (action.threads > 1) return NothingOnThreads("constant " + constant->declaration);
  if (LiteralFit(constant->value, constant->type) == 0) {
    return Failure("constant " + constant->declaration + ": the value does not fit " +
                   constant->type.name);
  }
  const Value value = LiteralValueFor(constant->value, constant->type, made_);
  ShowOutcome(value, std::nullopt, TypeOf(constant->type));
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
  ShowOutcome(value, TakePendingException(), TypeNamed(chosen.stored->type));
  return {};
}

}  // namespace zrk::host
