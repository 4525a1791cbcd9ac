// Inside the emulator: what the host keeps of each Graphics it made (its
// size, origin and the calls drawn on it) and how a call is recorded.
// With the state's lock held unless a function says otherwise.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/emulator_state.h"
#include "host/lib/graphics/graphics_surface.h"

namespace zrk::host::internal {

struct GraphicsRecord {
  // The Reset it was made after: an address may come again after another.
  std::chrono::steady_clock::time_point made;
  int width = 0;
  int height = 0;
  std::int32_t originX = 0;
  std::int32_t originY = 0;
  std::vector<GraphicsCall> calls;
};

// The record of a live Graphics (a new one, of no size, for a Graphics
// NewGraphics did not make); null for any other handle, after recording
// the misuse as a fault of `entry`.
GraphicsRecord *LiveGraphics(State &state, const void *graphics, const char *entry);
// The drawing state its properties hold now.
GraphicsStyle StyleOf(const HandleInfo &graphics);
// Records a call: the origin added to the first `placed` pairs of
// numbers, then a "graphics:" note in the transcript.
void RecordGraphicsCall(State &state, GraphicsRecord &record, GraphicsCall call,
                        std::size_t placed);

// The key a Graphics property is kept under: the two generations of the
// framework name one setting twice (ForeColor and DrawingColor).
std::string_view GraphicsPropertyKey(std::string_view name);

// Text as the host measures it with that style: cairo's toy font API on
// a DejaVu face where cairo renders, fixed metrics elsewhere.  No lock
// needed.
struct TextMetrics {
  double width = 0;
  double ascent = 0;
  double height = 0;  // a line's height: ascent, descent and leading
};
TextMetrics MeasureText(const GraphicsStyle &style, std::string_view text);
// The lines text falls into: at each line break, and where a word would
// pass `wrap` when that is above 0.  At least one line.
std::vector<std::string> WrapLines(const GraphicsStyle &style, std::string_view text, double wrap);
// The size text gets when its style says 0.
inline constexpr double kDefaultTextSize = 12;

}  // namespace zrk::host::internal
