// Creating an instance as a Xojo program's New does it: a new instance
// of the class (instance_memory.h: its memory, then the class-record
// constructors of its lineage, outermost first); then the chosen
// "Constructor" with its arguments.  A raise ends the sequence: the exception is the outcome of
// the creation, and the instance stays made.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "host/lib/calls/member_call.h"
#include "host/lib/emulator.h"
#include "host/lib/records/received_members.h"
#include "host/lib/result.h"

namespace zrk::host {

struct Creation {
  void *instance = nullptr;  // none when the host refused the class
  std::optional<RaisedException> exception;
  // Fails when the host refused the class, or when the chosen Constructor
  // could not be called (the instance stays made).
  Result<void> outcome;
};

// `constructor` is one of the class's own "Constructor" methods, or null
// for none; `arguments` are its declared parameters (the instance comes
// first on its own).
Creation CreateInstance(const ReceivedClass &type, const ReceivedMethod *constructor,
                        std::span<const Value> arguments);

}  // namespace zrk::host
