// The short descriptions of a plug-in's classes, extensions and members,
// with the title and notes of its pages, kept in the source tree (never
// in a shipped library) and read by `plugin-host help`.  The file is JSON:
//
//   {
//     "title": "ZRKNSControl",
//     "overview": ["...", ...],
//     "notes": [
//       {"id": "targets", "heading": "On Windows and Linux", "paragraphs": [...]},
//       {"id": "tracing", "heading": "Tracing", "paragraphs": [...]}
//     ],
//     "classes": {
//       "NSControlZRK": {
//         "summary": "The base class ...",
//         "samples": [["Var c As NSControlZRK = PushButton1.NSControlZRK", ...], ...],
//         "constants": {"ControlSizeSmall": "..."},
//         "properties": {...}, "methods": {...}, "events": {...},
//         "sharedProperties": {...}, "sharedMethods": {...},
//         "enumerations": {"Direction": "..."}
//       }
//     },
//     "extensions": {
//       "Control": {"summary": "...", "methods": {...}, "properties": {...}}
//     },
//     "modules": {
//       "Geometry": {"summary": "...", "constants": {...}, "properties": {...},
//                    "methods": {...}, "delegates": {...},
//                    "enumerations": {...}, "structures": {"Point": "..."}}
//     },
//     "interfaces": {
//       "Comparable": {"summary": "...", "methods": {...}}
//     },
//     "globalMethods": {"summary": "...", "methods": {"Twice": "..."}}
//   }
//
// Every part may be left out.  Without a title the pages take the
// library's name; the overview opens the index; the notes close every
// page, the first one heading them and the rest under it, each reached
// by its id.  Members are filed under the keys of help_model.h; an
// extension's "methods" serve both of its forms, its "properties" are
// those of its module.  A member's description is a text, or an object
// that also describes its parameters and its result:
//
//   "label(Integer)": {"summary": "...", "parameters": {"index": "..."},
//                      "returns": "..."}
//
// "samples" are blocks of Xojo code, each a list of lines, shown as they
// are.  In any other text, `backquotes` mark code.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/help/help_model.h"
#include "host/lib/result.h"

namespace zrk::host {

struct MemberDescription {
  std::string summary;
  std::map<std::string, std::string> parameters;  // by parameter name
  std::string returns;                            // empty: not described
};
using MemberDescriptions = std::map<std::string, MemberDescription>;  // by key

struct TypeDescription {
  std::string summary;
  std::map<std::string, MemberDescriptions> groups;  // by group name
  std::vector<std::vector<std::string>> samples;     // blocks of code lines

  // What is filed under `key` in `group`; null when nothing is.
  const MemberDescription *Member(const std::string &group, const std::string &key) const;
};

// A note every page carries; its id is the anchor the index links to.
struct HelpNote {
  std::string id;
  std::string heading;
  std::vector<std::string> paragraphs;
};

struct HelpDescriptions {
  std::optional<std::string> title;
  std::vector<std::string> overview;  // opens the index
  std::vector<HelpNote> notes;        // on every page, in order
  std::map<std::string, TypeDescription> classes;
  std::map<std::string, TypeDescription> extensions;  // by extended class
  std::map<std::string, TypeDescription> modules;
  std::map<std::string, TypeDescription> interfaces;
  std::optional<TypeDescription> globalMethods;  // their page's summary, samples and methods
};

// The title the descriptions give, or else the library's name: its file
// name up to the first dot, without the "lib" of a POSIX library
// ("build/linux/libZRKNSControl.so", "ZRKNSControl.Win64-arm.dll" and
// "libZRKNSControl.Linux64.so" give "ZRKNSControl"); "Plug-in" for none.
std::string HelpTitle(const HelpModel &model, const HelpDescriptions &descriptions);

// The ids help_pages.cpp gives its own sections, which no note may take.
const std::vector<std::string> &PageSectionIds();

// A failure names the first misshapen entry.
Result<HelpDescriptions> ParseDescriptions(std::string_view json);

// Every class, extension, module, interface, global method and member
// (enumerations and structures among them) the hosts received that has no
// description, every description that names nothing received (a member,
// a parameter, a result), one line each, in the model's order.
std::vector<std::string> CheckDescriptions(const HelpModel &model,
                                           const HelpDescriptions &descriptions);

}  // namespace zrk::host
