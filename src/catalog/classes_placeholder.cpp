// Placeholder class records until the catalogue classes land.
#include "catalog/catalog.h"

namespace zrk {

ClassDefinition NSControlZRKClass = {
    .version = 15, .name = "NSControlZRK", .superName = "NSViewZRK"};
ClassDefinition NSPathControlZRKClass = {
    .version = 15, .name = "NSPathControlZRK", .superName = "NSControlZRK"};
ClassDefinition NSPathComponentCellZRKClass = {
    .version = 15, .name = "NSPathComponentCellZRK", .superName = "NSTextFieldCellZRK"};
ClassDefinition NSSegmentedControlZRKClass = {
    .version = 15, .name = "NSSegmentedControlZRK", .superName = "NSControlZRK"};

}  // namespace zrk

#include "catalog/debugging_property.h"
#include "runtime/trace.h"

namespace zrk {

namespace {
AttributeDefinition DebuggingAttributes[] = {{.name = "Hidden", .value = ""}};
}  // namespace

PropertyDefinition DebuggingProperty = {
    .name = "Debugging",
    .type = "Boolean",
    .flags = 0x26,
    .getter = reinterpret_cast<AnyFunction>(&GetDebugging),
    .setter = reinterpret_cast<AnyFunction>(&SetDebugging),
    .attributeCount = 1,
    .attributes = DebuggingAttributes,
};

}  // namespace zrk
