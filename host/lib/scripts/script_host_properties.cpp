// A script's read and assignment of a host object's own properties
// (`read c.Left`, `assign f.Name = "a.txt"`): the same properties, kept
// the same way, as a plug-in reaches by name (host_classes.cpp), shown in
// their types.  A read-only one refuses the assignment.  An object read
// is the reader's reference, given back once the line shows it.
#include <cstdint>
#include <string>

#include "host/lib/entries/property_by_name.h"
#include "host/lib/scripts/script_runner.h"

namespace zrk::host {

Result<void> ScriptRunner::UseHostProperty(const HostProperty &property, void *target,
                                           const Action &action, MemberUse use) {
  const TypeRef type{.name = TypeName(property.type), .isArray = false, .dimensions = 0};
  const std::string described =
      std::string("property ") + property.name + " as " + TypeName(property.type);
  const internal::PropertyFamily family{
      .entry = "a script line", .type = property.type, .logged = false};
  alignas(std::uint64_t) unsigned char bytes[sizeof(std::uint64_t)] = {};
  if (use == MemberUse::Assign) {
    if (property.readOnly) return Failure("cannot assign " + described + ": it is read-only");
    if (Arguments().Fit(*action.assigned, type) == 0) {
      return Failure("the value does not fit " + described);
    }
    std::vector<Value> value;
    if (const Result<void> converted = Arguments().ConvertOne(*action.assigned, type, value);
        !converted) {
      return converted.Error();
    }
    StoreValue(bytes, value.front(), property.type);
    (void)internal::SetPropertyByName(target, property.name, family, bytes);
    transcript_.Outcome(std::nullopt, std::nullopt);
    return {};
  }
  const std::size_t before = HandleCount();
  if (internal::GetPropertyByName(target, property.name, family, bytes) == 0) {
    return Failure("cannot read " + described);
  }
  const Value value = LoadValue(bytes, property.type);
  ShowOutcome(value, std::nullopt, property.type);
  if (property.type == ValueType::Object) {
    ReleaseHandle(std::get<3>(value));  // the read's own reference, once shown
  } else {
    GiveBackMadeHere(value, before);
  }
  return {};
}

}  // namespace zrk::host
