// The Graphics object a control draws on: a live host object of class
// Graphics whose drawing calls the host records in order, each with the
// state it used (colour, pen, font, origin), shows in the transcript and
// can replay into a PNG of the graphics' size.
//
//   void *g = NewGraphics(100, 40);          // one reference: the script's
//   redraw(control, g);                      // the plug-in draws
//   (void)RenderGraphicsPng(g, "c.png");     // Linux builds render
//   EndGraphics(g);                          // the script's reference goes
//
// Every function takes the emulator's lock itself: call them without it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/lib/result.h"

namespace zrk::host {

void *NewGraphics(int width, int height);
void EndGraphics(void *graphics);
// The recorded calls drawn with cairo into an image of the graphics' size.
// A build without cairo (the Windows ones) fails and says so.
Result<void> RenderGraphicsPng(void *graphics, const std::string &path);

// The state a drawing call used.
struct GraphicsStyle {
  std::uint32_t color = 0;  // &hAARRGGBB, alpha 0 opaque
  double penWidth = 1;
  double penHeight = 1;
  std::string font = "System";
  double textSize = 0;  // 0: the host's default size
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// One drawing call, as recorded.  The numbers are the call's own
// (x, y, width, height, arcs...), in the graphics' coordinates once the
// origin is added.
struct GraphicsCall {
  std::string method;  // as the table spells it: "FillRect", "DrawText"...
  std::vector<double> numbers;
  std::string text;  // DrawString's text; empty otherwise
  GraphicsStyle style;
};

// The calls made on that graphics so far, in order; none for anything else.
std::vector<GraphicsCall> GraphicsCalls(void *graphics);

}  // namespace zrk::host
