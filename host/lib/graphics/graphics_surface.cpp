#include "host/lib/graphics/graphics_surface.h"

#include "host/lib/emulator.h"

namespace zrk::host {

void *NewGraphics(int /*width*/, int /*height*/) { return NewObject("Graphics"); }

void EndGraphics(void *graphics) { ReleaseHandle(graphics); }

Result<void> RenderGraphicsPng(void * /*graphics*/, const std::string &path) {
  return Failure("cannot write " + path + ": this build renders no pictures");
}

}  // namespace zrk::host
