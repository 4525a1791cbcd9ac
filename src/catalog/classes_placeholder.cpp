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
