// The catalogue's definition records, in static storage for the host.
// Hand-over adapts them in place (flags, data size, version stamp).
#pragma once

#include "core/records.h"

namespace zrk {

extern ClassDefinition NSControlZRKClass;
extern ClassDefinition NSPathControlZRKClass;
extern ClassDefinition NSPathComponentCellZRKClass;
extern ClassDefinition NSSegmentedControlZRKClass;

// Class extensions of the host's own control classes.
extern ClassDefinition SegmentedControlExtension;
extern ClassDefinition ControlExtension;
extern ClassDefinition DesktopControlExtension;
extern ClassDefinition DesktopSegmentedButtonExtension;

}  // namespace zrk
