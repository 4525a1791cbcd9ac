// The inspect report's part on interfaces and global methods: each
// interface with the methods it requires, the global methods, and the
// host's check of the classes that implement interfaces.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/lib/reports/host_report.h"

namespace zrk::host {

// The lines for a person, each block after a blank line; none when the
// plug-in registered no interface or global method and no class names one.
std::vector<std::string> InterfaceReportLines(const Inspection &inspection);
// The same for tools: "interfaces", "globalMethods" and
// "interfaceFindings", each only when it lists any.
void AddInterfaceJson(nlohmann::ordered_json &out, const Inspection &inspection);

}  // namespace zrk::host
