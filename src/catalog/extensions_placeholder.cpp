// Placeholder extension records until the control extensions land.
#include "catalog/catalog.h"

namespace zrk {

ClassDefinition SegmentedControlExtension = {.version = 15, .name = "SegmentedControl"};
ClassDefinition ControlExtension = {.version = 15, .name = "Control"};
ClassDefinition DesktopControlExtension = {.version = 15, .name = "DesktopControl"};
ClassDefinition DesktopSegmentedButtonExtension = {.version = 15, .name = "DesktopSegmentedButton"};

}  // namespace zrk
