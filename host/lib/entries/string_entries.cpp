// Strings: counted handles holding bytes and, when built with one, an
// encoding.
#include <optional>

#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"

namespace zrk::host::internal {

namespace {

void *BuildString(State &state, const char *bytes, std::int32_t length,
                  std::optional<std::uint32_t> encoding, const char *entry) {
  if (length < 0 || (bytes == nullptr && length > 0)) {
    state.faults.push_back(std::string(entry) + " with " + (bytes == nullptr ? "null bytes" : "") +
                           (length < 0 ? " a negative length" : ""));
    return nullptr;
  }
  if (length > state.scenario.maxStringBytes) return nullptr;
  HandleInfo info;
  info.kind = HandleKind::String;
  info.string = {std::string(bytes != nullptr ? bytes : "", static_cast<std::size_t>(length)),
                 encoding};
  return AddHandle(state, std::move(info));
}

}  // namespace

void REALUnlockString(Handle string) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back("REALUnlockString(" + Describe(state, string) + ")");
  Release(state, string, HandleKind::String, "REALUnlockString");
}

Handle REALBuildString(const char *bytes, std::int32_t length) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *string = BuildString(state, bytes, length, std::nullopt, "REALBuildString");
  state.calls.push_back("REALBuildString(" + std::to_string(length) + " bytes) -> " +
                        Describe(state, string));
  return string;
}

Handle REALBuildStringWithEncoding(const char *bytes, std::int32_t length, std::uint32_t code) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *string = BuildString(state, bytes, length, code, "REALBuildStringWithEncoding");
  state.calls.push_back("REALBuildStringWithEncoding(" + std::to_string(length) + " bytes, " +
                        Hex(code) + ") -> " + Describe(state, string));
  return string;
}

void REALSetStringEncoding(Handle string, std::uint32_t code) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back("REALSetStringEncoding(" + Describe(state, string) + ", " + Hex(code) +
                        ")");
  if (HandleInfo *info = LiveString(state, string, "REALSetStringEncoding")) {
    info->string.encoding = code;
  }
}

Handle REALConvertString(Handle string, std::uint32_t code) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *converted = nullptr;
  if (string != nullptr) {
    if (const HandleInfo *info = LiveString(state, string, "REALConvertString")) {
      if (auto bytes = ConvertText(info->string.bytes, info->string.encoding, code)) {
        HandleInfo made;
        made.kind = HandleKind::String;
        made.string = {std::move(*bytes), code};
        converted = AddHandle(state, std::move(made));
      }
    }
  }
  state.calls.push_back("REALConvertString(" + Describe(state, string) + ", " + Hex(code) +
                        ") -> " + Describe(state, converted));
  return converted;
}

}  // namespace zrk::host::internal
