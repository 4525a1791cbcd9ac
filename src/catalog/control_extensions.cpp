// Class extensions of the host's own controls, as Xojo code sees them:
//
//   Dim wrapper As NSControlZRK = Window1.PushButton1.NSControlZRK
//   Dim segments As NSSegmentedControlZRK = SegmentedControl1.NSSegmentedControlZRK
//
//   Control, DesktopControl:                  NSControlZRK as NSControlZRK
//   SegmentedControl, DesktopSegmentedButton: NSSegmentedControlZRK as NSSegmentedControlZRK
//
// Both conversions yield Nil here: there is no native control to wrap.
// Each pair of extensions shares one method record, so that what
// hand-over changes in it reaches both.
#include "catalog/control_extensions.h"

#include <iterator>

#include "catalog/catalog.h"
#include "catalog/catalog_flags.h"
#include "catalog/member_behaviours.h"
#include "runtime/trace.h"

namespace zrk {

namespace {

HostObject ConvertToNil(const char *conversion) {
  if (DebugOn()) DebugTrace(conversion);
  if (DebugOn()) DebugTracePointer("result", nullptr);
  return nullptr;
}

}  // namespace

HostObject getNSControlZRK(HostObject) { return ConvertToNil("getNSControlZRK"); }
HostObject getNSSegmentedControlZRK(HostObject) { return ConvertToNil("getNSSegmentedControlZRK"); }

namespace {

// clang-format off
MethodDefinition ControlConversion[] = {
    {.function    = ZRK_FN(&getNSControlZRK),
     .declaration = "NSControlZRK as NSControlZRK",
     .flags       = kCatalogMethodFlags},
};

MethodDefinition SegmentedConversion[] = {
    {.function    = ZRK_FN(&getNSSegmentedControlZRK),
     .declaration = "NSSegmentedControlZRK as NSSegmentedControlZRK",
     .flags       = kCatalogMethodFlags},
};
// clang-format on

}  // namespace

// clang-format off
ClassDefinition SegmentedControlExtension = {
    .version     = kCurrentREALControlVersion,
    .name        = "SegmentedControl",
    .methods     = SegmentedConversion,
    .methodCount = std::size(SegmentedConversion),
    .flags       = kCatalogClassFlags,
};

ClassDefinition ControlExtension = {
    .version     = kCurrentREALControlVersion,
    .name        = "Control",
    .methods     = ControlConversion,
    .methodCount = std::size(ControlConversion),
    .flags       = kCatalogClassFlags,
};

ClassDefinition DesktopControlExtension = {
    .version     = kCurrentREALControlVersion,
    .name        = "DesktopControl",
    .methods     = ControlConversion,
    .methodCount = std::size(ControlConversion),
    .flags       = kCatalogClassFlags,
};

ClassDefinition DesktopSegmentedButtonExtension = {
    .version     = kCurrentREALControlVersion,
    .name        = "DesktopSegmentedButton",
    .methods     = SegmentedConversion,
    .methodCount = std::size(SegmentedConversion),
    .flags       = kCatalogClassFlags,
};
// clang-format on

}  // namespace zrk
