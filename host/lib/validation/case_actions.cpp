#include "host/lib/validation/case_actions.h"

#include <cstdio>

#include "host/lib/declarations/value_types.h"
#include "host/lib/validation/argument_drawing.h"

namespace zrk::host {

namespace {

std::string ArgumentList(const std::vector<Literal> &arguments) {
  return "(" + ValuesText(arguments) + ")";
}

// An intrinsic type as the language spells it, whatever the case it was
// declared in ("integer" is Integer); a class's name as written.
std::string TypeName(const std::string &declared) {
  if (SameName(declared, "Integer")) return "Integer";
  for (auto t = static_cast<unsigned>(ValueType::Boolean);
       t <= static_cast<unsigned>(ValueType::Object); ++t) {
    const char *name = InfoOf(static_cast<ValueType>(t)).name;
    if (SameName(declared, name)) return name;
  }
  return declared;
}

}  // namespace

Action HostVersionAction(double version) {
  char text[32];
  (void)std::snprintf(text, sizeof text, "%.2f", version);
  return Action{.kind = ActionKind::HostVersion,
                .text = std::string("host version ") + text,
                .hostVersion = version};
}

Action MissingAction(const std::string &entry) {
  return Action{.kind = ActionKind::Missing, .text = "missing " + entry, .names = {entry}};
}

Action ApplicationAction(Application application) {
  return Action{.kind = ActionKind::Application,
                .text = "application " + std::string(ApplicationName(application)),
                .application = application};
}

Action LoadAction() { return Action{.kind = ActionKind::Load, .text = "load"}; }

Action NewAction(const std::string &variable, const std::string &className,
                 const std::vector<Literal> &arguments) {
  Action action{.kind = ActionKind::New,
                .text = "new " + variable + " = " + className +
                        (arguments.empty() ? "" : ArgumentList(arguments)),
                .name = variable};
  action.target = className;
  action.hasArguments = !arguments.empty();
  action.arguments = arguments;
  return action;
}

Action ReleaseAction(const std::string &variable) {
  return Action{.kind = ActionKind::Release, .text = "release " + variable, .name = variable};
}

Action MemberAction(ActionKind kind, const std::string &target, const std::string &member,
                    const std::vector<Literal> &arguments, const std::optional<Literal> &assigned,
                    bool hasArguments) {
  const char *verb = kind == ActionKind::Call   ? "call "
                     : kind == ActionKind::Read ? "read "
                                                : "assign ";
  const bool listed = hasArguments && !arguments.empty();
  Action action{.kind = kind,
                .text = verb + (target.empty() ? "" : target + ".") + member +
                        (listed ? ArgumentList(arguments) : "") +
                        (assigned ? " = " + LiteralText(*assigned) : "")};
  action.target = target;
  action.member = member;
  action.hasArguments = listed;
  action.arguments = arguments;
  action.assigned = assigned;
  return action;
}

Action HandlerAction(const std::string &target, const std::string &event,
                     const std::optional<Literal> &result) {
  Action action{.kind = ActionKind::Handle,
                .text = "handle " + target + "." + event +
                        (result ? " returns " + LiteralText(*result) : "")};
  action.target = target;
  action.member = event;
  action.assigned = result;
  return action;
}

std::string ParameterTypes(const Declaration &declaration) {
  std::string out = "(";
  bool first = true;
  for (const Parameter &parameter : declaration.parameters) {
    if (parameter.assigns) continue;
    out += (first ? "" : ", ") + TypeName(parameter.type.name);
    if (parameter.type.isArray) out += parameter.type.dimensions == 2 ? "(,)" : "()";
    first = false;
  }
  return out + ")";
}

std::string ValuesText(const std::vector<Literal> &values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i)
    out += (i == 0 ? "" : ", ") + LiteralText(values[i]);
  return out;
}

void CaseScript::Add(Action action) {
  action.line = static_cast<int>(actions.size()) + 1;
  if (action.kind == ActionKind::New) live.push_back(action.name);
  if (action.kind == ActionKind::Release) std::erase(live, action.name);
  actions.push_back(std::move(action));
}

void CaseScript::Finish() {
  while (!live.empty()) Add(ReleaseAction(live.back()));
}

}  // namespace zrk::host
