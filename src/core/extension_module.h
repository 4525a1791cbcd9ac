// Older hosts (2013 up to 3000) take a class extension as a module of
// "extends" methods; this builds that module and hands it over.
#pragma once

#include "core/records.h"

namespace zrk {

// Reads the extension's name and methods, changes nothing in it.
void ConvertExtensionToModule(const ClassDefinition *extension);

// A new heap text (FreeBlock) with the extends form, or null.
char *MakeExtendsDeclaration(const char *declaration, const char *className);

}  // namespace zrk
