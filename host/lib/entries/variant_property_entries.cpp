// A Variant's properties by name (StringValue, IntegerValue, Type, ...),
// reached through the by-name property entries; host_variant.h converts.
#include <string>

#include "host/lib/entries/entry_support.h"
#include "host/lib/entries/variant_entries.h"

namespace zrk::host {

void *NewVariant(VariantValue value) {
  internal::State &state = internal::TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return internal::AddVariant(state, std::move(value));
}

}  // namespace zrk::host

namespace zrk::host::internal {

namespace {

HandleInfo *LiveVariant(State &state, const void *object) {
  HandleInfo *info = Lookup(state, object);
  if (info == nullptr || info->kind != HandleKind::Object || info->references <= 0) return nullptr;
  return info->className == "Variant" ? info : nullptr;
}

}  // namespace

bool IsVariantObject(const void *object) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return LiveVariant(state, object) != nullptr;
}

std::optional<Value> VariantPropertyByName(const void *object, const char *name,
                                           const std::function<bool(ValueType)> &fits) {
  const VariantProperty *property = name != nullptr ? FindVariantProperty(name) : nullptr;
  if (property == nullptr || !fits(property->type)) return std::nullopt;
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  HandleInfo *info = LiveVariant(state, object);
  if (info == nullptr) return std::nullopt;
  const VariantRead read = ReadVariantProperty(info->variant, *property);
  if (!read.text) return read.value;
  HandleInfo string;
  string.kind = HandleKind::String;
  string.string = {.bytes = read.text->bytes, .encoding = read.text->encoding};
  return Value(std::in_place_index<3>, AddHandle(state, std::move(string)));
}

bool AssignVariantPropertyByName(const void *object, const char *name, const Value &value,
                                 const std::function<bool(ValueType)> &fits) {
  const VariantProperty *property = name != nullptr ? FindVariantProperty(name) : nullptr;
  if (property == nullptr || !fits(property->type)) return false;
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  HandleInfo *info = LiveVariant(state, object);
  if (info == nullptr) return false;
  std::optional<VariantText> text;
  if (property->type == ValueType::String && std::get<3>(value) != nullptr) {
    const HandleInfo *string = LiveString(state, std::get<3>(value), "REALSetPropValueString");
    if (string == nullptr) return false;
    text = VariantText{.bytes = string->string.bytes, .encoding = string->string.encoding};
  }
  return AssignVariantProperty(info->variant, *property, value, text ? &*text : nullptr);
}

}  // namespace zrk::host::internal
