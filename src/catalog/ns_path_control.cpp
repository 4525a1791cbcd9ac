// NSPathControlZRK, a path control, as Xojo code sees it:
//
//   Class NSPathControlZRK Inherits NSControlZRK
//     Function pathComponentCells() As NSPathComponentCellZRK()   // empty
//     Sub setPathComponentCells(cells() As NSPathComponentCellZRK)
//     Sub Constructor()                        // PlatformNotSupportedException
//     backgroundColor As NSColorZRK ... File As FolderItem         // read and assigned
//     Event DoubleClick()
//     Const NSPathStyleStandard = 0 ... NSPathStylePopUp = 2
//
// The component cells come back as a new empty array that the host makes.
#include <iterator>

#include "catalog/catalog.h"
#include "catalog/catalog_flags.h"
#include "catalog/member_behaviours.h"
#include "entries/host_entries.h"

namespace zrk {

namespace {

// The host's element kind of an array of object references.
constexpr std::int32_t kObjectElements = 4;
// An upper bound of -1: no elements.
constexpr std::int64_t kNoElements = -1;

// "pathComponentCells as NSPathComponentCellZRK()": a new empty array on
// every call, or Nil when the host offers no arrays.  The caller owns it.
Object EmptyCellArray(Instance /*instance*/) {
  if (DebugOn()) DebugTrace("pathComponentCells");
  return RuntimeArrayCreateSingleDimBoundedArray(kObjectElements, kNoElements);
}

// Not constinit: see ns_control.cpp; -Wglobal-constructors keeps this
// table static data.

// clang-format off
MethodDefinition kMethods[] = {
    {.function = ZRK_FN(ReturnNil<Object(Instance)>),                                                .setterFunction = nullptr,                                           .declaration = "clickedPathComponentCell as NSPathComponentCellZRK",                            .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(EmptyCellArray),                                                             .setterFunction = nullptr,                                           .declaration = "pathComponentCells as NSPathComponentCellZRK()",                                .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(Traced<"setPathComponentCells", void(Instance, Object)>),                    .setterFunction = nullptr,                                           .declaration = "setPathComponentCells(cells() as NSPathComponentCellZRK)",                      .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(Traced<"setDraggingSourceOperationMask", void(Instance, Integer, Boolean)>), .setterFunction = nullptr,                                           .declaration = "setDraggingSourceOperationMask(mask as integer, local as boolean)",             .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(ConstructorDummy),                                                           .setterFunction = nullptr,                                           .declaration = "Constructor",                                                                   .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(ConstructorHandle),                                                          .setterFunction = nullptr,                                           .declaration = "Constructor(Handle as Integer)",                                                .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(ConstructorFrame),                                                           .setterFunction = nullptr,                                           .declaration = "Constructor(left as double, top as double, width as double, height as double)", .flags = kCatalogMethodFlags},
    // accessor pairs: the setter receives the value
    {.function = ZRK_FN(ReturnNil<Object(Instance)>),                                                .setterFunction = ZRK_FN(DoNothing<void(Instance, Object)>),         .declaration = "backgroundColor as NSColorZRK",                                                 .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(ReturnNil<Object(Instance)>),                                                .setterFunction = ZRK_FN(DoNothing<void(Instance, Object)>),         .declaration = "menu as NSMenuZRK",                                                             .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(ReturnNil<String(Instance)>),                                                .setterFunction = ZRK_FN(DoNothing<void(Instance, String)>),         .declaration = "URL as string",                                                                 .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(ReturnNil<Integer(Instance)>),                                               .setterFunction = ZRK_FN(DoNothing<void(Instance, Integer)>),        .declaration = "pathStyle as integer",                                                          .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(Traced<"File", Object(Instance)>),                                           .setterFunction = ZRK_FN(Traced<"setFile", void(Instance, Object)>), .declaration = "File as folderitem",                                                            .flags = kCatalogMethodFlags},
};
// clang-format on

// For Xojo code to implement; this library never raises it.
constinit EventDefinition kEvents[] = {
    {.declaration = "DoubleClick", .flags = kCatalogEventFlags},
};

constinit ConstantDefinition kConstants[] = {
    {.declaration = "NSPathStyleStandard = 0"},
    {.declaration = "NSPathStyleNavigationBar = 1"},
    {.declaration = "NSPathStylePopUp = 2"},
};

}  // namespace

constinit ClassDefinition NSPathControlZRKClass = {
    .version = kCurrentREALControlVersion,
    .name = "NSPathControlZRK",
    .superName = "NSControlZRK",
    .dataSize = 0,
    .forSystemUse = 0,
    .constructor = NSPathControlConstructor,
    .reserved1 = nullptr,
    .properties = nullptr,
    .propertyCount = 0,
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
