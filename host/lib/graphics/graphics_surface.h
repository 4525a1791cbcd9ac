// The Graphics object a control's redraw receives, and its picture.
#pragma once

#include <string>

#include "host/lib/result.h"

namespace zrk::host {

void *NewGraphics(int width, int height);  // a live host object of class Graphics
void EndGraphics(void *graphics);          // gives the script's reference back
// Writes what was drawn as a PNG file (Linux); elsewhere a failure.
Result<void> RenderGraphicsPng(void *graphics, const std::string &path);

}  // namespace zrk::host
