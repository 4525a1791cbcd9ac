// A plug-in that asks for an entry no host has, then writes through a
// null pointer during start-up.
#include "platform/export.h"

using Resolver = void *(*)(const char *name);

extern "C" ZRK_EXPORT __attribute__((no_sanitize("undefined"))) void REALPluginMain(
    Resolver resolver) {
  (void)resolver("PluginNoSuchEntryZRK");
  volatile int *volatile target = nullptr;
  *target = 1;
}
