#include "host/lib/scripts/scenario_script_runner.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "host/lib/calls/member_call.h"
#include "host/lib/calls/member_lookup.h"
#include "host/lib/emulator.h"
#include "host/lib/emulator_state.h"
#include "host/lib/entries/event_handlers.h"
#include "host/lib/instances/host_classes.h"
#include "host/lib/instances/instance.h"
#include "host/lib/instances/instances.h"
#include "host/lib/instances/standard_storage.h"
#include "host/lib/platform/debug_channel.h"
#include "host/lib/platform/fault_report.h"
#include "host/lib/records/received_members.h"
#include "host/lib/scripts/lifetime_lines.h"
#include "host/lib/scripts/scenario_script.h"
#include "host/lib/scripts/scenario_script_format.h"
#include "host/lib/scripts/script_values.h"

namespace zrk::host {

namespace {

bool InLineage(const std::vector<std::string> &lineage, std::string_view name) {
  return std::any_of(lineage.begin(), lineage.end(),
                     [&](const std::string &n) { return SameName(n, name); });
}

MemberUse UseOf(const Action &action) {
  if (action.kind == ActionKind::Assign) return MemberUse::Assign;
  return action.kind == ActionKind::Read ? MemberUse::Read : MemberUse::Call;
}

struct Variable {
  void *handle = nullptr;
  bool control = false;
  std::string className;
};

class Runner {
 public:
  Runner(std::string libraryPath, const ScriptOptions &options)
      : libraryPath_(std::move(libraryPath)), options_(options) {}

  ScriptRun Run(std::string_view script) {
    ScriptParse parsed = ParseScenarioScript(script);
    if (!parsed.error.empty()) return {.transcript = {}, .error = parsed.error};
    bool ok = true;
    for (const Action &action : parsed.actions) {
      Write(action.text);
      Flush();
      line_ = action.line;
      SetFaultStep(options_.scriptName + (options_.scriptName.empty() ? "" : ":") + "line " +
                   std::to_string(action.line) + " (" + action.text + ")");
      ok = Perform(action);
      if (!ok) break;
    }
    if (ok && loaded_) EndProgram("end of run");
    Flush();
    return {.transcript = std::move(transcript_), .error = std::move(error_)};
  }

 private:
  void Write(const std::string &text) { transcript_ += text + "\n"; }
  // What is written so far goes to the stream, if there is one.  Nothing
  // written is changed afterwards: a heading is only ever put in after it.
  void Flush() {
    if (options_.stream == nullptr) return;
    (void)std::fwrite(transcript_.data(), 1, transcript_.size(), options_.stream);
    (void)std::fflush(options_.stream);
    transcript_.clear();
  }
  void Note(char mark, const std::string &text) { Write(std::string("  ") + mark + " " + text); }

  bool Fail(const std::string &message) {
    error_ = "line " + std::to_string(line_) + ": " + message;
    return false;
  }

  bool Perform(const Action &action) {
    switch (action.kind) {
      case ActionKind::Comment:
        return true;
      case ActionKind::HostVersion:
        scenario_.hostVersion = action.hostVersion;
        return true;
      case ActionKind::Environment:
        SetEnvironment(action);
        return true;
      case ActionKind::Missing:
        scenario_.missing.insert(scenario_.missing.end(), action.names.begin(), action.names.end());
        return true;
      case ActionKind::Refuse:
        scenario_.refusedClasses.insert(scenario_.refusedClasses.end(), action.names.begin(),
                                        action.names.end());
        return true;
      case ActionKind::Runtime:
        scenario_.inRuntimeAnswer = action.flag ? 1 : 0;
        return true;
      case ActionKind::Load:
        return Load();
      default:
        break;
    }
    if (!loaded_) return Fail("nothing is loaded yet: a \"load\" line comes first");
    ClearDebugMessages();
    const std::size_t before = AllHandles().size();
    bool ok = false;
    switch (action.kind) {
      case ActionKind::New:
        ok = New(action);
        break;
      case ActionKind::Control:
        ok = MakeControl(action);
        break;
      case ActionKind::Release:
        ok = ReleaseVariable(action);
        break;
      case ActionKind::Handles:
        Note('=', DescribeLiveHandles());
        ok = true;
        break;
      case ActionKind::Handle:
        ok = InstallHandler(action);
        break;
      default:
        ok = UseMember(action);
        break;
    }
    for (void *handle : made_.handles) ReleaseHandle(handle);
    made_ = {};
    if (ok) {
      WriteKept(before);
      WriteFaults();
    }
    return ok;
  }

  // A string, array or Variant the plug-in made in this action and handed
  // back belongs to the host, which is done with it once it is shown.
  void GiveBack(const std::optional<Value> &result, std::size_t before) {
    if (!result || ChannelOfValue(*result) != Channel::Handle) return;
    void *handle = std::get<3>(*result);
    const std::optional<HandleInfo> info = FindHandle(handle);
    const bool variant = info && info->kind == HandleKind::Object && info->className == "Variant";
    if (info && info->id > before && (info->kind != HandleKind::Object || variant)) {
      ReleaseHandle(handle);
    }
  }

  // Handles made in this action that nobody gave back: the plug-in kept
  // them.  The instances and controls the script made are its own.
  void WriteKept(std::size_t before) {
    for (const HandleInfo &info : AllHandles()) {
      if (info.id <= before || info.references <= 0) continue;
      const bool own = std::any_of(variables_.begin(), variables_.end(), [&](const auto &v) {
        const std::optional<HandleInfo> made = FindHandle(v.second.handle);
        return made && made->id == info.id;
      });
      if (!own && info.references > StoredReferences(info.id)) {
        Note('?', "the plug-in kept #" + std::to_string(info.id));
      }
    }
  }

  void SetEnvironment(const Action &action) {
    auto &settings = scenario_.environment;
    settings.erase(
        std::remove_if(settings.begin(), settings.end(),
                       [&](const EnvironmentSetting &s) { return s.name == action.name; }),
        settings.end());
    settings.push_back({.name = action.name, .value = action.value});
  }

  // The program ends: the instances still alive are destroyed, and what
  // that caused shown, under `heading` when it is not an action's line.
  void EndProgram(const char *heading) {
    if (heading != nullptr) SetFaultStep(heading);
    const FaultMemberScope running("the destructors of the instances still alive");
    const std::size_t length = transcript_.size();
    ClearDebugMessages();
    while (DestroyNewestLiveInstance()) {
      WriteOutcome(std::nullopt, TakePendingException());
      ClearDebugMessages();
    }
    if (heading != nullptr && transcript_.size() != length) {
      transcript_.insert(length, std::string(heading) + "\n");
    }
  }

  bool Load() {
    if (loaded_) EndProgram(nullptr);
    if (plugin_.main == nullptr) {
      plugin_ = LoadPluginFile(libraryPath_);
      if (plugin_.main == nullptr) return Fail("cannot load the plug-in: " + plugin_.error);
    }
    Reset(scenario_);
    variables_.clear();
    faultsSeen_ = 0;
    destructionsSeen_ = 0;
    notesSeen_ = 0;
    const FaultMemberScope running("REALPluginMain");
    RunPluginMain(plugin_.main);
    loaded_ = true;
    WriteChannelLines();
    WriteHostNotes();
    for (const std::int32_t version : AnnouncedSdkVersions()) {
      Note('+', "SDK version " + std::to_string(version));
    }
    const std::vector<Registration> registrations = Registrations();
    for (const Registration &r : registrations) {
      const DecodedText &name =
          r.kind == RecordKind::Module ? r.decodedModule.name : r.decodedClass.name;
      Note('+', std::string(RecordKindName(r.kind)) + " " + (name ? *name : "(no name)"));
    }
    members_ = CurrentReceivedMembers();
    for (const std::string &problem : members_->problems) Note('?', problem);
    WriteFaults();
    return true;
  }

  void WriteChannelLines() {
    for (const std::string &line : DebugMessages()) {
      Note('|', options_.rawPointers ? line : ShowHandlesIn(line));
    }
  }

  void WriteHostNotes() {
    const std::vector<HostNote> notes = HostNotes();
    for (std::size_t i = notesSeen_; i < notes.size(); ++i) Note(notes[i].mark, notes[i].text);
    notesSeen_ = notes.size();
  }

  void WriteFaults() {
    const std::vector<std::string> faults = Faults();
    for (std::size_t i = faultsSeen_; i < faults.size(); ++i) Note('?', "fault: " + faults[i]);
    faultsSeen_ = faults.size();
  }

  // `type`, when known, is the declared type the result is shown as; each
  // ByRef parameter's value after the call follows it.
  void WriteOutcome(const std::optional<Value> &result,
                    const std::optional<RaisedException> &exception,
                    std::optional<ValueType> type = std::nullopt,
                    const std::vector<std::string> &byRef = {}) {
    WriteChannelLines();
    WriteHostNotes();
    if (result) Note('=', type ? DescribeValueAs(*result, *type) : DescribeValue(*result));
    for (const std::string &line : byRef) Note('&', line);
    if (exception) Note('!', DescribeException(*exception));
    WriteDestructions();
    WriteFaults();
  }

  // An instance whose destructors ran shows which, innermost first.
  void WriteDestructions() {
    const std::vector<DestroyedInstance> destroyed = Destructions();
    for (std::size_t i = destructionsSeen_; i < destroyed.size(); ++i) {
      if (!destroyed[i].destructors.empty()) Note('~', DescribeDestruction(destroyed[i]));
    }
    destructionsSeen_ = destroyed.size();
  }

  // A handler for an event of the variable's class (or of a received
  // super-class), returning the value the line gives.
  bool InstallHandler(const Action &action) {
    const auto variable = variables_.find(Key(action.target));
    if (variable == variables_.end() || variable->second.control) {
      return Fail("unknown instance \"" + action.target + "\"");
    }
    const ReceivedClass *type = members_->FindClass(variable->second.className);
    std::optional<ReceivedEvent> event;
    if (type != nullptr) {
      for (const ReceivedClass *c : members_->Lineage(*type)) {
        if (!event) event = FindReceivedEvent(c->record, action.member);
      }
    }
    if (!event) {
      return Fail(variable->second.className + " has no event \"" + action.member + "\"");
    }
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
    const std::string error = InstallEventHandler(variable->second.handle, *event, result);
    if (!error.empty()) return Fail(event->text + ": " + error);
    return true;
  }

  bool ReleaseVariable(const Action &action) {
    const auto variable = variables_.find(Key(action.name));
    if (variable == variables_.end()) return Fail("unknown variable \"" + action.name + "\"");
    void *handle = variable->second.handle;
    variables_.erase(variable);
    const FaultMemberScope running("the destructors of " + action.name);
    UnlockObject(handle, "release");
    WriteOutcome(std::nullopt, TakePendingException());
    return true;
  }

  bool Bind(const std::string &name) {
    if (members_->FindClass(name) != nullptr || members_->FindModule(name) != nullptr) {
      return Fail("\"" + name + "\" names a class or module, not a variable");
    }
    return true;
  }

  bool New(const Action &action) {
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
      const Candidate *candidate = Choose(constructors, action, "Constructor of " + type->name);
      if (candidate == nullptr) return false;
      chosen = candidate->method;
      if (!Convert(action.arguments, candidate->parameters, arguments)) return false;
    }
    const FaultMemberScope running("the constructors of " + type->name);
    const Creation made = CreateInstance(*type, chosen, arguments);
    variables_[Key(action.name)] = {
        .handle = made.instance, .control = false, .className = type->name};
    if (!made.error.empty()) return Fail(made.error);
    WriteOutcome(Value(std::in_place_index<3>, made.instance), made.exception);
    return true;
  }

  bool MakeControl(const Action &action) {
    if (!Bind(action.name)) return false;
    void *control = NewObject(action.target);
    variables_[Key(action.name)] = {.handle = control, .control = true, .className = action.target};
    WriteOutcome(Value(std::in_place_index<3>, control), std::nullopt);
    return true;
  }

  // Call, read or assign.
  bool UseMember(const Action &action) {
    const MemberUse use = UseOf(action);
    const MemberQuery query{.name = action.member, .hasArguments = action.hasArguments, .use = use};
    std::vector<Candidate> candidates;
    void *target = nullptr;
    std::string owner;
    const auto variable = variables_.find(Key(action.target));
    if (variable != variables_.end()) {
      target = variable->second.handle;
      owner = variable->second.className;
      if (variable->second.control) {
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
    const Candidate *chosen = Choose(candidates, action, "\"" + action.member + "\" of " + owner);
    if (chosen == nullptr) return false;

    std::vector<Value> arguments;
    if (chosen->targetFirst) arguments.emplace_back(std::in_place_index<3>, target);
    if (chosen->param) arguments.emplace_back(std::in_place_index<1>, *chosen->param);
    std::vector<Value> declared;
    if (!Convert(action.arguments, chosen->parameters, declared)) return false;
    arguments.insert(arguments.end(), declared.begin(), declared.end());
    if (chosen->assignedType) {
      std::vector<Value> assigned;
      if (!ConvertOne(*action.assigned, *chosen->assignedType, assigned)) return false;
      arguments.push_back(assigned.front());
    }
    if (chosen->stored != nullptr) return UseStored(*chosen, target, arguments);
    const std::size_t before = AllHandles().size();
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
    WriteOutcome(called.value, TakePendingException(), chosen->shape.result, byRef);
    GiveBack(called.value, before);
    for (const std::optional<Value> &after : called.byRef) {
      if (after) GiveBack(after, before);
    }
    return true;
  }

  // A property the host reads or writes itself, in the instance's data;
  // `arguments` are the target and, to assign, the value.
  bool UseStored(const Candidate &chosen, void *target, const std::vector<Value> &arguments) {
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
    WriteOutcome(value, TakePendingException(), TypeNamed(chosen.stored->type));
    return true;
  }

  // How well a script value fits a declared type: 0 not at all, 1 by
  // conversion, 2 exactly.
  int Fit(const Literal &value, const TypeRef &type) {
    if (value.kind != Literal::Kind::Name) return LiteralFit(value, type);
    const ValueType t = TypeOf(type);
    if (type.isArray || ChannelOfType(t) != Channel::Handle || t == ValueType::String ||
        t == ValueType::Text || t == ValueType::CString || t == ValueType::WString) {
      return 0;
    }
    return t == ValueType::Object && IsA(value.text, type.name) ? 2 : 1;
  }

  // Whether the variable holds an instance of the class or of a subclass.
  bool IsA(const std::string &variable, const std::string &className) {
    const auto found = variables_.find(Key(variable));
    if (found == variables_.end()) return false;
    if (found->second.control)
      return InLineage(HostClassLineage(found->second.className), className);
    const ReceivedClass *type = members_->FindClass(found->second.className);
    if (type == nullptr) return SameName(found->second.className, className);
    const std::vector<const ReceivedClass *> lineage = members_->Lineage(*type);
    return std::any_of(lineage.begin(), lineage.end(), [&](const ReceivedClass *c) {
      return SameName(c->name, className) ||
             (c == lineage.back() && c->superName && SameName(*c->superName, className));
    });
  }

  // The candidate the action's values fit best; null (with the error set)
  // when none can be used.
  const Candidate *Choose(const std::vector<Candidate> &candidates, const Action &action,
                          const std::string &what) {
    const GivenValues given{
        .count = action.arguments.size(),
        .assigned = action.assigned.has_value(),
        .fit = [&](std::size_t i, const TypeRef &type) {
          return Fit(i < action.arguments.size() ? action.arguments[i] : *action.assigned, type);
        }};
    const Choice choice = ChooseCandidate(candidates, given, UseOf(action), what);
    if (choice.chosen == nullptr) Fail(choice.error);
    return choice.chosen;
  }

  // The values the host passes for the parameters: each given value,
  // the default (or the zero) of each one left out, and one array of the
  // values from a ParamArray on.
  bool Convert(const std::vector<Literal> &values, const std::vector<Parameter> &parameters,
               std::vector<Value> &out) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      const Parameter &p = parameters[i];
      if (p.paramArray) {
        std::vector<Value> elements;
        for (std::size_t k = i; k < values.size(); ++k) {
          if (!ConvertOne(values[k], p.type, elements)) return false;
        }
        out.emplace_back(std::in_place_index<3>, MakeArray(p.type, elements));
      } else if (i < values.size()) {
        if (!ConvertOne(values[i], p.type, out)) return false;
      } else if (p.defaultValue) {
        if (!ConvertOne(LiteralOfDefault(*p.defaultValue), p.type, out)) return false;
      } else {
        out.push_back(ZeroValue(TypeOf(p.type)));
      }
    }
    return true;
  }

  bool ConvertOne(const Literal &v, const TypeRef &type, std::vector<Value> &out) {
    switch (v.kind) {
      case Literal::Kind::Array: {
        std::vector<Value> elements;
        for (const std::string &name : v.elements) {
          const auto found = variables_.find(Key(name));
          if (found == variables_.end()) return Fail("unknown variable \"" + name + "\"");
          elements.emplace_back(std::in_place_index<3>, found->second.handle);
        }
        out.emplace_back(
            std::in_place_index<3>,
            MakeArray({.name = "Object", .isArray = false, .dimensions = 0}, elements));
        return true;
      }
      case Literal::Kind::Name: {
        const auto found = variables_.find(Key(v.text));
        if (found == variables_.end()) return Fail("unknown variable \"" + v.text + "\"");
        out.emplace_back(std::in_place_index<3>, found->second.handle);
        return true;
      }
      default:
        break;
    }
    out.push_back(LiteralValueFor(v, type, made_));
    return true;
  }

  // An array the host makes for the call: of objects (kind 4) or of
  // another element type (kind 0), with one element per value.
  void *MakeArray(const TypeRef &elementType, const std::vector<Value> &elements) {
    using Create = void *(*)(std::int32_t, std::int64_t);
    const auto create =
        reinterpret_cast<Create>(internal::EntryAddress("RuntimeArrayCreateSingleDimBoundedArray"));
    const std::int32_t kind = TypeOf(elementType) == ValueType::Object ? kObjectArrayKind : 0;
    void *array =
        create != nullptr ? create(kind, static_cast<std::int64_t>(elements.size()) - 1) : nullptr;
    if (array == nullptr) return nullptr;
    made_.handles.push_back(array);
    if (kind == kObjectArrayKind) {
      std::vector<void *> objects;
      objects.reserve(elements.size());
      for (const Value &element : elements) objects.push_back(std::get<3>(element));
      SetObjectArrayElements(array, std::move(objects));
    }
    return array;
  }

  static std::string Key(const std::string &name) {
    std::string key = name;
    for (char &c : key) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return key;
  }

  std::string libraryPath_;
  ScriptOptions options_;
  LoadedPlugin plugin_;
  Scenario scenario_;
  bool loaded_ = false;
  std::shared_ptr<const ReceivedMembers> members_ = std::make_shared<const ReceivedMembers>();
  std::map<std::string, Variable> variables_;
  ActionValues made_;  // what the host made to pass this action's values
  std::size_t faultsSeen_ = 0;
  std::size_t destructionsSeen_ = 0;
  std::size_t notesSeen_ = 0;
  int line_ = 0;
  std::string transcript_;
  std::string error_;
};

}  // namespace

ScriptRun RunScenarioScript(const std::string &libraryPath, std::string_view script,
                            const ScriptOptions &options) {
  return Runner(libraryPath, options).Run(script);
}

}  // namespace zrk::host
