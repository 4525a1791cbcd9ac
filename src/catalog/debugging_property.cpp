#include "catalog/debugging_property.h"

#include <iterator>

#include "catalog/catalog_flags.h"
#include "catalog/member_behaviours.h"
#include "runtime/trace.h"

namespace zrk {

namespace {

// Present with the empty value: hidden from the IDE's lists.
constinit AttributeDefinition kHiddenAttribute[] = {
    {.name = "Hidden", .value = ""},
};

}  // namespace

// Shared: the accessors take no instance.
PropertyDefinition DebuggingProperty = {
    .group = nullptr,
    .name = "Debugging",
    .type = "Boolean",
    .flags = kDebuggingPropertyFlags,
    .getter = ZRK_FN(GetDebugging),
    .setter = ZRK_FN(SetDebugging),
    .offset = 0,
    .editor = nullptr,
    .enumCount = 0,
    .enums = nullptr,
    .attributeCount = std::size(kHiddenAttribute),
    .attributes = kHiddenAttribute,
};

}  // namespace zrk
