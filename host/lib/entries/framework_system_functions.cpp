// The framework functions that are not about strings: VarType, MsgBox
// and the clock.
#include <chrono>

#include "host/lib/entries/entry_support.h"
#include "host/lib/entries/framework_functions.h"
#include "host/lib/text/quoted_text.h"

namespace zrk::host::internal::framework_function {

// The type code of what a Variant parameter holds: a Variant's own, 9
// for any other object, 0 for Nil; an array's is 4096 with its
// elements' code (an object array 4105; the host names no other
// element type here).
std::int64_t VarType(Handle value) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  std::int64_t code = variant_type::kNil;
  if (value != nullptr) {
    if (const HandleInfo *info = LiveObject(state, value, "VarType")) {
      if (info->kind == HandleKind::Array) {
        code = variant_type::kArray |
               (info->elementKind == kObjectArrayKind ? variant_type::kObject : 0);
      } else {
        code =
            info->className == "Variant" ? VariantTypeCode(info->variant) : variant_type::kObject;
      }
    }
  }
  state.calls.push_back("VarType(" + Describe(state, value) + ") -> " + std::to_string(code));
  return code;
}

void MsgBox(Handle s) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  std::string text;
  if (s != nullptr) {
    if (const HandleInfo *info = LiveString(state, s, "MsgBox")) text = info->string.bytes;
  }
  state.calls.push_back("MsgBox(" + Describe(state, s) + ")");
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

}  // namespace zrk::host::internal::framework_function
