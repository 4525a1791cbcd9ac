// NSPathComponentCellZRK, one component of a path control, as Xojo code
// sees it:
//
//   Class NSPathComponentCellZRK Inherits NSTextFieldCellZRK
//     Sub Constructor(text As String)          // raises nothing, keeps nothing
//     URL As String, File As FolderItem, Image As NSImageZRK   // read and assigned
//
// Unlike the controls, a cell can be created; it reads "" and Nil after.
#include <iterator>

#include "catalog/catalog.h"
#include "catalog/catalog_flags.h"
#include "catalog/member_behaviours.h"

namespace zrk {

namespace {

// Not constinit: see ns_control.cpp; -Wglobal-constructors keeps this
// table static data.

// clang-format off
MethodDefinition kMethods[] = {
    {.function = ZRK_FN(DoNothing<void(Instance, String)>), .setterFunction = nullptr,                                           .declaration = "Constructor(text as string)", .flags = kCatalogMethodFlags},
    // accessor pairs: the setter receives the value
    {.function = ZRK_FN(ReturnNil<String(Instance)>),       .setterFunction = ZRK_FN(DoNothing<void(Instance, String)>),         .declaration = "URL as string",               .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(Traced<"File", Object(Instance)>),  .setterFunction = ZRK_FN(Traced<"setFile", void(Instance, Object)>), .declaration = "File as folderitem",          .flags = kCatalogMethodFlags},
    {.function = ZRK_FN(ReturnNil<Object(Instance)>),       .setterFunction = ZRK_FN(DoNothing<void(Instance, Object)>),         .declaration = "Image as NSImageZRK",         .flags = kCatalogMethodFlags},
};
// clang-format on

}  // namespace

// No class-record constructor.
constinit ClassDefinition NSPathComponentCellZRKClass = {
    .version = kCurrentREALControlVersion,
    .name = "NSPathComponentCellZRK",
    .superName = "NSTextFieldCellZRK",
    .dataSize = 0,
    .forSystemUse = 0,
    .constructor = nullptr,
    .reserved1 = nullptr,
    .properties = nullptr,
    .propertyCount = 0,
    .methods = kMethods,
    .methodCount = std::size(kMethods),
    .events = nullptr,
    .eventCount = 0,
    .eventInstances = nullptr,
    .eventInstanceCount = 0,
    .reserved2 = nullptr,
    .attributes = nullptr,
    .attributeCount = 0,
    .constants = nullptr,
    .constantCount = 0,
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
