// Graphics methods by prototype.  Each row is the method as a Xojo user
// declares it, then the function the plug-in calls: the graphics first,
// then the declared parameters.  Integer is 64 bits; the newer names
// take Doubles.
#include "host/lib/graphics/graphics_methods.h"

#include <cmath>
#include <cstddef>

#include "host/lib/entries/entry_support.h"
#include "host/lib/graphics/graphics_record.h"

namespace zrk::host::internal {

namespace {

using Handle = void *;
using std::int64_t;

// A method's name as a template argument: Shape<"FillRect", 1, ...>.
template <std::size_t N>
struct Name {
  char text[N];
  constexpr Name(const char (&name)[N]) {  // NOLINT: implicit, as a row reads
    for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
  }
};

// x, y, width, height (or x1, y1, x2, y2: `placed` 2) and any arcs.
template <Name kName, std::size_t kPlaced, typename... Numbers>
void Shape(Handle graphics, Numbers... numbers) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  DrawOn(state, graphics, kName.text, kName.text, {static_cast<double>(numbers)...}, kPlaced);
}

template <Name kName, typename... Numbers>
void Text(Handle graphics, Handle text, Numbers... numbers) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  std::string bytes = TextOf(state, text, kName.text);
  DrawOn(state, graphics, kName.text, kName.text, {static_cast<double>(numbers)...}, 1,
         std::move(bytes));
}

// Recorded, never drawn: the host keeps no pictures.
template <typename Number>
void DrawPicture(Handle graphics, Handle /*picture*/, Number x, Number y) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  DrawOn(state, graphics, "DrawPicture", "DrawPicture", {double(x), double(y)}, 1);
}

TextMetrics Measured(Handle graphics, Handle text, const char *entry) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const std::string bytes = text != nullptr ? TextOf(state, text, entry) : std::string();
  if (LiveGraphics(state, graphics, entry) == nullptr) return {};
  return MeasureText(StyleOf(*Lookup(state, graphics)), bytes);
}

template <typename Result>
Result Width(Handle graphics, Handle text) {
  return static_cast<Result>(std::ceil(Measured(graphics, text, "StringWidth").width));
}
template <typename Result>
Result Height(Handle graphics, Handle text, Result wrap) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const std::string bytes = TextOf(state, text, "StringHeight");
  return static_cast<Result>(
      std::ceil(WrappedHeight(state, graphics, bytes, double(wrap), "StringHeight")));
}
int64_t Ascent(Handle graphics) {
  return static_cast<int64_t>(std::ceil(Measured(graphics, nullptr, "TextAscent").ascent));
}
int64_t LineHeight(Handle graphics) {
  return static_cast<int64_t>(std::ceil(Measured(graphics, nullptr, "TextHeight").height));
}

template <typename Function>
void *Address(Function *function) {
  return reinterpret_cast<void *>(function);
}

using I = int64_t;
using D = double;

struct Row {
  const char *prototype;
  void *address;
};

}  // namespace

const std::vector<GraphicsMethod> &GraphicsMethods() {
  // clang-format off
  static const Row rows[] = {
      // the older framework: Integer coordinates
      {.prototype = "FillRect(x As Integer, y As Integer, width As Integer, height As Integer)",                                              .address = Address(Shape<"FillRect", 1, I, I, I, I>)},
      {.prototype = "DrawRect(x As Integer, y As Integer, width As Integer, height As Integer)",                                              .address = Address(Shape<"DrawRect", 1, I, I, I, I>)},
      {.prototype = "ClearRect(x As Integer, y As Integer, width As Integer, height As Integer)",                                             .address = Address(Shape<"ClearRect", 1, I, I, I, I>)},
      {.prototype = "FillOval(x As Integer, y As Integer, width As Integer, height As Integer)",                                              .address = Address(Shape<"FillOval", 1, I, I, I, I>)},
      {.prototype = "DrawOval(x As Integer, y As Integer, width As Integer, height As Integer)",                                              .address = Address(Shape<"DrawOval", 1, I, I, I, I>)},
      {.prototype = "FillRoundRect(x As Integer, y As Integer, width As Integer, height As Integer, arcWidth As Integer, arcHeight As Integer)", .address = Address(Shape<"FillRoundRect", 1, I, I, I, I, I, I>)},
      {.prototype = "DrawRoundRect(x As Integer, y As Integer, width As Integer, height As Integer, arcWidth As Integer, arcHeight As Integer)", .address = Address(Shape<"DrawRoundRect", 1, I, I, I, I, I, I>)},
      {.prototype = "DrawLine(x1 As Integer, y1 As Integer, x2 As Integer, y2 As Integer)",                                                   .address = Address(Shape<"DrawLine", 2, I, I, I, I>)},
      {.prototype = "DrawString(text As String, x As Integer, y As Integer)",                                                                .address = Address(Text<"DrawString", I, I>)},
      {.prototype = "DrawString(text As String, x As Integer, y As Integer, wrapWidth As Integer)",                                          .address = Address(Text<"DrawString", I, I, I>)},
      {.prototype = "DrawPicture(image As Picture, x As Integer, y As Integer)",                                                             .address = Address(DrawPicture<I>)},
      {.prototype = "StringWidth(text As String) As Integer",                                                                                .address = Address(Width<I>)},
      {.prototype = "StringHeight(text As String, wrapWidth As Integer) As Integer",                                                         .address = Address(Height<I>)},
      {.prototype = "TextAscent() As Integer",                                                                                               .address = Address(Ascent)},
      {.prototype = "TextHeight() As Integer",                                                                                               .address = Address(LineHeight)},
      // the newer framework: Double coordinates
      {.prototype = "FillRectangle(x As Double, y As Double, width As Double, height As Double)",                                            .address = Address(Shape<"FillRectangle", 1, D, D, D, D>)},
      {.prototype = "DrawRectangle(x As Double, y As Double, width As Double, height As Double)",                                            .address = Address(Shape<"DrawRectangle", 1, D, D, D, D>)},
      {.prototype = "ClearRectangle(x As Double, y As Double, width As Double, height As Double)",                                           .address = Address(Shape<"ClearRectangle", 1, D, D, D, D>)},
      {.prototype = "FillOval(x As Double, y As Double, width As Double, height As Double)",                                                 .address = Address(Shape<"FillOval", 1, D, D, D, D>)},
      {.prototype = "DrawOval(x As Double, y As Double, width As Double, height As Double)",                                                 .address = Address(Shape<"DrawOval", 1, D, D, D, D>)},
      {.prototype = "FillRoundRectangle(x As Double, y As Double, width As Double, height As Double, arcWidth As Double, arcHeight As Double)", .address = Address(Shape<"FillRoundRectangle", 1, D, D, D, D, D, D>)},
      {.prototype = "DrawRoundRectangle(x As Double, y As Double, width As Double, height As Double, arcWidth As Double, arcHeight As Double)", .address = Address(Shape<"DrawRoundRectangle", 1, D, D, D, D, D, D>)},
      {.prototype = "DrawLine(x1 As Double, y1 As Double, x2 As Double, y2 As Double)",                                                      .address = Address(Shape<"DrawLine", 2, D, D, D, D>)},
      {.prototype = "DrawText(text As String, x As Double, y As Double)",                                                                    .address = Address(Text<"DrawText", D, D>)},
      {.prototype = "DrawText(text As String, x As Double, y As Double, wrapWidth As Double)",                                               .address = Address(Text<"DrawText", D, D, D>)},
      {.prototype = "DrawPicture(image As Picture, x As Double, y As Double)",                                                               .address = Address(DrawPicture<D>)},
      {.prototype = "TextWidth(text As String) As Double",                                                                                   .address = Address(Width<D>)},
      {.prototype = "TextHeight(text As String, wrapWidth As Double) As Double",                                                             .address = Address(Height<D>)},
  };
  // clang-format on
  static const std::vector<GraphicsMethod> methods = [] {
    std::vector<GraphicsMethod> out;
    for (const Row &r : rows) out.push_back({*ParseDeclaration(r.prototype), r.address});
    return out;
  }();
  return methods;
}

std::string TextOf(State &state, const void *string, const char *entry) {
  if (string == nullptr) return {};
  const HandleInfo *info = LiveString(state, string, entry);
  return info != nullptr ? info->string.bytes : std::string();
}

void DrawOn(State &state, void *graphics, const char *entry, const char *method,
            std::vector<double> numbers, std::size_t placed, std::string text) {
  GraphicsRecord *record = LiveGraphics(state, graphics, entry);
  if (record == nullptr) return;
  GraphicsCall call{.method = method,
                    .numbers = std::move(numbers),
                    .text = std::move(text),
                    .style = StyleOf(*Lookup(state, graphics))};
  RecordGraphicsCall(state, *record, std::move(call), placed);
}

double WrappedHeight(State &state, void *graphics, const std::string &text, double wrap,
                     const char *entry) {
  if (LiveGraphics(state, graphics, entry) == nullptr) return 0;
  const GraphicsStyle style = StyleOf(*Lookup(state, graphics));
  return static_cast<double>(WrapLines(style, text, wrap).size()) * MeasureText(style, "").height;
}

}  // namespace zrk::host::internal
