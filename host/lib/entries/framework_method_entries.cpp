// Framework functions and object methods by prototype.  A prototype is
// matched as the host's compiler would match a call: by name, parameter
// types and result type, in any letter case and with any blanks; the
// parameters' names do not count.
#include <chrono>
#include <iterator>

#include "host/lib/calls/member_lookup.h"
#include "host/lib/declarations/declaration.h"
#include "host/lib/emulator_state.h"
#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/records/received_members.h"
#include "host/lib/text/quoted_text.h"

namespace zrk::host::internal {

namespace {

// ---- the framework functions ----

std::int64_t LenB(Handle string) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  std::int64_t length = 0;
  if (string != nullptr) {
    if (const HandleInfo *info = LiveString(state, string, "LenB")) {
      length = static_cast<std::int64_t>(info->string.bytes.size());
    }
  }
  state.calls.push_back("LenB(" + Describe(state, string) + ") -> " + std::to_string(length));
  return length;
}

void MsgBox(Handle string) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  std::string text;
  if (string != nullptr) {
    if (const HandleInfo *info = LiveString(state, string, "MsgBox")) text = info->string.bytes;
  }
  state.calls.push_back("MsgBox(" + Describe(state, string) + ")");
  state.notes.push_back({.mark = '>', .text = "MsgBox " + QuotedText(text)});
}

// The framework's clock runs from the host's start (Reset).
std::int64_t Ticks() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const auto elapsed = std::chrono::steady_clock::now() - state.started;
  state.calls.push_back("Ticks()");
  return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 60>>>(elapsed)
      .count();
}

double Microseconds() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const auto elapsed = std::chrono::steady_clock::now() - state.started;
  state.calls.push_back("Microseconds()");
  return std::chrono::duration<double, std::micro>(elapsed).count();
}

struct FrameworkFunction {
  const char *prototype;
  void *address;
};

template <typename Function>
void *Address(Function *function) {
  return reinterpret_cast<void *>(function);
}

bool SameType(const TypeRef &a, const TypeRef &b) {
  return a.isArray == b.isArray && SameName(a.name, b.name);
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

void *FindFrameworkFunction(const Declaration &wanted) {
  const FrameworkFunction functions[] = {
      {.prototype = "LenB(s As String) As Integer", .address = Address(LenB)},
      {.prototype = "MsgBox(s As String)", .address = Address(MsgBox)},
      {.prototype = "Ticks() As Integer", .address = Address(Ticks)},
      {.prototype = "Microseconds() As Double", .address = Address(Microseconds)},
  };
  for (const FrameworkFunction &f : functions) {
    const Result<Declaration> known = ParseDeclaration(f.prototype);
    if (known && SamePrototype(*known, wanted)) return f.address;
  }
  return nullptr;
}

// The instance method of the object's class (or of a super-class the
// host received) that the prototype names.
void *FindObjectMethod(State &state, const std::string &className, const Declaration &wanted) {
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
  if (function == nullptr) {
    state.notes.push_back(
        {.mark = '?', .text = call + ": a framework function this host does not have"});
  }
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
