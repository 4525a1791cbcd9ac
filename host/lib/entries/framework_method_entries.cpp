// Framework functions and object methods by prototype.  A prototype is
// matched as the host's compiler would match a call: by name, parameter
// types and result type, in any letter case and with any blanks; the
// parameters' names do not count.
#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "host/lib/calls/member_lookup.h"
#include "host/lib/declarations/declaration.h"
#include "host/lib/emulator_state.h"
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/entries/framework_functions.h"
#include "host/lib/graphics/graphics_methods.h"
#include "host/lib/records/received_members.h"

namespace zrk::host::internal {

namespace {

namespace fn = framework_function;

template <typename Function>
void *Address(Function *function) {
  return reinterpret_cast<void *>(function);
}

// One row per framework function: the prototype as the host matches it,
// then the function that answers it.
struct FrameworkFunction {
  const char *prototype;
  void *address;
};

std::span<const FrameworkFunction> FrameworkFunctions() {
  // clang-format off
  static const FrameworkFunction rows[] = {
      // strings
      {.prototype = "Len(s As String) As Integer",                                             .address = Address(fn::Len)},
      {.prototype = "LenB(s As String) As Integer",                                            .address = Address(fn::LenB)},
      {.prototype = "Left(s As String, count As Integer) As String",                           .address = Address(fn::Left)},
      {.prototype = "Mid(s As String, start As Integer) As String",                            .address = Address(fn::Mid)},
      {.prototype = "Mid(s As String, start As Integer, length As Integer) As String",         .address = Address(fn::MidLength)},
      {.prototype = "Right(s As String, count As Integer) As String",                          .address = Address(fn::Right)},
      {.prototype = "InStr(source As String, find As String) As Integer",                      .address = Address(fn::InStr)},
      {.prototype = "InStr(start As Integer, source As String, find As String) As Integer",    .address = Address(fn::InStrFrom)},
      {.prototype = "Replace(source As String, from As String, to As String) As String",       .address = Address(fn::Replace)},
      {.prototype = "ReplaceAll(source As String, from As String, to As String) As String",    .address = Address(fn::ReplaceAll)},
      {.prototype = "Uppercase(s As String) As String",                                        .address = Address(fn::Uppercase)},
      {.prototype = "Lowercase(s As String) As String",                                        .address = Address(fn::Lowercase)},
      {.prototype = "Trim(s As String) As String",                                             .address = Address(fn::Trim)},
      {.prototype = "CountFields(source As String, delimiter As String) As Integer",           .address = Address(fn::CountFields)},
      {.prototype = "NthField(source As String, delimiter As String, n As Integer) As String", .address = Address(fn::NthField)},
      {.prototype = "Str(value As Double) As String",                                          .address = Address(fn::StrOfDouble)},
      {.prototype = "Str(value As Integer) As String",                                         .address = Address(fn::StrOfInteger)},
      {.prototype = "Val(s As String) As Double",                                              .address = Address(fn::Val)},
      {.prototype = "Format(number As Double, pattern As String) As String",                   .address = Address(fn::Format)},
      {.prototype = "Chr(code As Integer) As String",                                          .address = Address(fn::Chr)},
      {.prototype = "Asc(s As String) As Integer",                                             .address = Address(fn::Asc)},
      // Variants
      {.prototype = "VarType(v As Variant) As Integer",                                        .address = Address(fn::VarType)},
      // the user and the clock
      {.prototype = "MsgBox(s As String)",                                                     .address = Address(fn::MsgBox)},
      {.prototype = "Ticks() As Integer",                                                      .address = Address(fn::Ticks)},
      {.prototype = "Microseconds() As Double",                                                .address = Address(fn::Microseconds)},
  };
  // clang-format on
  return rows;
}

// Types match as the compiler sees them: Integer is Int64, and a class
// or array by its name.
bool SameType(const TypeRef &a, const TypeRef &b) {
  if (a.isArray != b.isArray || TypeOf(a) != TypeOf(b)) return false;
  return TypeOf(a) != ValueType::Object || SameName(a.name, b.name);
}

// Whether two declarations name the same function.
bool SamePrototype(const Declaration &a, const Declaration &b) {
  if (!SameName(a.name, b.name) || a.parameters.size() != b.parameters.size()) return false;
  if (a.result.has_value() != b.result.has_value()) return false;
  if (a.result && !SameType(*a.result, *b.result)) return false;
  for (std::size_t i = 0; i < a.parameters.size(); ++i) {
    if (!SameType(a.parameters[i].type, b.parameters[i].type)) return false;
  }
  return true;
}

// The table's prototypes, read once.
const std::vector<Declaration> &FrameworkDeclarations() {
  static const std::vector<Declaration> declarations = [] {
    std::vector<Declaration> out;
    for (const FrameworkFunction &f : FrameworkFunctions())
      out.push_back(*ParseDeclaration(f.prototype));
    return out;
  }();
  return declarations;
}

void *FindFrameworkFunction(const Declaration &wanted) {
  const std::vector<Declaration> &known = FrameworkDeclarations();
  for (std::size_t i = 0; i < known.size(); ++i) {
    if (SamePrototype(known[i], wanted)) return FrameworkFunctions()[i].address;
  }
  return nullptr;
}

// The instance method of the object's class (or of a super-class the
// host received) that the prototype names.
void *FindObjectMethod(State &state, const std::string &className, const Declaration &wanted) {
  if (SameName(className, "Graphics")) {
    for (const GraphicsMethod &m : GraphicsMethods()) {
      if (SamePrototype(m.declaration, wanted)) return m.address;
    }
    return nullptr;
  }
  const ReceivedMembers &members = *Members(state);
  const ReceivedClass *type = members.FindClass(className);
  if (type == nullptr) return nullptr;
  for (const ReceivedMethod *m : InstanceMethodsNamed(members, *type, wanted.name)) {
    if (SamePrototype(m->declaration, wanted)) return reinterpret_cast<void *>(m->function);
  }
  return nullptr;
}

}  // namespace

void *REALLoadGlobalMethod(const char *module, const char *prototype) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *function = nullptr;
  if (prototype != nullptr) {
    const Result<Declaration> wanted = ParseDeclaration(prototype);
    if (wanted) function = FindFrameworkFunction(*wanted);
  }
  const std::string call =
      "REALLoadGlobalMethod(" + Quoted(module) + ", " + Quoted(prototype) + ")";
  state.calls.push_back(call + (function != nullptr ? "" : " -> null"));
  // Named once however often the plug-in asks: some ask at every call.
  const std::string note = call + ": a framework function this host does not have";
  const bool named = std::any_of(state.notes.begin(), state.notes.end(),
                                 [&](const HostNote &n) { return n.text == note; });
  if (function == nullptr && !named) state.notes.push_back({.mark = '?', .text = note});
  return function;
}

void *REALLoadObjectMethod(Handle object, const char *prototype) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *function = nullptr;
  if (const HandleInfo *info = LiveObject(state, object, "REALLoadObjectMethod")) {
    if (prototype != nullptr) {
      const Result<Declaration> wanted = ParseDeclaration(prototype);
      if (wanted) function = FindObjectMethod(state, info->className, *wanted);
    }
  }
  const std::string call =
      "REALLoadObjectMethod(" + Describe(state, object) + ", " + Quoted(prototype) + ")";
  state.calls.push_back(call + (function != nullptr ? "" : " -> null"));
  if (function == nullptr) {
    state.notes.push_back({.mark = '?', .text = call + ": no such method of the object"});
  }
  return function;
}

}  // namespace zrk::host::internal
