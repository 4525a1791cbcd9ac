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
#include "core/flags.h"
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
    {.function    = reinterpret_cast<AnyFunction>(&getNSControlZRK),
     .declaration = "NSControlZRK as NSControlZRK",
     .flags       = kTargetFlag200},
};

MethodDefinition SegmentedConversion[] = {
    {.function    = reinterpret_cast<AnyFunction>(&getNSSegmentedControlZRK),
     .declaration = "NSSegmentedControlZRK as NSSegmentedControlZRK",
     .flags       = kTargetFlag200},
};
// clang-format on

}  // namespace

// clang-format off
ClassDefinition SegmentedControlExtension = {
    .version     = kCurrentREALControlVersion,
    .name        = "SegmentedControl",
    .methods     = SegmentedConversion,
    .methodCount = std::size(SegmentedConversion),
    .flags       = kTargetFlag200,
};

ClassDefinition ControlExtension = {
    .version     = kCurrentREALControlVersion,
    .name        = "Control",
    .methods     = ControlConversion,
    .methodCount = std::size(ControlConversion),
    .flags       = kTargetFlag200,
};

ClassDefinition DesktopControlExtension = {
    .version     = kCurrentREALControlVersion,
    .name        = "DesktopControl",
    .methods     = ControlConversion,
    .methodCount = std::size(ControlConversion),
    .flags       = kTargetFlag200,
};

ClassDefinition DesktopSegmentedButtonExtension = {
    .version     = kCurrentREALControlVersion,
    .name        = "DesktopSegmentedButton",
    .methods     = SegmentedConversion,
    .methodCount = std::size(SegmentedConversion),
    .flags       = kTargetFlag200,
};
// clang-format on

}  // namespace zrk
