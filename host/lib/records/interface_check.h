// The host's check of the interfaces a class says it implements: each one
// known (received from the plug-in), and each method the interface
// requires present on the class or a received super-class, with the same
// parameters and result.  One line a finding, naming the class first.
#pragma once

#include <string>
#include <vector>

#include "host/lib/emulator.h"
#include "host/lib/records/interface_record.h"

namespace zrk::host {

std::vector<std::string> InterfaceFindings(const std::vector<Registration> &registrations,
                                           const std::vector<ReceivedInterface> &interfaces);

}  // namespace zrk::host
