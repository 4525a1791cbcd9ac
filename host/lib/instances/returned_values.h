// Who owns what a member returns.  A string, object, array or Variant
// that a getter or method returns carries one reference, which passes to
// the host: a getter that returns what it also keeps locks it first.  The
// host gives that reference back once it is done with the value (for a
// script, at the end of the line that made it a temporary).
//
// A result without the reference it owes is a use-after-free in the host
// waiting to happen; here it is a fault naming the member, at the first
// sign of it: the result is a released handle already, or giving back
// its reference frees a value that a live instance's data, or the
// program, still holds.  A fresh value the plug-in keeps nowhere is freed
// without a word, as it should be.
#pragma once

#include <string_view>

namespace zrk::host {

// Where a result came from, for the fault of one without its reference.
struct ResultSource {
  std::string_view member;       // "ShapeZRK \"Name() As String\""
  const void *target = nullptr;  // the instance called, if any
  bool programHolds = false;     // the program keeps the handle in a variable
  // Made during the call: only the target may keep it yet (every live
  // instance is looked at for an older one).
  bool madeInCall = false;
};

// Gives back the reference `handle` carries as a result.  An object
// whose last reference this was is destroyed (its destructors run); a
// value that is no handle is left alone.  Call without the emulator's
// lock.
void GiveBackResult(void *handle, const ResultSource &source);

}  // namespace zrk::host
