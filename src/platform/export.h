// How the one exported function, and what is never exported, are
// marked on each platform.
#pragma once

#if defined(_WIN32)
#define ZRK_EXPORT __declspec(dllexport)
#define ZRK_INTERNAL
#else
#define ZRK_EXPORT __attribute__((visibility("default")))
// Never exported: read without going through the symbol table.
#define ZRK_INTERNAL __attribute__((visibility("hidden")))
#endif
