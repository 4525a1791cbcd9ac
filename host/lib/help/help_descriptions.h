// The short descriptions of the plug-in's classes, extensions and
// members, kept in the source tree (never in a shipped library) and read
// by `plugin-host help`.  The file is JSON:
//
//   {
//     "notes": {"overview": [...], "targets": [...], "tracing": [...]},
//     "classes": {
//       "NSControlZRK": {
//         "summary": "The base class ...",
//         "constants": {"ControlSizeSmall": "..."},
//         "properties": {...}, "methods": {...}, "events": {...},
//         "sharedProperties": {...}, "sharedMethods": {...}
//       }
//     },
//     "extensions": {
//       "Control": {"summary": "...", "methods": {...}, "properties": {...}}
//     }
//   }
//
// Notes are lists of paragraphs.  Members are filed under the keys of
// help_model.h; an extension's "methods" serve both of its forms, its
// "properties" are those of its module.  In any text, `backquotes` mark
// code.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/help/help_model.h"

namespace zrk::host {

using MemberDescriptions = std::map<std::string, std::string>;  // by key

struct TypeDescription {
  std::string summary;
  std::map<std::string, MemberDescriptions> groups;  // by group name

  // The text filed under `key` in `group`; empty when there is none.
  const std::string &Of(const std::string &group, const std::string &key) const;
};

struct HelpDescriptions {
  std::vector<std::string> overview;  // opens the index
  std::vector<std::string> targets;   // on every page: these targets
  std::vector<std::string> tracing;   // on every page: turning tracing on
  std::map<std::string, TypeDescription> classes;
  std::map<std::string, TypeDescription> extensions;  // by extended class
};

// One of the two is set; the error names the first misshapen entry.
struct DescriptionsParse {
  std::optional<HelpDescriptions> descriptions;
  std::string error;
};
DescriptionsParse ParseDescriptions(std::string_view json);

// Every class, extension and member the hosts received that has no
// description, and every description that names nothing received, one
// line each, in the model's order.
std::vector<std::string> CheckDescriptions(const HelpModel &model,
                                           const HelpDescriptions &descriptions);

}  // namespace zrk::host
