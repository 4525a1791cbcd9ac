// How the one exported function is marked on each platform.
#pragma once

#if defined(_WIN32)
#define ZRK_EXPORT __declspec(dllexport)
#else
#define ZRK_EXPORT __attribute__((visibility("default")))
#endif
