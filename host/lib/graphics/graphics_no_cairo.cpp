// Where the host has no cairo (the Windows builds): drawing is recorded
// and never rendered, and text has fixed metrics, the same on every
// machine: each character 0.6 of the size wide, a line 1.2 high.
#include "host/lib/graphics/graphics_record.h"

namespace zrk::host {

namespace internal {

TextMetrics MeasureText(const GraphicsStyle &style, std::string_view text) {
  const double size = style.textSize > 0 ? style.textSize : kDefaultTextSize;
  double characters = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // UTF-8 lead bytes
  }
  return {.width = characters * size * 0.6, .ascent = size * 0.8, .height = size * 1.2};
}

}  // namespace internal

Result<void> RenderGraphicsPng(void * /*graphics*/, const std::string & /*path*/) {
  return Failure("this build of the host records drawing and does not render it");
}

}  // namespace zrk::host
