// The Graphics methods a plug-in loads by prototype (REALLoadObjectMethod),
// in both generations of the framework, and the drawing every one of them
// and the glue's own graphics entries share.  With the state's lock held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/lib/declarations/declaration.h"
#include "host/lib/emulator_state.h"

namespace zrk::host::internal {

struct GraphicsMethod {
  Declaration declaration;
  void *address;
};
// The table's prototypes, read once.
const std::vector<GraphicsMethod> &GraphicsMethods();

// The text of a string handle ("" for nil), after checking it as `entry`.
std::string TextOf(State &state, const void *string, const char *entry);
// Records a call of `method` on `graphics` (checked as `entry`) with the
// style its properties hold now.
void DrawOn(State &state, void *graphics, const char *entry, const char *method,
            std::vector<double> numbers, std::size_t placed, std::string text = {});
// StringHeight: the lines the text wraps into at `wrap` (none: 0 or
// less), times a line's height.
double WrappedHeight(State &state, void *graphics, const std::string &text, double wrap,
                     const char *entry);

}  // namespace zrk::host::internal
