#include "host/lib/scripts/script_arguments.h"

#include <algorithm>
#include <cstdint>

#include "host/lib/emulator_state.h"
#include "host/lib/instances/host_classes.h"

namespace zrk::host {

namespace {

bool InLineage(const std::vector<std::string> &lineage, std::string_view name) {
  return std::any_of(lineage.begin(), lineage.end(),
                     [&](const std::string &n) { return SameName(n, name); });
}

}  // namespace

int ScriptArguments::Fit(const Literal &value, const TypeRef &type) const {
  if (value.kind != Literal::Kind::Name) return LiteralFit(value, type);
  const ValueType t = TypeOf(type);
  if (type.isArray || ChannelOfType(t) != Channel::Handle || t == ValueType::String ||
      t == ValueType::Text || t == ValueType::CString || t == ValueType::WString) {
    return 0;
  }
  return t == ValueType::Object && IsA(value.text, type.name) ? 2 : 1;
}

// Whether the variable holds an instance of the class or of a subclass.
bool ScriptArguments::IsA(const std::string &variable, const std::string &className) const {
  const Variable *found = variables_.Find(variable);
  if (found == nullptr) return false;
  if (found->control) return InLineage(HostClassLineage(found->className), className);
  const ReceivedClass *type = members_.FindClass(found->className);
  if (type == nullptr) return SameName(found->className, className);
  const std::vector<const ReceivedClass *> lineage = members_.Lineage(*type);
  return std::any_of(lineage.begin(), lineage.end(), [&](const ReceivedClass *c) {
    return SameName(c->name, className) ||
           (c == lineage.back() && c->superName && SameName(*c->superName, className));
  });
}

bool ScriptArguments::Convert(const std::vector<Literal> &values,
                              const std::vector<Parameter> &parameters, std::vector<Value> &out,
                              std::string &error) {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const Parameter &p = parameters[i];
    if (p.paramArray) {
      std::vector<Value> elements;
      for (std::size_t k = i; k < values.size(); ++k) {
        if (!ConvertOne(values[k], p.type, elements, error)) return false;
      }
      out.emplace_back(std::in_place_index<3>, MakeArray(p.type, elements));
    } else if (i < values.size()) {
      if (!ConvertOne(values[i], p.type, out, error)) return false;
    } else if (p.defaultValue) {
      if (!ConvertOne(LiteralOfDefault(*p.defaultValue), p.type, out, error)) return false;
    } else {
      out.push_back(ZeroValue(TypeOf(p.type)));
    }
  }
  return true;
}

bool ScriptArguments::ConvertOne(const Literal &value, const TypeRef &type, std::vector<Value> &out,
                                 std::string &error) {
  switch (value.kind) {
    case Literal::Kind::Array: {
      std::vector<Value> elements;
      for (const std::string &name : value.elements) {
        const Variable *found = variables_.Find(name);
        if (found == nullptr) {
          error = "unknown variable \"" + name + "\"";
          return false;
        }
        elements.emplace_back(std::in_place_index<3>, found->handle);
      }
      out.emplace_back(std::in_place_index<3>,
                       MakeArray({.name = "Object", .isArray = false, .dimensions = 0}, elements));
      return true;
    }
    case Literal::Kind::Name: {
      const Variable *found = variables_.Find(value.text);
      if (found == nullptr) {
        error = "unknown variable \"" + value.text + "\"";
        return false;
      }
      out.emplace_back(std::in_place_index<3>, found->handle);
      return true;
    }
    default:
      break;
  }
  out.push_back(LiteralValueFor(value, type, made_));
  return true;
}

// An array the host makes for the call: of objects (kind 4) or of
// another element type (kind 0), with one element per value.
void *ScriptArguments::MakeArray(const TypeRef &elementType, const std::vector<Value> &elements) {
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

}  // namespace zrk::host
