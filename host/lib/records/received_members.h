// What a Xojo program can call: the classes, class extensions and modules
// the host received, with each member's declaration parsed and its
// functions read from the record at the host's own offsets.  Names are
// found in any letter case, as Xojo finds them, each with one hash: the
// emulator builds this once when the start-up ends (emulator.h,
// CurrentReceivedMembers), and every lookup costs the same however many
// classes and members the plug-in declares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/lib/declarations/declaration.h"
#include "host/lib/declarations/value_types.h"
#include "host/lib/emulator.h"
#include "host/lib/records/interface_record.h"
#include "host/lib/records/member_function.h"
#include "host/lib/records/record_decoder.h"

namespace zrk::host {

// Names in any letter case (ASCII, as SameName compares them).
struct FoldedNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const;
};
struct FoldedNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return SameName(a, b); }
};
template <typename T>
using ByFoldedName = std::unordered_map<std::string, T, FoldedNameHash, FoldedNameEqual>;

// The members of one scope that bear one name: their places in the
// scope's lists, in the order received.
struct NamedMembers {
  std::vector<std::size_t> methods;
  std::vector<std::size_t> properties;
};

struct ReceivedMethod {
  std::string text;  // the declaration as received
  Declaration declaration;
  MemberFunction function = nullptr;  // the reading side of an accessor pair
  MemberFunction setter = nullptr;    // set for an accessor pair only
  // The plug-in marks it safe to call from several threads at once: an
  // attribute "ThreadSafe" (any letter case) whose value is not False.
  bool threadSafe = false;
};

// Whether the attributes mark a member thread-safe.
bool MarkedThreadSafe(const DecodedList<DecodedAttribute> &attributes);

// A property accessor: a function, the host's standard accessor, or none.
struct Accessor {
  MemberFunction function = nullptr;
  bool standard = false;
  bool Present() const { return function != nullptr || standard; }
};

struct ReceivedProperty {
  std::string name;
  std::string type;  // as declared; an enumeration's own type in its place
  Channel channel = Channel::Handle;
  ValueType valueType = ValueType::Object;
  Accessor getter;
  Accessor setter;
  std::int32_t param = 0;  // handed to the accessors; a stored value's offset in its block
  // The plug-in marks its accessors safe to use from several threads at
  // once, by the same attribute as a method's.
  bool threadSafe = false;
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
  ByFoldedName<NamedMembers> names;        // of methods and properties
  ByFoldedName<NamedMembers> sharedNames;  // of the shared ones
};

struct ReceivedModule {
  std::string name;
  std::vector<ReceivedMethod> methods;
  std::vector<ReceivedProperty> properties;
  ByFoldedName<NamedMembers> names;
};

// A structure as its record declares it ("Count As Int32", ...); a field
// without a text is an empty one.  calls/structure_layout.h lays it out.
struct ReceivedStructure {
  std::string name;  // as a declaration names it: "Point" or "Module.Point"
  std::vector<std::string> fields;
};

struct ReceivedMembers {
  std::vector<ReceivedClass> classes;     // in the order received
  std::vector<ReceivedClass> extensions;  // likewise
  std::vector<ReceivedModule> modules;
  // The structures of every module, by their own name and by the
  // module's name and theirs; the first received of a name wins.
  ByFoldedName<ReceivedStructure> structures;
  // The enumerations of modules and classes, likewise, with the type of
  // their values ("" for Integer).
  ByFoldedName<std::string> enumerations;
  // The global methods (PluginRegisterMethod), as a module that a script
  // reaches by no name: FindModule("").
  ReceivedModule globals{.name = "global methods", .methods = {}, .properties = {}, .names = {}};
  // A declaration that does not parse or a record without a name: the
  // member is left out and the problem kept, one line each.
  std::vector<std::string> problems;
  // What the plug-in declares but does not offer to this kind of
  // application: "Class", "Class.Member", "Module.Member".
  std::vector<std::string> withheld;

  const ReceivedClass *FindClass(std::string_view name) const;
  const ReceivedModule *FindModule(std::string_view name) const;
  // The class and its received super-classes, the class itself first.
  // The walk ends at the first super-class the host did not receive
  // (another plug-in's) and never loops.
  std::vector<const ReceivedClass *> Lineage(const ReceivedClass &start) const;

  // Indexes every name; ReadReceivedMembers does it, and whoever fills
  // the lists by hand calls it once they are complete.
  void IndexNames();

 private:
  ByFoldedName<std::size_t> classIndex_;   // the first class of each name
  ByFoldedName<std::size_t> moduleIndex_;  // likewise
};

// The members of `scope` named `name`; none when it has no such member.
const NamedMembers *MembersNamed(const ByFoldedName<NamedMembers> &scope, std::string_view name);

ReceivedMembers ReadReceivedMembers(const std::vector<Registration> &registrations,
                                    const std::vector<ReceivedGlobalMethod> &globals = {},
                                    Application application = Application::Desktop);

}  // namespace zrk::host
