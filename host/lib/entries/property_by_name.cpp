// Properties by name: which property a name reaches on an object, and the
// call log of every read and assignment.  Where the value then lives is
// the business of one file per kind of object: a received class's
// accessors or storage (received_properties.cpp), the host's own classes
// and objects of no class it knows (host_object_properties.cpp).
#include "host/lib/entries/property_by_name.h"

#include <string>

#include "host/lib/calls/member_lookup.h"
#include "host/lib/emulator_state.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/entries/property_reach.h"
#include "host/lib/entries/variant_entries.h"
#include "host/lib/instances/host_classes.h"
#include "host/lib/records/received_members.h"

namespace zrk::host::internal {

namespace {

// The host class at the root of a received class's lineage, if any: a
// plug-in's control reaches the properties of the Control it extends.
std::string HostRootOf(const ReceivedMembers &members, const ReceivedClass &type) {
  const std::vector<const ReceivedClass *> lineage = members.Lineage(type);
  const ReceivedClass *root = lineage.empty() ? &type : lineage.back();
  if (root->superName && IsHostClassName(*root->superName)) return *root->superName;
  return "";
}

// Finds what the name reaches; records a fault for a dead object or a
// null name.
PropertyReach Look(const void *object, const char *name, const char *entry) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  PropertyReach reach;
  const HandleInfo *info = LiveObject(state, object, entry);
  if (info == nullptr) return reach;
  if (name == nullptr) {
    state.faults.push_back(std::string(entry) + " with a null property name");
    return reach;
  }
  // A Variant's own properties are the Variant's business.
  if (info->className == "Variant") {
    reach.where = PropertyReach::Where::Variant;
    return reach;
  }
  std::string hostClass = info->className;
  const ReceivedMembers &members = *Members(state);
  if (const ReceivedClass *type = members.FindClass(info->className)) {
    if (const std::optional<FoundProperty> found = FindInstanceProperty(members, *type, name)) {
      reach.where = PropertyReach::Where::Received;
      reach.received = *found->property;
      reach.ownerRecord = found->owner->record;
      return reach;
    }
    hostClass = HostRootOf(members, *type);
    if (hostClass.empty()) return reach;
  }
  if (!IsHostClassName(hostClass)) {
    reach.where = PropertyReach::Where::Kept;
    return reach;
  }
  reach.host = FindHostProperty(hostClass, name);
  if (reach.host != nullptr) reach.where = PropertyReach::Where::Host;
  return reach;
}

}  // namespace

const HostProperty *HostPropertyOf(void *object, const char *name) {
  const PropertyReach reach = Look(object, name, "a script line");
  return reach.where == PropertyReach::Where::Host ? reach.host : nullptr;
}

std::string HostClassOf(const void *object) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const HandleInfo *info = Lookup(state, object);
  if (info == nullptr || info->kind != HandleKind::Object) return "";
  const ReceivedMembers &members = *Members(state);
  if (const ReceivedClass *type = members.FindClass(info->className)) {
    return HostRootOf(members, *type);
  }
  return IsHostClassName(info->className) ? info->className : "";
}

namespace {

// Whether a Variant's property of that type travels as the family does.
auto FitsFamily(const PropertyFamily &family) {
  return [kind = KindOf(family.type)](ValueType type) { return KindOf(type) == kind; };
}

void Log(std::string line) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back(std::move(line));
}

// A value read or written, as the call log shows it: a Boolean's byte,
// an integer, a double, a handle as #id.
std::string ValueInCallLog(const Value &value) {
  switch (ChannelOfValue(value)) {
    case Channel::Boolean:
      return std::to_string(std::get<0>(value));
    case Channel::Integer:
      return std::to_string(std::get<1>(value));
    case Channel::Double:
      return Number(std::get<2>(value));
    case Channel::Handle:
      break;
  }
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return Describe(state, std::get<3>(value));
}

std::string Called(const char *entry, void *object, const char *name) {
  return std::string(entry) + "(" + ValueInCallLog(Value(std::in_place_index<3>, object)) + ", " +
         Quoted(name);
}

}  // namespace

PropertyKind KindOf(ValueType type) {
  switch (ChannelOfType(type)) {
    case Channel::Boolean:
      return PropertyKind::Boolean;
    case Channel::Integer:
      return PropertyKind::Integer;
    case Channel::Double:
      return PropertyKind::Real;
    case Channel::Handle:
      break;
  }
  if (type == ValueType::String || type == ValueType::Text) return PropertyKind::String;
  if (type == ValueType::Ptr || type == ValueType::CString || type == ValueType::WString) {
    return PropertyKind::Pointer;
  }
  return PropertyKind::Object;
}

long GetPropertyByName(void *object, const char *name, const PropertyFamily &family, void *out) {
  const PropertyReach reach = Look(object, name, family.entry);
  std::optional<Value> value;
  switch (reach.where) {
    case PropertyReach::Where::Nothing:
      break;
    case PropertyReach::Where::Received:
      value = ReadReceivedProperty(object, reach, family);
      break;
    case PropertyReach::Where::Host:
    case PropertyReach::Where::Kept:
      value = ReadHostObjectProperty(object, name, reach, family);
      break;
    case PropertyReach::Where::Variant:
      value = VariantPropertyByName(object, name, FitsFamily(family));
      break;
  }
  const std::string call = family.logged ? Called(family.entry, object, name) + ")" : "";
  if (!value) {
    if (family.logged) Log(call + " -> 0");
    return 0;
  }
  const Value atWidth = AtWidth(*value, family.type);
  if (out == nullptr) {
    NoteFault(std::string(family.entry) + " into a null pointer");
  } else {
    StoreValue(out, atWidth, family.type);
  }
  if (family.logged) Log(call + " -> 1, " + ValueInCallLog(atWidth));
  return 1;
}

entry_shape::Boolean SetPropertyByName(void *object, const char *name, const PropertyFamily &family,
                                       const void *in) {
  const Value value = LoadValue(in, family.type);
  const PropertyReach reach = Look(object, name, family.entry);
  entry_shape::Boolean answer = 0;
  switch (reach.where) {
    case PropertyReach::Where::Nothing:
      break;
    case PropertyReach::Where::Received:
      answer = WriteReceivedProperty(object, reach, family, value);
      break;
    case PropertyReach::Where::Host:
    case PropertyReach::Where::Kept:
      answer = WriteHostObjectProperty(object, name, reach, family, value);
      break;
    case PropertyReach::Where::Variant:
      answer = AssignVariantPropertyByName(object, name, value, FitsFamily(family)) ? 1 : 0;
      break;
  }
  if (family.logged) {
    Log(Called(family.entry, object, name) + ", " + ValueInCallLog(value) + ") -> " +
        std::to_string(answer));
  }
  return answer;
}

void NoteFault(std::string line) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.faults.push_back(std::move(line));
}

}  // namespace zrk::host::internal
