// What a page says where the descriptions say nothing: a plug-in given
// without a description file still gets every page, each member described
// from its declaration and each class with a sample made from its
// members.  Texts use the descriptions' own `backquotes`, so the pages
// link them as they link written prose.
#pragma once

#include <string>
#include <vector>

#include "host/lib/help/help_model.h"

namespace zrk::host {

std::string GeneratedClassSummary(const HelpClass &c);
std::string GeneratedExtensionSummary(const HelpExtension &e);
std::string GeneratedModuleSummary(const HelpModule &m);
std::string GeneratedInterfaceSummary(const HelpInterface &i);
std::string GeneratedGlobalMethodsSummary();

// Member groups as help_descriptions.h names them ("constants",
// "properties", "methods", "enumerations", ...); an accessor pair reads
// as a property.  An empty class name is the global methods'.
std::string GeneratedMemberSummary(const std::string &className, const HelpMember &m,
                                   const std::string &group);
std::string GeneratedParameterText(const Parameter &p);

// A block of Xojo code: make an instance and read a property.
std::vector<std::string> GeneratedClassSample(const HelpClass &c);
// A block of Xojo code: the conversion called on a control.
std::vector<std::string> GeneratedExtensionSample(const HelpExtension &e);
// A block of Xojo code: the module's first method called through its name.
std::vector<std::string> GeneratedModuleSample(const HelpModule &m);
// A block of Xojo code: a method that takes the interface and calls its
// first method.
std::vector<std::string> GeneratedInterfaceSample(const HelpInterface &i);
// A block of Xojo code: the first global method called by its name alone.
std::vector<std::string> GeneratedGlobalMethodsSample(const std::vector<HelpMember> &methods);

}  // namespace zrk::host
