// The glue's own graphics entries: a line, a string, the text metrics,
// the origin and the text style, on a Graphics the host made.  Each call
// is logged; drawing ones are recorded as the methods' are.
#include <cmath>

#include "host/lib/entries/entry_functions.h"
#include "host/lib/entries/entry_support.h"
#include "host/lib/graphics/graphics_methods.h"
#include "host/lib/graphics/graphics_record.h"

namespace zrk::host::entry_shape {
// As the glue lays it out: a version, then the style; the colour is
// 0x00RRGGBB.  The font name is a string handle, nil for the default.
struct FontStyle {
  std::uint32_t version;
  void *fontName;
  std::uint32_t fontSize;
  std::uint32_t color;
  Boolean bold;
  Boolean italic;
  Boolean underline;
  unsigned char fontUnit;
};
static_assert(sizeof(FontStyle) == 32);
}  // namespace zrk::host::entry_shape

namespace zrk::host::internal {

namespace {

std::int64_t Up(double value) { return static_cast<std::int64_t>(std::ceil(value)); }

void Log(State &state, const std::string &call, void *graphics) {
  state.calls.push_back(call + "(" + Describe(state, graphics) + ")");
}

}  // namespace

void RuntimeGraphicsDrawLine(Handle graphics, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                             std::int64_t y2) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Log(state, "RuntimeGraphicsDrawLine", graphics);
  DrawOn(state, graphics, "RuntimeGraphicsDrawLine", "DrawLine",
         {double(x1), double(y1), double(x2), double(y2)}, 2);
}

void RuntimeGraphicsDrawString(Handle graphics, Handle text, std::int64_t x, std::int64_t y,
                               std::int64_t wrap) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Log(state, "RuntimeGraphicsDrawString", graphics);
  std::string bytes = TextOf(state, text, "RuntimeGraphicsDrawString");
  std::vector<double> numbers{double(x), double(y)};
  if (wrap > 0) numbers.push_back(double(wrap));
  DrawOn(state, graphics, "RuntimeGraphicsDrawString", "DrawString", std::move(numbers), 1,
         std::move(bytes));
}

std::int64_t RuntimeGraphicsStringWidth(Handle graphics, Handle text) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Log(state, "RuntimeGraphicsStringWidth", graphics);
  const std::string bytes = TextOf(state, text, "RuntimeGraphicsStringWidth");
  if (LiveGraphics(state, graphics, "RuntimeGraphicsStringWidth") == nullptr) return 0;
  return Up(MeasureText(StyleOf(*Lookup(state, graphics)), bytes).width);
}

std::int64_t RuntimeGraphicsStringHeight(Handle graphics, Handle text, std::int64_t wrap) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Log(state, "RuntimeGraphicsStringHeight", graphics);
  const std::string bytes = TextOf(state, text, "RuntimeGraphicsStringHeight");
  return Up(WrappedHeight(state, graphics, bytes, double(wrap), "RuntimeGraphicsStringHeight"));
}

std::int64_t RuntimeGraphicsTextAscent(Handle graphics) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Log(state, "RuntimeGraphicsTextAscent", graphics);
  if (LiveGraphics(state, graphics, "RuntimeGraphicsTextAscent") == nullptr) return 0;
  return Up(MeasureText(StyleOf(*Lookup(state, graphics)), "").ascent);
}

std::int64_t RuntimeGraphicsTextHeight(Handle graphics) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Log(state, "RuntimeGraphicsTextHeight", graphics);
  if (LiveGraphics(state, graphics, "RuntimeGraphicsTextHeight") == nullptr) return 0;
  return Up(MeasureText(StyleOf(*Lookup(state, graphics)), "").height);
}

void REALGetGraphicsOrigin(Handle graphics, std::int32_t *x, std::int32_t *y) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Log(state, "REALGetGraphicsOrigin", graphics);
  const GraphicsRecord *record = LiveGraphics(state, graphics, "REALGetGraphicsOrigin");
  if (x != nullptr) *x = record != nullptr ? record->originX : 0;
  if (y != nullptr) *y = record != nullptr ? record->originY : 0;
}

void REALSetGraphicsOrigin(Handle graphics, std::int32_t x, std::int32_t y) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Log(state, "REALSetGraphicsOrigin", graphics);
  if (GraphicsRecord *record = LiveGraphics(state, graphics, "REALSetGraphicsOrigin")) {
    record->originX = x;
    record->originY = y;
  }
}

// What the style gives replaces the graphics' font, size, colour and
// style; a nil font name leaves the font as it was.
void REALSetGraphicsStyle(Handle graphics, FontStyle *style) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Log(state, "REALSetGraphicsStyle", graphics);
  if (LiveGraphics(state, graphics, "REALSetGraphicsStyle") == nullptr) return;
  if (style == nullptr) {
    state.faults.push_back("REALSetGraphicsStyle was given no style");
    return;
  }
  HandleInfo &info = *Lookup(state, graphics);
  if (style->fontName != nullptr) {
    if (const HandleInfo *name = LiveString(state, style->fontName, "REALSetGraphicsStyle")) {
      info.properties["FontName"] = name->string;
    }
  }
  info.properties["FontSize"] = double(style->fontSize);
  info.properties["DrawingColor"] = std::int64_t{style->color & 0xFFFFFFu};
  info.properties["Bold"] = style->bold != 0;
  info.properties["Italic"] = style->italic != 0;
  info.properties["Underline"] = style->underline != 0;
}

// The font name is a new string, the plug-in's to unlock.
void REALGetGraphicsFontStyle(Handle graphics, FontStyle *style) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  Log(state, "REALGetGraphicsFontStyle", graphics);
  if (style == nullptr) {
    state.faults.push_back("REALGetGraphicsFontStyle was given no style");
    return;
  }
  if (LiveGraphics(state, graphics, "REALGetGraphicsFontStyle") == nullptr) {
    *style = FontStyle{};
    return;
  }
  const GraphicsStyle now = StyleOf(*Lookup(state, graphics));
  HandleInfo name;
  name.kind = HandleKind::String;
  name.string = StringValue{.bytes = now.font, .encoding = encoding::kUTF8};
  *style = FontStyle{
      .version = 2,
      .fontName = AddHandle(state, std::move(name)),
      .fontSize = static_cast<std::uint32_t>(now.textSize > 0 ? now.textSize : kDefaultTextSize),
      .color = now.color & 0xFFFFFFu,
      .bold = now.bold,
      .italic = now.italic,
      .underline = now.underline,
      .fontUnit = 0,
  };
}

}  // namespace zrk::host::internal
