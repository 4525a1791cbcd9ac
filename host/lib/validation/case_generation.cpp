#include "host/lib/validation/case_generation.h"

#include <set>

#include "host/lib/calls/member_lookup.h"
#include "host/lib/scripts/script_values.h"
#include "host/lib/validation/argument_drawing.h"
#include "host/lib/validation/case_actions.h"
#include "host/lib/validation/case_arguments.h"

namespace zrk::host {

namespace {

// Draws of each member's values, per level above the first that draws.
constexpr int kDrawsPerLevel = 2;

const char *const kInstance = "o";

// Whether the host, given these values, picks `method` (or, for none,
// the property) among the candidates: a case that reached another
// overload would say nothing about this one.
bool Picks(const std::vector<Candidate> &candidates, const CaseArguments &values,
           const std::optional<Literal> &assigned, MemberUse use, const ReceivedMethod *method) {
  const GivenValues given{.count = values.values.size(),
                          .assigned = assigned.has_value(),
                          .fit = [&](std::size_t i, const TypeRef &type) {
                            return i < values.values.size() ? values.Fit(i, type)
                                                            : LiteralFit(*assigned, type);
                          }};
  const Result<const Candidate *> chosen = ChooseCandidate(candidates, given, use, "");
  return chosen && (*chosen)->method == method && (*chosen)->usable;
}

// How a case reaches the members of one scope.
struct Scope {
  std::string owner;   // the class or module, as a case's name shows it; none for global methods
  std::string target;  // what an action names: the instance or the owner (or none)
  std::function<std::vector<Candidate>(const MemberQuery &)> candidates;
  const std::vector<ReceivedMethod> *methods = nullptr;
  const std::vector<ReceivedProperty> *properties = nullptr;
};

// The actions that call `method` with `values`, when the host would pick
// it for them: an Assigns method and the writing side of a pair are
// assigned, others called.
std::optional<std::vector<Action>> CallOf(const Scope &scope, const ReceivedMethod &method,
                                          const CaseArguments &arguments) {
  const Declaration &d = method.declaration;
  std::optional<Literal> assigned;
  if (d.Assigns()) assigned = NeutralLiteral(d.parameters.back().type);
  const MemberUse use = d.Assigns() ? MemberUse::Assign : MemberUse::Call;
  const bool listed = !arguments.values.empty();
  const MemberQuery query{.name = d.name, .hasArguments = listed, .use = use};
  if (!Picks(scope.candidates(query), arguments, assigned, use, &method)) return std::nullopt;
  std::vector<Action> actions = arguments.setup;
  actions.push_back(MemberAction(d.Assigns() ? ActionKind::Assign : ActionKind::Call, scope.target,
                                 d.name, arguments.values, assigned));
  if (method.setter != nullptr && d.result) {
    const Literal value = NeutralLiteral(*d.result);
    const MemberQuery assign{.name = d.name, .hasArguments = listed, .use = MemberUse::Assign};
    if (Picks(scope.candidates(assign), arguments, value, MemberUse::Assign, &method)) {
      actions.push_back(
          MemberAction(ActionKind::Assign, scope.target, d.name, arguments.values, value));
    }
  }
  return actions;
}

// The action made from kCallThreads threads at once, as a case's name
// says it ends (AtOnce).
Action OnThreads(Action action) {
  action.threads = kCallThreads;
  action.text += " on " + std::to_string(kCallThreads) + " threads";
  return action;
}

std::string AtOnce() { return " on " + std::to_string(kCallThreads) + " threads at once"; }

// "CounterZRK.Add(Integer)", and a global method by its name alone.
std::string Qualified(const Scope &scope, const std::string &member) {
  return scope.owner.empty() ? member : scope.owner + "." + member;
}

class Generator {
 public:
  Generator(const PluginModel &model, const ValidationSettings &settings)
      : model_(model), members_(*model.members), settings_(settings), draw_(settings.seed) {}

  std::vector<ValidationCase> Take() { return std::move(cases_); }

  void Classes();
  void Modules();
  void GlobalMethods();
  void WithheldEntries();

 private:
  // The script's start: a load, and for an instance scope the instance.
  CaseScript Start(const std::optional<std::vector<Literal>> &made, const std::string &className);
  void Members(const Scope &scope, const std::optional<std::vector<Literal>> &made);
  // A property the plug-in marks thread-safe read from several threads
  // at once, and, given `assigned`, assigned it from them; only through
  // its own accessors, since the host's standard one runs none of its code.
  void PropertyOnThreads(const Scope &scope, const std::optional<std::vector<Literal>> &made,
                         const ReceivedProperty &property, const std::optional<Literal> &assigned);
  void Events(const ReceivedClass &type, const Scope &scope, const std::vector<Literal> &made);
  void AddEveryCall(CaseScript &script, const Scope &scope);
  // The case added; null for a name already taken.
  ValidationCase *Add(std::string name, CaseScript script,
                      std::optional<std::int64_t> maxBytes = {});
  std::optional<std::vector<Literal>> ConstructorValues(const ReceivedClass &type);
  InstanceValues Instances() {
    return [this](const std::string &name) -> std::optional<std::vector<Literal>> {
      const ReceivedClass *type = members_.FindClass(name);
      return type != nullptr ? ConstructorValues(*type) : std::nullopt;
    };
  }

  const PluginModel &model_;
  const ReceivedMembers &members_;
  const ValidationSettings &settings_;
  ArgumentDraw draw_;
  std::vector<ValidationCase> cases_;
  std::set<std::string> names_;
  std::string member_;  // the member the cases being added call, if one
};

ValidationCase *Generator::Add(std::string name, CaseScript script,
                               std::optional<std::int64_t> maxBytes) {
  // Two draws that came out alike are one case.
  if (!names_.insert(name).second) return nullptr;
  script.Finish();
  cases_.push_back(ValidationCase{.name = std::move(name),
                                  .actions = std::move(script.actions),
                                  .check = {},
                                  .maxStringBytes = maxBytes});
  cases_.back().member = member_.empty() ? cases_.back().name : member_;
  return &cases_.back();
}

std::optional<std::vector<Literal>> Generator::ConstructorValues(const ReceivedClass &type) {
  const std::vector<Candidate> constructors = ConstructorCandidates(members_, type);
  if (constructors.empty()) return std::vector<Literal>{};
  for (const Candidate &candidate : constructors) {
    if (candidate.method == nullptr) continue;
    // Plain values only: an instance for a Constructor could need itself.
    CaseArguments values;
    for (const Parameter &p : candidate.method->declaration.parameters) {
      values.values.push_back(NeutralLiteral(p.type));
    }
    if (Picks(constructors, values, std::nullopt, MemberUse::Call, candidate.method)) {
      return values.values;
    }
  }
  return std::nullopt;
}

CaseScript Generator::Start(const std::optional<std::vector<Literal>> &made,
                            const std::string &className) {
  CaseScript script;
  script.Add(LoadAction());
  if (made) script.Add(NewAction(kInstance, className, *made));
  return script;
}

void Generator::AddEveryCall(CaseScript &script, const Scope &scope) {
  for (const ReceivedMethod &method : *scope.methods) {
    const std::string prefix = "m" + std::to_string(script.actions.size()) + "a";
    const auto calls =
        CallOf(scope, method, NeutralArguments(method.declaration, Instances(), prefix));
    if (!calls) continue;
    for (const Action &action : *calls) script.Add(action);
  }
}

void Generator::Members(const Scope &scope, const std::optional<std::vector<Literal>> &made) {
  const int level = settings_.strictness;
  for (const ReceivedProperty &property : *scope.properties) {
    const std::string name = Qualified(scope, property.name);
    member_ = name;
    const MemberQuery read{.name = property.name, .hasArguments = false, .use = MemberUse::Read};
    const TypeRef type{.name = property.type};
    if (property.getter.Present() &&
        Picks(scope.candidates(read), CaseArguments{}, std::nullopt, MemberUse::Read, nullptr)) {
      CaseScript script = Start(made, scope.owner);
      script.Add(MemberAction(ActionKind::Read, scope.target, property.name, {}));
      const MemberQuery assign{.name = property.name, .use = MemberUse::Assign};
      const Literal neutral = NeutralLiteral(type);
      const bool writable =
          property.setter.Present() &&
          Picks(scope.candidates(assign), CaseArguments{}, neutral, MemberUse::Assign, nullptr);
      const std::size_t assignAt = script.actions.size();
      if (writable) {
        script.Add(MemberAction(ActionKind::Assign, scope.target, property.name, {}, neutral));
        script.Add(MemberAction(ActionKind::Read, scope.target, property.name, {}));
      }
      ValidationCase *added = Add(name + (writable ? " read and written back" : " read"), script);
      if (added != nullptr && writable) added->writeBack = assignAt;
      if (level >= kThreadsLevel && property.threadSafe) {
        PropertyOnThreads(scope, made, property, writable ? std::optional(neutral) : std::nullopt);
      }
      for (int i = 0; writable && level >= kDrawnArgumentsLevel &&
                      i < (level - kDrawnArgumentsLevel + 1) * kDrawsPerLevel;
           ++i) {
        const Literal value = draw_.Draw(type);
        CaseScript drawn = Start(made, scope.owner);
        drawn.Add(MemberAction(ActionKind::Assign, scope.target, property.name, {}, value));
        drawn.Add(MemberAction(ActionKind::Read, scope.target, property.name, {}));
        Add(name + " assigned " + LiteralText(value), drawn);
      }
    }
  }
  for (const ReceivedMethod &method : *scope.methods) {
    const Declaration &d = method.declaration;
    const std::string name = Qualified(scope, d.name + ParameterTypes(d));
    member_ = name;
    const CaseArguments neutral = NeutralArguments(d, Instances());
    if (const auto calls = CallOf(scope, method, neutral)) {
      CaseScript script = Start(made, scope.owner);
      for (const Action &action : *calls) script.Add(action);
      Add(name + (neutral.values.empty() ? "" : " with " + neutral.Text()), script);
    }
    if (level >= kThreadsLevel && method.threadSafe && !d.Assigns()) {
      if (auto calls = CallOf(scope, method, neutral)) {
        // The call alone goes on the threads; what made its values not.
        Action &call = calls->at(neutral.setup.size());
        call = OnThreads(std::move(call));
        CaseScript script = Start(made, scope.owner);
        for (const Action &action : *calls) script.Add(action);
        Add(name + (neutral.values.empty() ? "" : " with " + neutral.Text()) + AtOnce(), script);
      }
    }
    if (level < kDrawnArgumentsLevel || neutral.values.empty()) continue;
    for (int i = 0; i < (level - kDrawnArgumentsLevel + 1) * kDrawsPerLevel; ++i) {
      const CaseArguments values = DrawnArguments(d, draw_, Instances());
      const auto calls = CallOf(scope, method, values);
      if (!calls) continue;
      CaseScript script = Start(made, scope.owner);
      for (const Action &action : *calls) script.Add(action);
      Add(name + " with " + values.Text(), script);
    }
  }
  member_.clear();
}

void Generator::PropertyOnThreads(const Scope &scope,
                                  const std::optional<std::vector<Literal>> &made,
                                  const ReceivedProperty &property,
                                  const std::optional<Literal> &assigned) {
  const std::string name = Qualified(scope, property.name);
  if (property.getter.function != nullptr) {
    CaseScript script = Start(made, scope.owner);
    script.Add(OnThreads(MemberAction(ActionKind::Read, scope.target, property.name, {})));
    Add(name + " read" + AtOnce(), script);
  }
  if (assigned && property.setter.function != nullptr) {
    CaseScript script = Start(made, scope.owner);
    script.Add(
        OnThreads(MemberAction(ActionKind::Assign, scope.target, property.name, {}, *assigned)));
    script.Add(MemberAction(ActionKind::Read, scope.target, property.name, {}));
    Add(name + " written back" + AtOnce(), script);
  }
}

void Generator::Events(const ReceivedClass &type, const Scope &scope,
                       const std::vector<Literal> &made) {
  const auto found = model_.events.find(type.name);
  if (found == model_.events.end() || found->second.empty()) return;
  CaseScript unhandled = Start(made, type.name);
  AddEveryCall(unhandled, scope);
  Add(type.name + " with its events unhandled", unhandled);
  for (const Declaration &event : found->second) {
    CaseScript handled = Start(made, type.name);
    const std::optional<Literal> result =
        event.result ? std::optional<Literal>(NeutralLiteral(*event.result)) : std::nullopt;
    handled.Add(HandlerAction(kInstance, event.name, result));
    AddEveryCall(handled, scope);
    Add(type.name + " with its event " + event.name + " handled", handled);
  }
}

void Generator::Classes() {
  const int level = settings_.strictness;
  for (const ReceivedClass &type : members_.classes) {
    const Scope shared{
        .owner = type.name,
        .target = type.name,
        .candidates = [this,
                       &type](const MemberQuery &q) { return SharedCandidates(members_, type, q); },
        .methods = &type.sharedMethods,
        .properties = &type.sharedProperties};
    Members(shared, std::nullopt);
    const std::optional<std::vector<Literal>> made = ConstructorValues(type);
    if (!made) continue;  // no Constructor that neutral values choose
    const Scope instance{
        .owner = type.name,
        .target = kInstance,
        .candidates =
            [this, &type](const MemberQuery &q) { return InstanceCandidates(members_, type, q); },
        .methods = &type.methods,
        .properties = &type.properties};
    CaseScript lifetime = Start(made, type.name);
    lifetime.Add(ReleaseAction(kInstance));
    Add(type.name + " created and released", lifetime);
    Members(instance, made);
    if (level >= kEventsAndEntriesLevel) Events(type, instance, *made);
    if (level >= kOutOfMemoryLevel) {
      CaseScript starved = Start(made, type.name);
      AddEveryCall(starved, instance);
      if (ValidationCase *added =
              Add(type.name + " and its methods with the host out of memory", starved, 0)) {
        added->outOfMemory = true;
      }
    }
  }
}

void Generator::Modules() {
  for (const ReceivedModule &module : members_.modules) {
    const Scope scope{
        .owner = module.name,
        .target = module.name,
        .candidates =
            [this, &module](const MemberQuery &q) { return ModuleCandidates(members_, module, q); },
        .methods = &module.methods,
        .properties = &module.properties};
    Members(scope, std::nullopt);
  }
}

// The methods a plug-in registers on their own are called by their names.
void Generator::GlobalMethods() {
  const ReceivedModule &globals = members_.globals;
  const Scope scope{
      .owner = "",
      .target = "",
      .candidates =
          [this, &globals](const MemberQuery &q) { return ModuleCandidates(members_, globals, q); },
      .methods = &globals.methods,
      .properties = &globals.properties};
  Members(scope, std::nullopt);
}

void Generator::WithheldEntries() {
  for (const std::string &entry : model_.entriesGiven) {
    CaseScript script;
    script.Add(MissingAction(entry));
    script.Add(LoadAction());
    for (const ReceivedClass &type : members_.classes) {
      const std::optional<std::vector<Literal>> made = ConstructorValues(type);
      if (!made) continue;
      script.Add(NewAction(kInstance, type.name, *made));
      script.Add(ReleaseAction(kInstance));
    }
    // Without the entry a class may not register: the host then cannot
    // go on, which is the plug-in's right.
    if (ValidationCase *added = Add("without " + entry, script)) added->stopAllowed = true;
  }
}

}  // namespace

std::vector<ValidationCase> MemberCases(const PluginModel &model,
                                        const ValidationSettings &settings) {
  Generator generator(model, settings);
  if (settings.strictness < kMembersLevel) return {};
  generator.Classes();
  generator.Modules();
  generator.GlobalMethods();
  if (settings.strictness >= kEventsAndEntriesLevel) generator.WithheldEntries();
  std::vector<ValidationCase> cases = generator.Take();
  if (settings.application != Application::Desktop) {
    for (ValidationCase &c : cases) {
      c.actions.insert(c.actions.begin(), ApplicationAction(settings.application));
    }
  }
  return cases;
}

}  // namespace zrk::host
