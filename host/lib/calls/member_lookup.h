// Members by name, as a Xojo program reaches them, and the declaration
// the values given choose among those of one name.  The scenario runner
// and the host entries by name both look members up here.
//
// One rule in every scope: the methods of the name, then its properties
// when no arguments are given (a property takes none).  The scopes:
//   an instance          its class and each received super-class, nearest first
//   a class name         the shared members along the same lineage
//   a module name        the module's methods and properties
//   a host control       the class extensions of its lineage, then every
//                        module's extends methods of a class in it
// Each lookup is one hash per scope (received_members.h), whatever the
// plug-in declares.  A parameter or result that names a received
// structure gets its layout (structure_layout.h) in the candidate's shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/calls/member_call.h"
#include "host/lib/declarations/declaration.h"
#include "host/lib/records/received_members.h"
#include "host/lib/result.h"

namespace zrk::host {

enum class MemberUse { Call, Read, Assign };
const char *MemberUseName(MemberUse use);  // "call", "read", "assign"

struct MemberQuery {
  std::string_view name;
  bool hasArguments = false;  // a list was written, even an empty one
  MemberUse use = MemberUse::Call;
};

// One way of carrying out a call, read or assignment.
struct Candidate {
  const ReceivedMethod *method = nullptr;  // none for a property
  std::string description;                 // the declaration, or "property Name as Type"
  MemberFunction function = nullptr;
  CallShape shape;
  bool targetFirst = false;             // the target's handle is the first argument
  std::optional<std::int32_t> param;    // an instance property's, after the target
  std::vector<Parameter> parameters;    // what the given values must match
  std::optional<TypeRef> assignedType;  // the value an assignment passes last
  Result<void> usable;                  // or why it cannot be called

  // A property the host reads or writes itself, and its declaring class.
  const ReceivedProperty *stored = nullptr;
  const ReceivedClass *storedOwner = nullptr;
  const ReceivedProperty *property = nullptr;  // for a property
};

std::vector<Candidate> InstanceCandidates(const ReceivedMembers &members, const ReceivedClass &type,
                                          const MemberQuery &query);
std::vector<Candidate> SharedCandidates(const ReceivedMembers &members, const ReceivedClass &type,
                                        const MemberQuery &query);
std::vector<Candidate> ModuleCandidates(const ReceivedMembers &members,
                                        const ReceivedModule &module, const MemberQuery &query);
// `lineage`: the host control's class and its super-classes.
std::vector<Candidate> ControlCandidates(const ReceivedMembers &members,
                                         const std::vector<std::string> &lineage,
                                         const MemberQuery &query);
// The Constructors of the nearest class of the lineage that declares any.
std::vector<Candidate> ConstructorCandidates(const ReceivedMembers &members,
                                             const ReceivedClass &type);

// The instance property of the name along the lineage, the nearest first.
struct FoundProperty {
  const ReceivedProperty *property = nullptr;
  const ReceivedClass *owner = nullptr;  // the class that declares it
};
std::optional<FoundProperty> FindInstanceProperty(const ReceivedMembers &members,
                                                  const ReceivedClass &type, std::string_view name);
// The instance methods of the name along the lineage, the nearest first.
std::vector<const ReceivedMethod *> InstanceMethodsNamed(const ReceivedMembers &members,
                                                         const ReceivedClass &type,
                                                         std::string_view name);

// ---- the choice ----

// The values given: the arguments, then the value to assign if any.
// `fit(i, type)` is how well value i (== count for the assigned one) fits
// a declared type: 0 not at all, 1 by conversion, 2 exactly.
struct GivenValues {
  std::size_t count = 0;
  bool assigned = false;
  std::function<int(std::size_t index, const TypeRef &type)> fit;
};

// The candidate the values fit best, or the line that says why none can
// be used: none fits, the best is ambiguous, or it cannot be called.
// `what` names the member in those lines ("\"Echo\" of ProbeZRK").
Result<const Candidate *> ChooseCandidate(const std::vector<Candidate> &candidates,
                                          const GivenValues &given, MemberUse use,
                                          const std::string &what);

}  // namespace zrk::host
