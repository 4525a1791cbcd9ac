// What a Xojo program can call: the classes, class extensions and modules
// the host received, with each member's declaration parsed and its
// functions read from the record at the host's own offsets.  Names are
// found in any letter case, as Xojo finds them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/calls/member_call.h"
#include "host/lib/declarations/declaration.h"
#include "host/lib/declarations/value_types.h"
#include "host/lib/emulator.h"

namespace zrk::host {

struct ReceivedMethod {
  std::string text;  // the declaration as received
  Declaration declaration;
  MemberFunction function = nullptr;  // the reading side of an accessor pair
  MemberFunction setter = nullptr;    // set for an accessor pair only
};

// A property accessor: a function, the host's standard accessor, or none.
struct Accessor {
  MemberFunction function = nullptr;
  bool standard = false;
  bool Present() const { return function != nullptr || standard; }
};

struct ReceivedProperty {
  std::string name;
  std::string type;
  Channel channel = Channel::Handle;
  ValueType valueType = ValueType::Object;
  Accessor getter;
  Accessor setter;
  std::int32_t param = 0;  // handed to the accessors; a stored value's offset in its block
};

struct ReceivedClass {
  RecordKind kind = RecordKind::Class;  // a class or a class extension
  const void *record = nullptr;         // as received
  std::string name;
  std::optional<std::string> superName;
  MemberFunction constructor = nullptr;  // the class-record constructor
  std::vector<ReceivedMethod> methods;
  std::vector<ReceivedProperty> properties;
  std::vector<ReceivedMethod> sharedMethods;
  std::vector<ReceivedProperty> sharedProperties;
};

struct ReceivedModule {
  std::string name;
  std::vector<ReceivedMethod> methods;
  std::vector<ReceivedProperty> properties;
};

struct ReceivedMembers {
  std::vector<ReceivedClass> classes;     // in the order received
  std::vector<ReceivedClass> extensions;  // likewise
  std::vector<ReceivedModule> modules;
  // A declaration that does not parse or a record without a name: the
  // member is left out and the problem kept, one line each.
  std::vector<std::string> problems;

  const ReceivedClass *FindClass(std::string_view name) const;
  const ReceivedModule *FindModule(std::string_view name) const;
  // The class and its received super-classes, the class itself first.
  // The walk ends at the first super-class the host did not receive
  // (another plug-in's) and never loops.
  std::vector<const ReceivedClass *> Lineage(const ReceivedClass &start) const;
};

ReceivedMembers ReadReceivedMembers(const std::vector<Registration> &registrations);

}  // namespace zrk::host
