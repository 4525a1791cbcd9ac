// What a Xojo program does with everything a host received: for each
// class, an instance made with every constructor in turn (the class
// record's constructor, then the "Constructor" method); then every getter,
// setter, method, accessor pair and shared member called with zero
// arguments; for each class extension or module, its methods called on a
// control of the extended class.  Every handle a member hands back is
// given back by the program, as its owner.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/lib/emulator.h"

namespace zrk::faults {

// One attempt to make an instance, and what it raised.
struct Construction {
  std::string className;
  std::string declaration;
  std::optional<host::RaisedException> exception;
};

struct ProgramRun {
  std::vector<Construction> constructions;
  // Calls that went wrong: a shape no member can have, a result that is
  // not the neutral one, an exception left by a member that is no
  // constructor, a handle the host never made.
  std::vector<std::string> problems;
  unsigned calls = 0;
};

// `take` false leaves raised exceptions pending for someone else (a test
// whose threads share one host).
ProgramRun RunProgram(const std::vector<host::Registration> &registrations, bool take = true);

}  // namespace zrk::faults
