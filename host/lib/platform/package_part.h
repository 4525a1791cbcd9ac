// The part of a plug-in package that a host on this platform loads, as
// the package names its folder ("Linux x86-64", "Windows arm64", ...).
#pragma once

namespace zrk::host {

const char *OwnPackagePart();

}  // namespace zrk::host
