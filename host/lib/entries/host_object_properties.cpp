// Properties by name on the host's own objects: an exception's Message,
// a control's Left or Enabled, a FolderItem's Name (host_classes.cpp has
// the table and what a new object holds), each kept in the object's
// handle once assigned.  A read-only one refuses an assignment.  An object
// of a class the host does not know (another plug-in's, say) keeps
// whatever is assigned, by the name as given.
//
// A String read is a new string, the plug-in's reference; an assigned
// string's text is copied.  An Object property of the host's table
// (a Database's DatabaseFile) holds its object with a reference of its
// own, taken at the assignment and given back when it is replaced or its
// holder ends; a read hands the reader a reference of its own too.
#include <cstdlib>
#include <string>

#include "host/lib/database/database_errors.h"
#include "host/lib/declarations/declaration.h"
#include "host/lib/emulator_state.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/entries/property_by_name.h"
#include "host/lib/entries/property_reach.h"
#include "host/lib/graphics/graphics_record.h"
#include "host/lib/instances/host_classes.h"
#include "host/lib/instances/instance_memory.h"

namespace zrk::host::internal {

namespace {

PropertyValue Initial(const HostProperty &p) {
  const std::string text = p.initial;
  switch (KindOf(p.type)) {
    case PropertyKind::Boolean:
      return text == "True";
    case PropertyKind::Integer:
    case PropertyKind::Pointer:
      return std::int64_t{std::strtoll(text.c_str(), nullptr, 10)};
    case PropertyKind::Real:
      return std::strtod(text.c_str(), nullptr);
    case PropertyKind::String:
      return StringValue{.bytes = text, .encoding = encoding::kUTF8};
    case PropertyKind::Object:
      break;
  }
  return std::monostate{};
}

// The kind a kept value has: what it was assigned as.
PropertyKind KindOfKept(const PropertyValue &value) {
  if (std::holds_alternative<bool>(value)) return PropertyKind::Boolean;
  if (std::holds_alternative<std::int64_t>(value)) return PropertyKind::Integer;
  if (std::holds_alternative<double>(value)) return PropertyKind::Real;
  return PropertyKind::String;
}

// The key the value is kept under: the table's spelling, or the name as
// given.
std::string KeyOf(const char *name, const PropertyReach &reach) {
  if (reach.host == nullptr) return name;
  if (SameName(reach.host->owner, "Graphics"))
    return std::string(GraphicsPropertyKey(reach.host->name));
  return reach.host->name;
}

bool IsObjectProperty(const PropertyReach &reach) {
  return reach.host != nullptr && KindOf(reach.host->type) == PropertyKind::Object;
}

// The object held, Nil when none (or a value never assigned); the
// reader's reference, as any object read by name.
Value ReadHeldObject(State &state, const HandleInfo &info, const HostProperty &property) {
  void *held = nullptr;
  const auto kept = info.properties.find(property.name);
  if (kept != info.properties.end()) {
    if (const auto *object = std::get_if<HeldObject>(&kept->second)) held = object->handle;
  }
  HandleInfo *target = Lookup(state, held);
  if (target != nullptr && target->references > 0) {
    ++target->references;
  } else {
    held = nullptr;
  }
  return Value(std::in_place_index<3>, held);
}

// Whether the object may be assigned: Nil, or one of the class the
// property holds.
bool Fits(const HostProperty &property, void *value) {
  const std::string_view wanted = HeldClassOf(property);
  if (value == nullptr || wanted.empty()) return true;
  for (const std::string &c : HostClassLineage(HostClassOf(value))) {
    if (SameName(c, wanted)) return true;
  }
  return false;
}

entry_shape::Boolean WriteHeldObject(void *object, const HostProperty &property,
                                     const PropertyFamily &family, void *value) {
  if (!Fits(property, value)) return 0;
  void *replaced = nullptr;
  entry_shape::Boolean answer = 0;
  {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    HandleInfo *info = Lookup(state, object);
    HandleInfo *target = value != nullptr ? LiveObject(state, value, family.entry) : nullptr;
    if (info == nullptr || (value != nullptr && target == nullptr)) return 0;
    if (target != nullptr) ++target->references;
    PropertyValue &slot = info->properties[property.name];
    if (const auto *before = std::get_if<HeldObject>(&slot)) replaced = before->handle;
    slot = HeldObject{.handle = value};
    answer = state.scenario.setPropertyAnswer;
  }
  // What it held goes after, as the host's own release may end it.
  UnlockObject(replaced, family.entry);
  return answer;
}

}  // namespace

std::optional<Value> ReadHostObjectProperty(void *object, const char *name,
                                            const PropertyReach &reach,
                                            const PropertyFamily &family) {
  if (reach.host != nullptr) RefreshDatabaseErrors(object, reach.host->name);
  const PropertyKind kind = KindOf(family.type);
  PropertyValue held;
  {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    const HandleInfo *info = Lookup(state, object);
    if (info == nullptr) return std::nullopt;
    if (IsObjectProperty(reach)) {
      if (kind != PropertyKind::Object) return std::nullopt;
      return ReadHeldObject(state, *info, *reach.host);
    }
    const auto kept = info->properties.find(KeyOf(name, reach));
    if (kept != info->properties.end()) {
      held = kept->second;
    } else if (reach.host != nullptr) {
      held = Initial(*reach.host);
    } else {
      return std::nullopt;
    }
  }
  const PropertyKind heldKind = reach.host != nullptr ? KindOf(reach.host->type) : KindOfKept(held);
  if (heldKind != kind) return std::nullopt;
  switch (kind) {
    case PropertyKind::Boolean:
      return Value(std::in_place_index<0>, static_cast<unsigned char>(std::get<bool>(held)));
    case PropertyKind::Integer:
      return Value(std::in_place_index<1>, std::get<std::int64_t>(held));
    case PropertyKind::Pointer:
      return Value(
          std::in_place_index<3>,
          reinterpret_cast<void *>(static_cast<std::uintptr_t>(std::get<std::int64_t>(held))));
    case PropertyKind::Real:
      return Value(std::in_place_index<2>, std::get<double>(held));
    case PropertyKind::String: {
      const StringValue *text = std::get_if<StringValue>(&held);
      return Value(std::in_place_index<3>,
                   text != nullptr ? NewString(text->bytes, text->encoding) : nullptr);
    }
    case PropertyKind::Object:
      break;
  }
  return std::nullopt;
}

entry_shape::Boolean WriteHostObjectProperty(void *object, const char *name,
                                             const PropertyReach &reach,
                                             const PropertyFamily &family, const Value &value) {
  const PropertyKind kind = KindOf(family.type);
  if (reach.host != nullptr && (reach.host->readOnly || KindOf(reach.host->type) != kind)) {
    return 0;
  }
  if (IsObjectProperty(reach))
    return WriteHeldObject(object, *reach.host, family, std::get<3>(value));
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  PropertyValue kept;
  switch (kind) {
    case PropertyKind::Boolean:
      kept = std::get<0>(value) != 0;
      break;
    case PropertyKind::Integer: {
      const ValueType type = reach.host != nullptr ? reach.host->type : family.type;
      kept = std::get<1>(AtWidth(value, type));
      break;
    }
    case PropertyKind::Pointer:
      kept = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(std::get<3>(value)));
      break;
    case PropertyKind::Real:
      kept = std::get<2>(value);
      break;
    case PropertyKind::String:
      if (void *string = std::get<3>(value)) {
        // A dead string is a fault; the property is then a nil string.
        if (const HandleInfo *text = LiveString(state, string, family.entry)) kept = text->string;
      }
      break;
    case PropertyKind::Object:
      // An object of no class the host knows keeps nothing by name; the
      // answer is what a host that took it would give.
      return state.scenario.setPropertyAnswer;
  }
  HandleInfo *info = Lookup(state, object);
  if (info == nullptr) return 0;
  info->properties[KeyOf(name, reach)] = std::move(kept);
  return state.scenario.setPropertyAnswer;
}

}  // namespace zrk::host::internal
