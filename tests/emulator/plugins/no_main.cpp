// A library that exports something, but no REALPluginMain.
#include "platform/export.h"

extern "C" ZRK_EXPORT int NotThePluginMain() { return 1; }
