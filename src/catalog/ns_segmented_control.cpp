// NSSegmentedControlZRK, a segmented control, as Xojo code sees it:
//
//   Class NSSegmentedControlZRK Inherits NSControlZRK
//     Property cellTrackingMode As Integer ... doubleValueForSelectedSegment As Double
//     Sub Constructor()                        // PlatformNotSupportedException
//     Sub makeNextSegmentKey() ... Function selectSegmentWithTag(Tag As Integer) As Boolean
//     labelForSegment(segment As Integer) As String   // read, and assigned:
//     c.labelForSegment(0) = "One"
//     Const NSSegmentStyleAutomatic = 0 ... NSSegmentSwitchTrackingMomentaryAccelerator = 3
//
// The per-segment members are accessor pairs: read like a call, written by
// assignment.  No index is checked; every index gives the same answer.
#include <iterator>

#include "catalog/catalog.h"
#include "catalog/catalog_flags.h"
#include "catalog/member_behaviours.h"

namespace zrk {

namespace {

// Not constinit: see ns_control.cpp; -Wglobal-constructors keeps these
// tables static data.

// clang-format off
PropertyDefinition kProperties[] = {
    {.name = "cellTrackingMode",              .type = "Integer", .flags = kCatalogPropertyFlags, .getter = ZRK_FN(Traced<"cellTrackingMode", Integer(Instance, Param)>), .setter = ZRK_FN(Traced<"setCellTrackingMode", void(Instance, Param, Integer)>)},
    {.name = "trackingMode",                  .type = "Integer", .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Integer(Instance, Param)>),                  .setter = ZRK_FN(DoNothing<void(Instance, Param, Integer)>)},
    {.name = "springLoaded",                  .type = "Boolean", .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnFalse<Boolean(Instance, Param)>),                .setter = ZRK_FN(DoNothing<void(Instance, Param, Boolean)>)},
    {.name = "segmentCount",                  .type = "Integer", .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Integer(Instance, Param)>),                  .setter = ZRK_FN(DoNothing<void(Instance, Param, Integer)>)},
    {.name = "selectedSegment",               .type = "Integer", .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Integer(Instance, Param)>),                  .setter = ZRK_FN(DoNothing<void(Instance, Param, Integer)>)},
    {.name = "segmentStyle",                  .type = "Integer", .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Integer(Instance, Param)>),                  .setter = ZRK_FN(DoNothing<void(Instance, Param, Integer)>)},
    {.name = "doubleValueForSelectedSegment", .type = "Double",  .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnZeroDouble<Double(Instance, Param)>),            .setter = nullptr},
};

// A row with a setterFunction serves both reading and assignment under one declaration, which
// describes the read form only. The setter's signature is the getter's parameters plus the value
// at the end: c.labelForSegment(0) = "One" reaches the setter as the instance, 0 and "One", and a
// later read with 0 still gives an empty string because nothing is kept. For
// imageScalingForSegment and tagForSegment both setter arguments are Integer, so swapping segment
// and value would not show in the types. Rows with a null setterFunction can only be called. Menus
// and images both travel as Object; only the declaration names their class.
MethodDefinition kMethods[] = {
    // plain methods and constructors
    {.function = ZRK_FN(Traced<"makeNextSegmentKey", void(Instance)>),                 .setterFunction = nullptr,                                                                       .declaration = "makeNextSegmentKey",                                                            .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(Traced<"makePreviousSegmentKey", void(Instance)>),             .setterFunction = nullptr,                                                                       .declaration = "makePreviousSegmentKey",                                                        .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(ConstructorDummy),                                             .setterFunction = nullptr,                                                                       .declaration = "Constructor",                                                                   .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(ConstructorHandle),                                            .setterFunction = nullptr,                                                                       .declaration = "Constructor(Handle as Integer)",                                                .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(ConstructorFrame),                                             .setterFunction = nullptr,                                                                       .declaration = "Constructor(left as double, top as double, width as double, height as double)", .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(Traced<"selectSegmentWithTag", Boolean(Instance, Integer)>),   .setterFunction = nullptr,                                                                       .declaration = "selectSegmentWithTag(Tag as integer) as Boolean",                               .flags = kCatalogMethodFlags},
    // accessor pairs: the setter receives the segment, then the value
    {.function = ZRK_FN(Traced<"isEnabledForSegment", Boolean(Instance, Integer)>),    .setterFunction = ZRK_FN(Traced<"setEnabledForSegment", void(Instance, Integer, Boolean)>),      .declaration = "isEnabledForSegment(segment as integer) as Boolean",                            .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(Traced<"isSelectedForSegment", Boolean(Instance, Integer)>),   .setterFunction = ZRK_FN(Traced<"setSelectedForSegment", void(Instance, Integer, Boolean)>),     .declaration = "isSelectedForSegment(segment as integer) as Boolean",                           .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(Traced<"menuForSegment", Object(Instance, Integer)>),          .setterFunction = ZRK_FN(Traced<"setMenuForSegment", void(Instance, Integer, Object)>),          .declaration = "menuForSegment(segment as integer) as NSMenuZRK",                               .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(Traced<"labelForSegment", String(Instance, Integer)>),         .setterFunction = ZRK_FN(Traced<"setLabelForSegment", void(Instance, Integer, String)>),         .declaration = "labelForSegment(segment as integer) as string",                                 .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(Traced<"widthForSegment", Double(Instance, Integer)>),         .setterFunction = ZRK_FN(Traced<"setWidthForSegment", void(Instance, Integer, Double)>),         .declaration = "widthForSegment(segment as integer) as double",                                 .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(Traced<"imageForSegment", Object(Instance, Integer)>),         .setterFunction = ZRK_FN(Traced<"setImageForSegment", void(Instance, Integer, Object)>),         .declaration = "imageForSegment(segment as integer) as NSImageZRK",                             .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(Traced<"imageScalingForSegment", Integer(Instance, Integer)>), .setterFunction = ZRK_FN(Traced<"setImageScalingForSegment", void(Instance, Integer, Integer)>), .declaration = "imageScalingForSegment(segment as integer) as integer",                         .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(Traced<"tagForSegment", Integer(Instance, Integer)>),          .setterFunction = ZRK_FN(Traced<"setTagForSegment", void(Instance, Integer, Integer)>),          .declaration = "tagForSegment(segment as integer) as integer",                                  .flags = kCatalogMethodFlags},
    // the line begins in lower case, the declaration does not
    {.function = ZRK_FN(Traced<"toolTipForSegment", String(Instance, Integer)>),       .setterFunction = ZRK_FN(Traced<"setToolTipForSegment", void(Instance, Integer, String)>),       .declaration = "ToolTipForSegment(segment as integer) as string",                               .flags = kCatalogMethodFlags},
};
// clang-format on

constinit ConstantDefinition kConstants[] = {
    // segment styles: 3 and 5 are not used
    {.declaration = "NSSegmentStyleAutomatic = 0"},
    {.declaration = "NSSegmentStyleRounded = 1"},
    {.declaration = "NSSegmentStyleRoundRect = 2"},
    {.declaration = "NSSegmentStyleTexturedSquare = 4"},
    {.declaration = "NSSegmentStyleSmallSquare = 6"},
    // image scaling
    {.declaration = "NSImageScaleProportionallyDown = 0"},
    {.declaration = "NSImageScaleAxesIndependently = 1"},
    {.declaration = "NSImageScaleNone = 2"},
    {.declaration = "NSImageScaleProportionallyUpOrDown = 3"},
    // switch tracking
    {.declaration = "NSSegmentSwitchTrackingSelectOne = 0"},
    {.declaration = "NSSegmentSwitchTrackingSelectAny = 1"},
    {.declaration = "NSSegmentSwitchTrackingMomentary = 2"},
    {.declaration = "NSSegmentSwitchTrackingMomentaryAccelerator = 3"},
};

}  // namespace

// No class-record constructor of its own.
constinit ClassDefinition NSSegmentedControlZRKClass = {
    .version = kCurrentREALControlVersion,
    .name = "NSSegmentedControlZRK",
    .superName = "NSControlZRK",
    .dataSize = 0,
    .forSystemUse = 0,
    .constructor = nullptr,
    .reserved1 = nullptr,
    .properties = kProperties,
    .propertyCount = std::size(kProperties),
    .methods = kMethods,
    .methodCount = std::size(kMethods),
    .events = nullptr,
    .eventCount = 0,
    .eventInstances = nullptr,
    .eventInstanceCount = 0,
    .reserved2 = nullptr,
    .attributes = nullptr,
    .attributeCount = 0,
    .constants = kConstants,
    .constantCount = std::size(kConstants),
    .flags = kCatalogClassFlags,
    .sharedProperties = nullptr,
    .sharedPropertyCount = 0,
    .sharedMethods = nullptr,
    .sharedMethodCount = 0,
    .delegates = nullptr,
    .delegateCount = 0,
    .enums = nullptr,
    .enumCount = 0,
};

}  // namespace zrk
