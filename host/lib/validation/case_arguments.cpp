#include "host/lib/validation/case_arguments.h"

#include "host/lib/declarations/value_types.h"
#include "host/lib/scripts/script_values.h"
#include "host/lib/validation/case_actions.h"

namespace zrk::host {

namespace {

void Push(CaseArguments &arguments, Literal value) {
  arguments.shown.push_back(LiteralText(value));
  arguments.values.push_back(std::move(value));
}

}  // namespace

int CaseArguments::Fit(std::size_t index, const TypeRef &type) const {
  const Literal &value = values[index];
  if (value.kind == Literal::Kind::Name) {
    const auto found = classes.find(value.text);
    if (type.isArray || found == classes.end()) return 0;
    return SameName(found->second, type.name) ? 2 : TypeOf(type) == ValueType::Object ? 1 : 0;
  }
  if (value.kind == Literal::Kind::Array && type.isArray) return 2;
  return LiteralFit(value, type);
}

std::string CaseArguments::Text() const {
  std::string out;
  for (std::size_t i = 0; i < shown.size(); ++i) out += (i == 0 ? "" : ", ") + shown[i];
  return out;
}

CaseArguments NeutralArguments(const Declaration &declaration, const InstanceValues &instances,
                               const std::string &prefix) {
  CaseArguments arguments;
  for (const Parameter &parameter : declaration.parameters) {
    if (parameter.assigns) continue;
    const TypeRef &type = parameter.type;
    const bool objects = TypeOf(TypeRef{.name = type.name}) == ValueType::Object;
    const auto made = objects && type.dimensions <= 1 ? instances(type.name) : std::nullopt;
    if (!made) {
      Push(arguments, NeutralLiteral(type));
      continue;
    }
    const std::string variable = prefix + std::to_string(arguments.setup.size() + 1);
    arguments.setup.push_back(NewAction(variable, type.name, *made));
    arguments.classes[variable] = type.name;
    if (type.isArray) {
      arguments.values.push_back(Literal{.kind = Literal::Kind::Array, .elements = {variable}});
      arguments.shown.push_back("Array(a new " + type.name + ")");
    } else {
      arguments.values.push_back(Literal{.kind = Literal::Kind::Name, .text = variable});
      arguments.shown.push_back("a new " + type.name);
    }
  }
  return arguments;
}

CaseArguments DrawnArguments(const Declaration &declaration, ArgumentDraw &draw,
                             const InstanceValues &instances) {
  CaseArguments arguments;
  for (const Parameter &parameter : declaration.parameters) {
    if (parameter.assigns) continue;
    const TypeRef &type = parameter.type;
    const std::vector<Literal> extremes = ExtremeLiterals(type);
    const bool ofClass = type.isArray && type.dimensions == 1 &&
                         TypeOf(TypeRef{.name = type.name}) == ValueType::Object;
    const auto made = ofClass ? instances(type.name) : std::nullopt;
    // The large array is one more choice beside the extremes.
    const std::size_t pick = draw.Pick(extremes.size() + (made ? 1 : 0));
    if (pick < extremes.size()) {
      Push(arguments, extremes[pick]);
      continue;
    }
    const std::string variable = "a" + std::to_string(arguments.setup.size() + 1);
    arguments.setup.push_back(NewAction(variable, type.name, *made));
    arguments.classes[variable] = type.name;
    arguments.values.push_back(
        Literal{.kind = Literal::Kind::Array,
                .elements = std::vector<std::string>(kLargeArrayElements, variable)});
    arguments.shown.push_back("an array of " + std::to_string(kLargeArrayElements) + " " +
                              type.name);
  }
  return arguments;
}

}  // namespace zrk::host
