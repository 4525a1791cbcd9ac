// Properties by name.  On an instance of a class the host received, the
// property is found along the lineage (in any letter case) and read or
// assigned through its accessors, getter(instance, param) and
// setter(instance, param, value), or the host's standard storage; the
// entry answers 0 for a name the class lacks or a property of another
// kind.  On any other object (an exception) the host keeps what is
// assigned by name.
//
// A String or Object read is locked for the plug-in, which owns that
// reference then: what storage holds and what a getter returns are lent.
#include <optional>

#include "host/lib/calls/member_call.h"
#include "host/lib/calls/member_lookup.h"
#include "host/lib/declarations/declaration.h"
#include "host/lib/emulator_state.h"
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/entries/variant_entries.h"
#include "host/lib/instances/instance_layer_state.h"
#include "host/lib/instances/instance_memory.h"
#include "host/lib/instances/standard_storage.h"
#include "host/lib/records/received_members.h"

namespace zrk::host::internal {

namespace {

enum class Kind { String, Integer, Double, Boolean, Object };

bool OfKind(ValueType type, Kind kind) {
  switch (kind) {
    case Kind::String:
      return IsStringType(type);
    case Kind::Integer:
      return ChannelOfType(type) == Channel::Integer;
    case Kind::Double:
      return ChannelOfType(type) == Channel::Double;
    case Kind::Boolean:
      return ChannelOfType(type) == Channel::Boolean;
    case Kind::Object:
      return ChannelOfType(type) == Channel::Handle && !IsStringType(type);
  }
  return false;
}

// What the host needs of a received property to reach it without the
// lock held.
struct NamedProperty {
  ReceivedProperty property;
  const void *ownerRecord = nullptr;
};

enum class Found { Nothing, Kept, Received };

// Finds the property; records a fault for a dead object or a null name.
// Kept: the object is of no received class and keeps values by name.
Found Look(const void *object, const char *name, const char *entry, NamedProperty &out) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const HandleInfo *info = LiveObject(state, object, entry);
  if (info == nullptr) return Found::Nothing;
  if (name == nullptr) {
    state.faults.push_back(std::string(entry) + " with a null property name");
    return Found::Nothing;
  }
  const ReceivedMembers &members = *Members(state);
  const ReceivedClass *type = members.FindClass(info->className);
  if (type == nullptr) return Found::Kept;
  const std::optional<FoundProperty> found = FindInstanceProperty(members, *type, name);
  if (!found) return Found::Nothing;
  out = NamedProperty{.property = *found->property, .ownerRecord = found->owner->record};
  return Found::Received;
}

void Log(const std::string &line) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back(line);
}

void Fault(const std::string &line) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.faults.push_back(line);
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

void LockForPlugin(const Value &value, Kind kind, const char *entry) {
  void *handle = ChannelOfValue(value) == Channel::Handle ? std::get<3>(value) : nullptr;
  if (handle == nullptr) return;
  if (kind == Kind::Object) LockObject(handle, entry);
  if (kind == Kind::String) {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    if (HandleInfo *info = LiveString(state, handle, entry)) ++info->references;
  }
}

// The value of a received property, through its getter or storage; none
// (with the fault recorded) when it cannot be read.
std::optional<Value> Read(void *object, const NamedProperty &named, Kind kind, const char *entry) {
  const ReceivedProperty &p = named.property;
  if (!OfKind(p.valueType, kind)) return std::nullopt;
  if (p.getter.standard) {
    const StoredProperty stored{
        .owner = InstanceClassOfRecord(named.ownerRecord), .param = p.param, .type = p.type};
    const Result<Value> value = ReadStoredProperty(object, stored);
    if (!value) {
      Fault(std::string(entry) + " of \"" + p.name + "\": " + value.Error());
      return std::nullopt;
    }
    LockForPlugin(*value, kind, entry);
    return *value;
  }
  if (p.getter.function == nullptr) return std::nullopt;
  const Value arguments[] = {Value(std::in_place_index<3>, object),
                             Value(std::in_place_index<1>, std::int64_t{p.param})};
  const Result<CallOutcome> called =
      CallMember(p.getter.function, PropertyGetterShape(p.valueType, true), arguments);
  if (!called || !called->value) {
    Fault(std::string(entry) + " of \"" + p.name + "\": " + called.Error());
    return std::nullopt;
  }
  LockForPlugin(*called->value, kind, entry);
  return called->value;
}

template <typename T>
long GetProperty(void *object, const char *name, T *out, Kind kind, const char *entry) {
  NamedProperty named;
  std::optional<Value> value;
  const Found found = Look(object, name, entry, named);
  if (found == Found::Received) value = Read(object, named, kind, entry);
  if (found == Found::Kept && IsVariantObject(object)) {
    value = VariantPropertyByName(object, name, [kind](ValueType t) { return OfKind(t, kind); });
  } else if (found == Found::Kept) {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    const HandleInfo *info = Lookup(state, object);
    const auto kept = info->properties.find(name);
    if (kept != info->properties.end()) {
      if (const auto *number = std::get_if<std::int64_t>(&kept->second);
          number != nullptr && kind == Kind::Integer) {
        value = Value(std::in_place_index<1>, *number);
      }
    }
  }
  const std::string call = std::string(entry) + "(" +
                           ValueInCallLog(Value(std::in_place_index<3>, object)) + ", " +
                           Quoted(name) + ")";
  if (!value) {
    Log(call + " -> 0");
    return 0;
  }
  if (out == nullptr) {
    Fault(std::string(entry) + " into a null pointer");
  } else {
    *out = std::get<T>(*value);  // the entry's type is the channel's
  }
  Log(call + " -> 1, " + ValueInCallLog(*value));
  return 1;
}

Boolean SetProperty(void *object, const char *name, const Value &value, Kind kind,
                    PropertyValue kept, const char *entry) {
  NamedProperty named;
  const Found found = Look(object, name, entry, named);
  Boolean answer = 0;
  if (found == Found::Kept && IsVariantObject(object)) {
    const auto fits = [kind](ValueType t) { return OfKind(t, kind); };
    answer = AssignVariantPropertyByName(object, name, value, fits) ? 1 : 0;
  } else if (found == Found::Kept) {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    Lookup(state, object)->properties[name] = std::move(kept);
    answer = state.scenario.setPropertyAnswer;
  } else if (found == Found::Received && OfKind(named.property.valueType, kind)) {
    const ReceivedProperty &p = named.property;
    if (p.setter.standard) {
      const StoredProperty stored{
          .owner = InstanceClassOfRecord(named.ownerRecord), .param = p.param, .type = p.type};
      const Result<void> written = WriteStoredProperty(object, stored, value);
      if (written) {
        answer = 1;
      } else {
        Fault(std::string(entry) + " of \"" + p.name + "\": " + written.Error());
      }
    } else if (p.setter.function != nullptr) {
      const Value arguments[] = {Value(std::in_place_index<3>, object),
                                 Value(std::in_place_index<1>, std::int64_t{p.param}), value};
      const Result<CallOutcome> called =
          CallMember(p.setter.function, PropertySetterShape(p.valueType, true), arguments);
      if (called) {
        answer = 1;
      } else {
        Fault(std::string(entry) + " of \"" + p.name + "\": " + called.Error());
      }
    }
  }
  Log(std::string(entry) + "(" + ValueInCallLog(Value(std::in_place_index<3>, object)) + ", " +
      Quoted(name) + ", " + ValueInCallLog(value) + ") -> " + std::to_string(answer));
  return answer;
}

}  // namespace

Boolean REALSetPropValueString(Handle object, const char *property, Handle string) {
  PropertyValue kept;
  if (string != nullptr) {
    State &state = TheState();
    const std::lock_guard<std::mutex> hold(state.lock);
    if (const HandleInfo *text = LiveString(state, string, "REALSetPropValueString")) {
      kept = text->string;
    }
  }
  return SetProperty(object, property, Value(std::in_place_index<3>, string), Kind::String,
                     std::move(kept), "REALSetPropValueString");
}

Boolean REALSetPropValueInteger(Handle object, const char *property, std::int64_t number) {
  return SetProperty(object, property, Value(std::in_place_index<1>, number), Kind::Integer, number,
                     "REALSetPropValueInteger");
}

Boolean REALSetPropValueDouble(Handle object, const char *property, double number) {
  return SetProperty(object, property, Value(std::in_place_index<2>, number), Kind::Double, number,
                     "REALSetPropValueDouble");
}

Boolean REALSetPropValueBoolean(Handle object, const char *property, Boolean value) {
  return SetProperty(object, property, Value(std::in_place_index<0>, value), Kind::Boolean,
                     value != 0, "REALSetPropValueBoolean");
}

Boolean REALSetPropValueObject(Handle object, const char *property, Handle value) {
  return SetProperty(object, property, Value(std::in_place_index<3>, value), Kind::Object, {},
                     "REALSetPropValueObject");
}

long REALGetPropValueString(Handle object, const char *property, Handle *out) {
  return GetProperty(object, property, out, Kind::String, "REALGetPropValueString");
}

long REALGetPropValueInteger(Handle object, const char *property, std::int64_t *out) {
  return GetProperty(object, property, out, Kind::Integer, "REALGetPropValueInteger");
}

long REALGetPropValueDouble(Handle object, const char *property, double *out) {
  return GetProperty(object, property, out, Kind::Double, "REALGetPropValueDouble");
}

long REALGetPropValueBoolean(Handle object, const char *property, Boolean *out) {
  return GetProperty(object, property, out, Kind::Boolean, "REALGetPropValueBoolean");
}

long REALGetPropValueObject(Handle object, const char *property, Handle *out) {
  return GetProperty(object, property, out, Kind::Object, "REALGetPropValueObject");
}

}  // namespace zrk::host::internal
