// The host's record of each Graphics: made with the object, looked up by
// its handle, and a transcript note for every drawing call.
#include "host/lib/graphics/graphics_record.h"

#include <cstdio>
#include <unordered_map>

#include "host/lib/declarations/declaration.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/instances/instance_memory.h"
#include "host/lib/text/quoted_text.h"

namespace zrk::host {

namespace internal {

namespace {

// Keyed by the object's address, which no other handle gets until Reset;
// a Graphics made after a Reset replaces what an old one left there.
std::unordered_map<const void *, GraphicsRecord> &Records() {
  static std::unordered_map<const void *, GraphicsRecord> records;
  return records;
}

template <typename T>
const T *Held(const HandleInfo &info, const char *key) {
  const auto found = info.properties.find(key);
  return found != info.properties.end() ? std::get_if<T>(&found->second) : nullptr;
}

std::string Hex(std::uint32_t color) {
  char text[16];
  (void)std::snprintf(text, sizeof text, "&h%08X", static_cast<unsigned>(color));
  return text;
}

bool Outlines(std::string_view method) {
  return method.starts_with("Draw") && method != "DrawString" && method != "DrawText" &&
         method != "DrawPicture";
}

bool Writes(std::string_view method) { return method == "DrawString" || method == "DrawText"; }

std::string Note(const GraphicsCall &call) {
  std::string text = "graphics: " + call.method + "(";
  std::string separator;
  if (Writes(call.method)) {
    text += QuotedText(call.text);
    separator = ", ";
  }
  for (double n : call.numbers) {
    text += separator + Number(n);
    separator = ", ";
  }
  text += ")";
  if (call.method == "DrawPicture") return text;
  text += " with " + Hex(call.style.color);
  if (Outlines(call.method)) {
    text += ", pen " + Number(call.style.penWidth) + "x" + Number(call.style.penHeight);
  }
  if (Writes(call.method)) {
    const double size = call.style.textSize > 0 ? call.style.textSize : kDefaultTextSize;
    text += ", " + ControlsEscaped(call.style.font) + " " + Number(size);
    if (call.style.bold) text += " bold";
    if (call.style.italic) text += " italic";
    if (call.style.underline) text += " underline";
  }
  return text;
}

}  // namespace

GraphicsRecord *LiveGraphics(State &state, const void *graphics, const char *entry) {
  const HandleInfo *info = LiveObject(state, graphics, entry);
  if (info == nullptr) return nullptr;
  if (!SameName(info->className, "Graphics")) {
    state.faults.push_back(std::string(entry) + " was given " + Describe(state, graphics) +
                           ", which is no Graphics");
    return nullptr;
  }
  GraphicsRecord &record = Records()[graphics];
  if (record.made != state.started) record = GraphicsRecord{.made = state.started};
  return &record;
}

GraphicsStyle StyleOf(const HandleInfo &graphics) {
  GraphicsStyle style;
  if (const auto *color = Held<std::int64_t>(graphics, "DrawingColor")) {
    style.color = static_cast<std::uint32_t>(*color);
  }
  // The newer framework's PenSize, a Double, over the older pair.
  if (const auto *size = Held<double>(graphics, "PenSize")) {
    style.penWidth = style.penHeight = *size;
  } else {
    if (const auto *w = Held<std::int64_t>(graphics, "PenWidth")) style.penWidth = double(*w);
    if (const auto *h = Held<std::int64_t>(graphics, "PenHeight")) style.penHeight = double(*h);
  }
  if (const auto *font = Held<StringValue>(graphics, "FontName")) style.font = font->bytes;
  if (const auto *size = Held<double>(graphics, "FontSize")) style.textSize = *size;
  if (const auto *bold = Held<bool>(graphics, "Bold")) style.bold = *bold;
  if (const auto *italic = Held<bool>(graphics, "Italic")) style.italic = *italic;
  if (const auto *underline = Held<bool>(graphics, "Underline")) style.underline = *underline;
  return style;
}

void RecordGraphicsCall(State &state, GraphicsRecord &record, GraphicsCall call,
                        std::size_t placed) {
  for (std::size_t i = 0; i + 1 < call.numbers.size() && i < 2 * placed; i += 2) {
    call.numbers[i] += record.originX;
    call.numbers[i + 1] += record.originY;
  }
  state.notes.push_back({.mark = '|', .text = Note(call)});
  record.calls.push_back(std::move(call));
}

std::vector<std::string> WrapLines(const GraphicsStyle &style, std::string_view text, double wrap) {
  std::vector<std::string> lines;
  std::string line;
  std::string word;
  const auto endWord = [&] {
    const std::string joined = line.empty() ? word : line + " " + word;
    if (wrap > 0 && !line.empty() && MeasureText(style, joined).width > wrap) {
      lines.push_back(line);
      line = word;
    } else {
      line = joined;
    }
    word.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      endWord();
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == ' ' && wrap > 0) {
      endWord();
    } else {
      word += c;
    }
  }
  endWord();
  lines.push_back(line);
  return lines;
}

std::string_view GraphicsPropertyKey(std::string_view name) {
  struct Alias {
    const char *name;
    const char *key;
  };
  // clang-format off
  constexpr Alias kAliases[] = {
      {.name = "ForeColor", .key = "DrawingColor"},
      {.name = "TextFont",  .key = "FontName"},
      {.name = "TextSize",  .key = "FontSize"},
  };
  // clang-format on
  for (const Alias &a : kAliases) {
    if (SameName(a.name, name)) return a.key;
  }
  return name;
}

}  // namespace internal

using internal::State;
using internal::TheState;

void *NewGraphics(int width, int height) {
  void *graphics = NewInstance(FindInstanceClass("Graphics"));
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  if (HandleInfo *info = internal::Lookup(state, graphics)) {
    info->properties["Width"] = std::int64_t{width};
    info->properties["Height"] = std::int64_t{height};
  }
  internal::Records()[graphics] =
      internal::GraphicsRecord{.made = state.started, .width = width, .height = height};
  return graphics;
}

void EndGraphics(void *graphics) { UnlockObject(graphics, "EndGraphics"); }

std::vector<GraphicsCall> GraphicsCalls(void *graphics) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const auto found = internal::Records().find(graphics);
  if (found == internal::Records().end() || found->second.made != state.started) return {};
  return found->second.calls;
}

}  // namespace zrk::host
