// Start-up: the one exported function and the registration sequence.
#pragma once

#include <cstdint>

#include "entries/host_entries.h"
#include "platform/export.h"

extern "C" ZRK_EXPORT void REALPluginMain(zrk::HostResolverFunction resolver);

namespace zrk {

// The SDK version announced to a host of this version.
std::int32_t ChooseSdkVersion(double hostVersion);

// True when "ZRKDEBUG" holds 1, true or yes, in any letter case.
bool DebugRequested(const char *value);

void SetupPluginPart(const char *partName);
void RegisterPluginClasses();

}  // namespace zrk
