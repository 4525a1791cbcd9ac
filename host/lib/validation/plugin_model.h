// What one start-up of the plug-in showed the host, read once so that
// the cases can be made from it: the members a program can call, each
// class's events, and the entries asked for.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/lib/declarations/declaration.h"
#include "host/lib/records/received_members.h"
#include "host/lib/result.h"

namespace zrk::host {

struct PluginModel {
  std::shared_ptr<const ReceivedMembers> members;
  // By class name: the events its record declares, that parse.
  std::map<std::string, std::vector<Declaration>, std::less<>> events;
  // Every entry name the host answered, once each, in the order asked.
  std::vector<std::string> entriesGiven;
};

// Loads the library at the default host and reads what it registered;
// the host is Reset again afterwards.  Runs the plug-in's start-up in
// this process: a crash there ends it.
// Its members as an application of that kind is offered them.
Result<PluginModel> ReadPluginModel(const std::string &library,
                                    Application application = Application::Desktop);

}  // namespace zrk::host
