// The help pages the IDE shows for the plug-in: index.html and one page
// per class, extension, module and interface beside it, and one for the
// global methods, no sub-folders.  Each page is
// one self-contained HTML document (its style inline; no script, font or
// image), readable without the style, and made only from the model and
// the descriptions: the same input gives the same bytes.
#pragma once

#include <string>
#include <vector>

#include "host/lib/help/help_descriptions.h"
#include "host/lib/help/help_model.h"
#include "host/lib/help/help_page_names.h"

namespace zrk::host {

struct HelpPage {
  std::string fileName;
  std::string html;
};

// index.html first, then the classes, the extensions, the modules and the
// interfaces in the model's order, then the global methods' page, each
// named as HelpPageNames names it.
std::vector<HelpPage> RenderHelpPages(const HelpModel &model, const HelpDescriptions &descriptions);

}  // namespace zrk::host
