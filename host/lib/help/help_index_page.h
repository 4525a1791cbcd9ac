// The index page: the title and overview, then a table per kind of
// record the plug-in declares (classes, extensions of the host's
// controls, modules, interfaces), the global methods, Compatibility and
// the notes.
#pragma once

#include <string>

#include "host/lib/help/help_descriptions.h"
#include "host/lib/help/help_model.h"

namespace zrk::host {

std::string RenderIndexPage(const HelpModel &model, const HelpDescriptions &descriptions);

}  // namespace zrk::host
