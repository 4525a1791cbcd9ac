// Hosts from 2013 up to (not including) 3000 take a class extension as a
// module of "extends" methods; this builds that module and hands it over.
//
//   Control extension:  NSControlZRK as NSControlZRK
//   becomes the module  ControlNSControlExtensionZRK
//     NSControlZRK(extends ref as Control) as NSControlZRK
//     shared Debugging as Boolean (hidden)
#pragma once

#include "core/records.h"

namespace zrk {

// Reads the extension's name and methods, changes nothing in it.  The
// module, its method array and its texts are never freed once handed to
// the host; on any failure everything built for it is returned.
void ConvertExtensionToModule(const ClassDefinition *extension);

#if defined(ZRK_TEST_SEAMS)
// Gives back everything a conversion built for `module` once a test's
// host has let go of it, so that a long run keeps nothing per input.
void FreeExtensionModuleForTesting(ModuleDefinition *module);
#endif

// A new heap text (FreeBlock) with the extends form, or null: the class
// becomes a first parameter, "name(a as T)" turning into
// "name(extends ref as C, a as T)" and "name as T" into
// "name(extends ref as C) as T".  A declaration that opens its parameter
// list and never closes it ("name(a as T") is reported as the setter
// rule reports its failure, and gives null.
char *MakeExtendsDeclaration(const char *declaration, const char *className);

// The writing side of an accessor pair: a new heap text (FreeBlock) whose
// parameter list ends in "assigns value" typed with the result type, or
// null.  A text with neither a parenthesis nor a blank, or whose
// parameter list is never closed, is reported.
char *MakeSetterDeclaration(const char *extendsDeclaration);

}  // namespace zrk
