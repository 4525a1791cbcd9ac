// The framework's string functions on the host's strings: the text of
// each argument as characters (text/framework_strings.h does the work).
// UTF-8 and ASCII text is worked on as it is and a result keeps its
// encoding; text of another encoding the host converts from is worked
// on, and returned, as UTF-8; text of no known encoding as bytes, its
// result of none either.  Numbers and characters made (Str, Format,
// Chr) are UTF-8.
#include <functional>

#include "host/lib/entries/entry_support.h"
#include "host/lib/entries/framework_functions.h"
#include "host/lib/entries/text_conversion.h"
#include "host/lib/text/framework_strings.h"

namespace zrk::host::internal::framework_function {

namespace {

namespace text = zrk::host::framework;

struct Text {
  std::string bytes;
  bool utf8 = true;
  std::optional<EncodingCode> encoding = encoding::kUTF8;  // of a result made from it
};

// The text of a string argument; a nil string (or a dead one, a fault
// then) is the empty text.
Text TextOf(State &state, Handle s, const char *entry) {
  if (s == nullptr) return {};
  const HandleInfo *info = LiveString(state, s, entry);
  if (info == nullptr) return {};
  const std::optional<EncodingCode> encoding = info->string.encoding;
  if (!encoding) return {.bytes = info->string.bytes, .utf8 = false, .encoding = std::nullopt};
  if (*encoding == encoding::kUTF8 || *encoding == encoding::kASCII) {
    return {.bytes = info->string.bytes, .utf8 = true, .encoding = encoding};
  }
  if (std::optional<std::string> utf8 =
          ConvertText(info->string.bytes, encoding, encoding::kUTF8)) {
    return {.bytes = std::move(*utf8), .utf8 = true, .encoding = encoding::kUTF8};
  }
  return {.bytes = info->string.bytes, .utf8 = false, .encoding = encoding};
}

Handle NewResult(State &state, std::string bytes, std::optional<EncodingCode> encoding) {
  HandleInfo info;
  info.kind = HandleKind::String;
  info.string = {.bytes = std::move(bytes), .encoding = encoding};
  return AddHandle(state, std::move(info));
}

std::string Args(State &state, std::initializer_list<Handle> strings) {
  std::string out;
  for (Handle s : strings) out += (out.empty() ? "" : ", ") + Describe(state, s);
  return out;
}

template <typename... Numbers>
std::string WithNumbers(std::string args, Numbers... numbers) {
  ((args += (args.empty() ? "" : ", ") + std::to_string(numbers)), ...);
  return args;
}

// One function of one string to a string.
Handle Mapped(const char *name, Handle s, const std::function<std::string(const Text &)> &map) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Text t = TextOf(state, s, name);
  Handle result = NewResult(state, map(t), t.encoding);
  state.calls.push_back(std::string(name) + "(" + Describe(state, s) + ") -> " +
                        Describe(state, result));
  return result;
}

std::int64_t Counted(const char *name, Handle s,
                     const std::function<std::int64_t(const Text &)> &count) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const std::int64_t n = count(TextOf(state, s, name));
  state.calls.push_back(std::string(name) + "(" + Describe(state, s) + ") -> " + std::to_string(n));
  return n;
}

Handle Replaced(const char *name, Handle source, Handle from, Handle to, bool all) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Text t = TextOf(state, source, name);
  const std::string find = TextOf(state, from, name).bytes;
  const std::string with = TextOf(state, to, name).bytes;
  Handle result = NewResult(state, text::Replace(t.bytes, find, with, all, t.utf8), t.encoding);
  state.calls.push_back(std::string(name) + "(" + Args(state, {source, from, to}) + ") -> " +
                        Describe(state, result));
  return result;
}

}  // namespace

std::int64_t Len(Handle s) {
  return Counted("Len", s, [](const Text &t) { return text::Len(t.bytes, t.utf8); });
}

std::int64_t LenB(Handle s) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  std::int64_t length = 0;
  if (s != nullptr) {
    if (const HandleInfo *info = LiveString(state, s, "LenB")) {
      length = static_cast<std::int64_t>(info->string.bytes.size());
    }
  }
  state.calls.push_back("LenB(" + Describe(state, s) + ") -> " + std::to_string(length));
  return length;
}

Handle Left(Handle s, std::int64_t count) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Text t = TextOf(state, s, "Left");
  Handle result = NewResult(state, text::Left(t.bytes, count, t.utf8), t.encoding);
  state.calls.push_back("Left(" + WithNumbers(Describe(state, s), count) + ") -> " +
                        Describe(state, result));
  return result;
}

Handle Right(Handle s, std::int64_t count) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Text t = TextOf(state, s, "Right");
  Handle result = NewResult(state, text::Right(t.bytes, count, t.utf8), t.encoding);
  state.calls.push_back("Right(" + WithNumbers(Describe(state, s), count) + ") -> " +
                        Describe(state, result));
  return result;
}

Handle Mid(Handle s, std::int64_t start) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Text t = TextOf(state, s, "Mid");
  Handle result = NewResult(state, text::Mid(t.bytes, start, std::nullopt, t.utf8), t.encoding);
  state.calls.push_back("Mid(" + WithNumbers(Describe(state, s), start) + ") -> " +
                        Describe(state, result));
  return result;
}

Handle MidLength(Handle s, std::int64_t start, std::int64_t length) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Text t = TextOf(state, s, "Mid");
  Handle result = NewResult(state, text::Mid(t.bytes, start, length, t.utf8), t.encoding);
  state.calls.push_back("Mid(" + WithNumbers(Describe(state, s), start, length) + ") -> " +
                        Describe(state, result));
  return result;
}

std::int64_t InStrFrom(std::int64_t start, Handle source, Handle find) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Text t = TextOf(state, source, "InStr");
  const std::int64_t at = text::InStr(start, t.bytes, TextOf(state, find, "InStr").bytes, t.utf8);
  state.calls.push_back("InStr(" + std::to_string(start) + ", " + Args(state, {source, find}) +
                        ") -> " + std::to_string(at));
  return at;
}

std::int64_t InStr(Handle source, Handle find) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Text t = TextOf(state, source, "InStr");
  const std::int64_t at = text::InStr(1, t.bytes, TextOf(state, find, "InStr").bytes, t.utf8);
  state.calls.push_back("InStr(" + Args(state, {source, find}) + ") -> " + std::to_string(at));
  return at;
}

Handle Replace(Handle source, Handle from, Handle to) {
  return Replaced("Replace", source, from, to, false);
}

Handle ReplaceAll(Handle source, Handle from, Handle to) {
  return Replaced("ReplaceAll", source, from, to, true);
}

Handle Uppercase(Handle s) {
  return Mapped("Uppercase", s, [](const Text &t) { return text::Uppercase(t.bytes, t.utf8); });
}

Handle Lowercase(Handle s) {
  return Mapped("Lowercase", s, [](const Text &t) { return text::Lowercase(t.bytes, t.utf8); });
}

Handle Trim(Handle s) {
  return Mapped("Trim", s, [](const Text &t) { return text::Trim(t.bytes, t.utf8); });
}

std::int64_t CountFields(Handle source, Handle delimiter) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Text t = TextOf(state, source, "CountFields");
  const std::int64_t n =
      text::CountFields(t.bytes, TextOf(state, delimiter, "CountFields").bytes, t.utf8);
  state.calls.push_back("CountFields(" + Args(state, {source, delimiter}) + ") -> " +
                        std::to_string(n));
  return n;
}

Handle NthField(Handle source, Handle delimiter, std::int64_t n) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Text t = TextOf(state, source, "NthField");
  const std::string field =
      text::NthField(t.bytes, TextOf(state, delimiter, "NthField").bytes, n, t.utf8);
  Handle result = NewResult(state, field, t.encoding);
  state.calls.push_back("NthField(" + WithNumbers(Args(state, {source, delimiter}), n) + ") -> " +
                        Describe(state, result));
  return result;
}

Handle StrOfDouble(double value) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Handle result = NewResult(state, text::Str(value), encoding::kUTF8);
  state.calls.push_back("Str(" + Number(value) + ") -> " + Describe(state, result));
  return result;
}

Handle StrOfInteger(std::int64_t value) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Handle result = NewResult(state, std::to_string(value), encoding::kUTF8);
  state.calls.push_back("Str(" + std::to_string(value) + ") -> " + Describe(state, result));
  return result;
}

double Val(Handle s) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const double value = text::Val(TextOf(state, s, "Val").bytes);
  state.calls.push_back("Val(" + Describe(state, s) + ") -> " + Number(value));
  return value;
}

Handle Format(double value, Handle pattern) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Text p = TextOf(state, pattern, "Format");
  Handle result = NewResult(state, text::Format(value, p.bytes), encoding::kUTF8);
  state.calls.push_back("Format(" + Number(value) + ", " + Describe(state, pattern) + ") -> " +
                        Describe(state, result));
  return result;
}

Handle Chr(std::int64_t code) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Handle result = NewResult(state, text::Chr(code), encoding::kUTF8);
  state.calls.push_back("Chr(" + std::to_string(code) + ") -> " + Describe(state, result));
  return result;
}

std::int64_t Asc(Handle s) {
  return Counted("Asc", s, [](const Text &t) { return text::Asc(t.bytes, t.utf8); });
}

}  // namespace zrk::host::internal::framework_function
