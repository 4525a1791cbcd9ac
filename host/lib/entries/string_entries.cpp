// Strings: counted handles holding bytes and, when built with one, an
// encoding.
#include <optional>

#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/text/hex.h"

namespace zrk::host::internal {

namespace {

void *BuildString(State &state, const char *bytes, std::int32_t length,
                  std::optional<std::uint32_t> encoding, const char *entry) {
  if (length < 0 || (bytes == nullptr && length > 0)) {
    state.faults.push_back(std::string(entry) + " with " + (bytes == nullptr ? "null bytes" : "") +
                           (length < 0 ? " a negative length" : ""));
    return nullptr;
  }
  if (length > state.scenario.maxStringBytes || state.scenario.outOfMemory) return nullptr;
  HandleInfo info;
  info.kind = HandleKind::String;
  info.string = {std::string(bytes != nullptr ? bytes : "", static_cast<std::size_t>(length)),
                 encoding};
  return AddHandle(state, std::move(info));
}

}  // namespace

void REALLockString(Handle string) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back("REALLockString(" + Describe(state, string) + ")");
  if (string == nullptr) return;
  if (HandleInfo *info = LiveString(state, string, "REALLockString")) ++info->references;
}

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
                        Hex32(code) + ") -> " + Describe(state, string));
  return string;
}

void REALSetStringEncoding(Handle string, std::uint32_t code) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back("REALSetStringEncoding(" + Describe(state, string) + ", " + Hex32(code) +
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
    const HandleInfo *info = LiveString(state, string, "REALConvertString");
    if (info != nullptr && !state.scenario.outOfMemory) {
      if (auto bytes = ConvertText(info->string.bytes, info->string.encoding, code)) {
        HandleInfo made;
        made.kind = HandleKind::String;
        made.string = {std::move(*bytes), code};
        converted = AddHandle(state, std::move(made));
      }
    }
  }
  state.calls.push_back("REALConvertString(" + Describe(state, string) + ", " + Hex32(code) +
                        ") -> " + Describe(state, converted));
  return converted;
}

// The bytes stay where they are for the life of the handle record (until
// Reset), so a pointer kept past the last release reads stale text
// rather than freed memory; the release itself is what the log flags.
void *StringGetCString(Handle string) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const char *bytes = nullptr;
  if (string != nullptr) {
    if (const HandleInfo *info = LiveString(state, string, "StringGetCString")) {
      bytes = info->string.bytes.c_str();
    }
  }
  state.calls.push_back("StringGetCString(" + Describe(state, string) + ")" +
                        (bytes != nullptr ? "" : " -> null"));
  return const_cast<char *>(bytes);
}

std::uint32_t REALGetStringEncoding(Handle string) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  std::uint32_t code = encoding::kUnknown;
  if (string != nullptr) {
    if (const HandleInfo *info = LiveString(state, string, "REALGetStringEncoding")) {
      code = info->string.encoding.value_or(encoding::kUnknown);
    }
  }
  state.calls.push_back("REALGetStringEncoding(" + Describe(state, string) + ") -> " + Hex32(code));
  return code;
}

// The converted text is a string handle of the host's own, named by the
// first private word: a plug-in that never disposes of the data keeps it,
// and the run shows it like any other handle kept.  A nil string is the
// empty text.
Boolean PluginGetStringData(Handle string, std::uint32_t code, StringData *out) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Boolean converted = 0;
  void *data = nullptr;
  const HandleInfo *info =
      string != nullptr ? LiveString(state, string, "PluginGetStringData") : nullptr;
  if (out == nullptr) {
    state.faults.push_back("PluginGetStringData into a null structure");
  } else {
    *out =
        StringData{.data = nullptr, .length = 0, .encoding = 0, .private1 = nullptr, .private2 = 0};
    std::optional<std::string> bytes;
    if (string == nullptr) {
      bytes = std::string();
    } else if (info != nullptr) {
      bytes = ConvertText(info->string.bytes, info->string.encoding, code);
    }
    if (state.scenario.outOfMemory) bytes.reset();
    if (bytes.has_value()) {
      HandleInfo made;
      made.kind = HandleKind::String;
      made.string = {std::move(*bytes), code};
      data = AddHandle(state, std::move(made));
      const HandleInfo *held = Lookup(state, data);
      *out = StringData{.data = held->string.bytes.data(),
                        .length = held->string.bytes.size(),
                        .encoding = code,
                        .private1 = data,
                        .private2 = 0};
      converted = 1;
    }
  }
  state.calls.push_back("PluginGetStringData(" + Describe(state, string) + ", " + Hex32(code) +
                        ") -> " + std::to_string(converted) +
                        (data != nullptr ? ", data " + Describe(state, data) + " of " +
                                               std::to_string(out->length) + " bytes"
                                         : ""));
  return converted;
}

void PluginDisposeStringData(StringData *data) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  if (data == nullptr) {
    state.faults.push_back("PluginDisposeStringData of a null structure");
    state.calls.push_back("PluginDisposeStringData(null)");
    return;
  }
  state.calls.push_back("PluginDisposeStringData(data " + Describe(state, data->private1) + ")");
  // What a failed conversion filled holds nothing to free.
  if (data->private1 == nullptr) return;
  Release(state, data->private1, HandleKind::String, "PluginDisposeStringData");
  *data =
      StringData{.data = nullptr, .length = 0, .encoding = 0, .private1 = nullptr, .private2 = 0};
}

}  // namespace zrk::host::internal
