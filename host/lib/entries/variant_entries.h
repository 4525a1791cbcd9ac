// The host's Variant objects, for the other parts of the emulator: making
// one, and reaching its properties by name (the entries of
// property_entries.cpp call these for an object of class "Variant").
#pragma once

#include <functional>
#include <optional>

#include "host/lib/calls/member_call.h"
#include "host/lib/emulator_state.h"
#include "host/lib/instances/host_variant.h"

namespace zrk::host::internal {

// With the state's lock held: a new Variant with one reference.
void *AddVariant(State &state, VariantValue value);

// Each takes the state's lock itself.
bool IsVariantObject(const void *object);
// The property's value when the Variant has one of that name (in any
// case) whose type `fits` the entry asking; a String read is a new string
// that the plug-in owns.
std::optional<Value> VariantPropertyByName(const void *object, const char *name,
                                           const std::function<bool(ValueType)> &fits);
// Makes the Variant hold `value` as the property's type; false when it
// has no such assignable property of a type that `fits`.
bool AssignVariantPropertyByName(const void *object, const char *name, const Value &value,
                                 const std::function<bool(ValueType)> &fits);

}  // namespace zrk::host::internal
