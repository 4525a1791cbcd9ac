// NSControlZRK, the base of the catalogue's controls, as Xojo code sees it:
//
//   Class NSControlZRK Inherits NSViewZRK
//     Property controlSize As Integer ... currentEditor As NSTextZRK
//     Sub Constructor()                        // PlatformNotSupportedException
//     Sub Constructor(Handle As Integer)       // PlatformNotSupportedException
//     Sub Constructor(left As Double, top As Double, width As Double, height As Double)
//     Sub EnableEvents() ... Sub calcSize()
//     Event Action() ... Event TextDidChange(fieldEditor, notification)
//     Const ControlSizeRegular = 0 ... ControlSizeLarge = 3
//     Shared Property Debugging As Boolean    // hidden
//
// There is no control on this platform: getters give 0, False, 0.0, ""
// or Nil, setters and methods do nothing, and every constructor raises.
#include <iterator>

#include "catalog/catalog.h"
#include "catalog/catalog_flags.h"
#include "catalog/debugging_property.h"
#include "catalog/member_behaviours.h"

namespace zrk {

namespace {

// Not constinit: a function address cast to the record's type is no
// constant expression.  It is an address constant all the same, and
// -Wglobal-constructors proves that these tables are static data.

// clang-format off
PropertyDefinition kProperties[] = {
    {.group = "", .name = "controlSize",           .type = "Integer",               .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Integer(Instance, Param)>),               .setter = ZRK_FN(DoNothing<void(Instance, Param, Integer)>)},
    {.group = "", .name = "refusesFirstResponder", .type = "Boolean",               .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnFalse<Boolean(Instance, Param)>),             .setter = ZRK_FN(DoNothing<void(Instance, Param, Boolean)>)},
    {.group = "", .name = "baseWritingDirection",  .type = "Integer",               .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Integer(Instance, Param)>),               .setter = ZRK_FN(DoNothing<void(Instance, Param, Integer)>)},
    {.group = "", .name = "stringValue",           .type = "String",                .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<String(Instance, Param)>),                .setter = ZRK_FN(Traced<"setStringValue", void(Instance, Param, String)>)},
    {.group = "", .name = "tag",                   .type = "Integer",               .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Integer(Instance, Param)>),               .setter = ZRK_FN(DoNothing<void(Instance, Param, Integer)>)},
    {.group = "", .name = "selectedTag",           .type = "Integer",               .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Integer(Instance, Param)>),               .setter = nullptr},
    {.group = "", .name = "integerValue",          .type = "Integer",               .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Integer(Instance, Param)>),               .setter = ZRK_FN(DoNothing<void(Instance, Param, Integer)>)},
    {.group = "", .name = "intValue",              .type = "Integer",               .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Integer(Instance, Param)>),               .setter = ZRK_FN(DoNothing<void(Instance, Param, Integer)>)},
    {.group = "", .name = "doubleValue",           .type = "Double",                .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnZeroDouble<Double(Instance, Param)>),         .setter = ZRK_FN(DoNothing<void(Instance, Param, Double)>)},
    {.group = "", .name = "isContinuous",          .type = "Boolean",               .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnFalse<Boolean(Instance, Param)>),             .setter = ZRK_FN(DoNothing<void(Instance, Param, Boolean)>)},
    {.group = "", .name = "isEnabled",             .type = "Boolean",               .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnFalse<Boolean(Instance, Param)>),             .setter = ZRK_FN(DoNothing<void(Instance, Param, Boolean)>)},
    {.group = "", .name = "ignoresMultiClick",     .type = "Boolean",               .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnFalse<Boolean(Instance, Param)>),             .setter = ZRK_FN(DoNothing<void(Instance, Param, Boolean)>)},
    {.group = "", .name = "alignment",             .type = "Integer",               .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Integer(Instance, Param)>),               .setter = ZRK_FN(DoNothing<void(Instance, Param, Integer)>)},
    {.group = "", .name = "attributedStringValue", .type = "NSAttributedStringZRK", .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Object(Instance, Param)>),                .setter = ZRK_FN(DoNothing<void(Instance, Param, Object)>)},
    {.group = "", .name = "font",                  .type = "NSFontZRK",             .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Object(Instance, Param)>),                .setter = ZRK_FN(DoNothing<void(Instance, Param, Object)>)},
    {.group = "", .name = "cell",                  .type = "Variant",               .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Object(Instance, Param)>),                .setter = ZRK_FN(DoNothing<void(Instance, Param, Object)>)},
    {.group = "", .name = "ActionSelector",        .type = "String",                .flags = kCatalogPropertyFlags, .getter = ZRK_FN(Traced<"actionSelector", String(Instance, Param)>), .setter = ZRK_FN(Traced<"setActionSelector", void(Instance, Param, String)>)},
    {.group = "", .name = "selectedCell",          .type = "NSCellZRK",             .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Object(Instance, Param)>),                .setter = nullptr},
    {.group = "", .name = "currentEditor",         .type = "NSTextZRK",             .flags = kCatalogPropertyFlags, .getter = ZRK_FN(ReturnNil<Object(Instance, Param)>),                .setter = nullptr},
};

// Each row ties a function to the declaration text the host reads, and nothing compares the two:
// the cast to the record's type drops the signature, so a mismatch still compiles. The function
// takes the Instance first, then one argument per declared parameter in the same order;
// selectCell(Cell as NSCellZRK) therefore needs void(Instance, Object), and a declaration without
// parameters needs void(Instance). The three Constructor rows are overloads told apart by their
// parameter lists alone. The text given to TracedWithInstance is separate from the declared name,
// as EnableEvents shows with "SetupDelegateNSControl", so renaming one leaves the other as it was.
MethodDefinition kMethods[] = {
    {.function = ZRK_FN(TracedWithInstance<"SetupDelegateNSControl">), .declaration = "EnableEvents",                                                                  .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(DoNothing<void(Instance)>),                    .declaration = "Destructor",                                                                    .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(TracedWithInstance<"ConnectActionEvent">),     .declaration = "ConnectActionEvent",                                                            .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(DoNothing<void(Instance)>),                    .declaration = "performClick",                                                                  .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(DoNothing<void(Instance, Object)>),            .declaration = "selectCell(Cell as NSCellZRK)",                                                 .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(ConstructorDummy),                             .declaration = "Constructor",                                                                   .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(ConstructorHandle),                            .declaration = "Constructor(Handle as Integer)",                                                .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(ConstructorFrame),                             .declaration = "Constructor(left as double, top as double, width as double, height as double)", .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(DoNothing<void(Instance)>),                    .declaration = "validateEditing",                                                               .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(DoNothing<void(Instance)>),                    .declaration = "setNeedsDisplay",                                                               .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(DoNothing<void(Instance)>),                    .declaration = "sizeToFit",                                                                     .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(DoNothing<void(Instance)>),                    .declaration = "calcSize",                                                                      .flags = kCatalogMethodFlags},
};
// clang-format on

// For Xojo code to implement; this library never raises them.
constinit EventDefinition kEvents[] = {
    {.declaration = "Action", .flags = kCatalogEventFlags},
    {.declaration = "textShouldBeginEditing(fieldEditor as NSTextZRK) as boolean",
     .flags = kCatalogEventFlags},
    {.declaration = "textShouldEndEditing(fieldEditor as NSTextZRK) as boolean",
     .flags = kCatalogEventFlags},
    {.declaration = "TextDidBeginEditing(fieldEditor as NSTextZRK, notification as "
                    "NSNotificationZRK)",
     .flags = kCatalogEventFlags},
    {.declaration = "TextDidEndEditing(fieldEditor as NSTextZRK, notification as "
                    "NSNotificationZRK)",
     .flags = kCatalogEventFlags},
    {.declaration = "TextDidChange(fieldEditor as NSTextZRK, notification as NSNotificationZRK)",
     .flags = kCatalogEventFlags},
};

// Name and value share one text, so the number exists only inside the string and the compiler
// checks neither its syntax nor its uniqueness. The controlSize property stores nothing: after
// assigning ControlSizeLarge, which is 3, a read still gives 0, and that compares equal to
// ControlSizeRegular. Code that reads the size back thus sees the regular size whatever it set.
// These rows hold string literals and no cast function address, which is why this table can be
// constinit while the property and method tables cannot. The class record takes its count with
// std::size, so a new row needs no other edit.
constinit ConstantDefinition kConstants[] = {
    {.declaration = "ControlSizeRegular = 0"},
    {.declaration = "ControlSizeSmall = 1"},
    {.declaration = "ControlSizeMini = 2"},
    {.declaration = "ControlSizeLarge = 3"},
};

}  // namespace

// Takes the address of the shared "Debugging" record, a constant, never
// its value, so the order of initialisation does not matter.
// NOLINTNEXTLINE(cppcoreguidelines-interfaces-global-init)
constinit ClassDefinition NSControlZRKClass = {
    .version = kCurrentREALControlVersion,
    .name = "NSControlZRK",
    .superName = "NSViewZRK",
    .dataSize = 0,
    .forSystemUse = 0,
    .constructor = NSControlConstructor,
    .reserved1 = nullptr,
    .properties = kProperties,
    .propertyCount = std::size(kProperties),
    .methods = kMethods,
    .methodCount = std::size(kMethods),
    .events = kEvents,
    .eventCount = std::size(kEvents),
    .eventInstances = nullptr,
    .eventInstanceCount = 0,
    .reserved2 = nullptr,
    .attributes = nullptr,
    .attributeCount = 0,
    .constants = kConstants,
    .constantCount = std::size(kConstants),
    .flags = kCatalogClassFlags,
    .sharedProperties = &DebuggingProperty,  // one record, shared by reference
    .sharedPropertyCount = 1,
    .sharedMethods = nullptr,
    .sharedMethodCount = 0,
    .delegates = nullptr,
    .delegateCount = 0,
    .enums = nullptr,
    .enumCount = 0,
};

}  // namespace zrk
