// The sections every help page is built from, written in order into one
// page at a time: the head and the navigation, member tables and
// entries (each member's signature, description, parameters and
// result), sample code, Compatibility, See also and the notes that close
// every page.  help_pages.cpp puts them together into each kind of page.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "host/lib/help/help_descriptions.h"
#include "host/lib/help/help_markup.h"
#include "host/lib/help/help_model.h"
#include "host/lib/help/help_page_names.h"
#include "host/lib/text/listed_once.h"

namespace zrk::host {

using MemberList = std::vector<const HelpMember *>;
using CodeBlocks = std::vector<std::vector<std::string>>;

MemberList Pointers(const std::vector<HelpMember> &list);

// Whose members a section shows, and where their descriptions are filed.
struct HelpOwner {
  const std::string &name;
  const TypeDescription &description;
};

class HelpPageBuilder {
 public:
  HelpPageBuilder(const HelpModel &model, const HelpDescriptions &descriptions);

  const HelpPageNames &Names() const { return names_; }

 protected:
  // `kind` marks the body ("class", "extension", "module", "interface",
  // "global-methods", "index"), so
  // that a check knows which sections the page must have.
  void Head(const std::string &title, const char *kind);
  void Nav(const std::string &here);
  void Paragraphs(const std::vector<std::string> &paragraphs);
  void Notes();  // ends the page
  std::string Take();

  void Section(const char *id, const char *heading);
  void SectionEnd() { out_ << "</section>\n"; }
  void TableHead(std::initializer_list<const char *> columns);
  void TableEnd() { out_ << "</tbody>\n</table>\n"; }
  void Row(std::initializer_list<std::string> cells);
  void HiddenNote(const MemberList &members);
  // "Not listed here: 2 enumerations."
  void Unlisted(const std::vector<std::string> &lines);

  void Constants(const HelpOwner &owner, const std::vector<HelpMember> &list);
  // Plain properties in a table (accessor pairs without parameters among
  // them), then accessor pairs as properties with parameters.
  void Properties(const char *id, const char *heading, const char *group, const HelpOwner &owner,
                  const MemberList &list, const MemberList &pairs);
  // One entry per member; without `keepExtends` the extends parameter is
  // the object the member is called on.
  void Entries(const char *id, const char *heading, const char *group, const HelpOwner &owner,
               const MemberList &list, bool keepExtends = true);
  void Entry(const char *group, const HelpOwner &owner, const HelpMember &m, bool keepExtends);
  // Enumerations (each member with its value) or structures (each field
  // with its type), one entry each; `group` says which.
  void TypeEntries(const char *group, const HelpOwner &owner, const std::vector<HelpMember> &list);
  void Samples(const CodeBlocks &samples);
  void Compatibility();
  // The index, then each name: a class of ours to its page, any other to
  // the online reference; `self` is left out.
  void SeeAlso(const ListedOnce &names, const std::string &self);

  static std::string HiddenMark(bool hidden);
  static std::string HiddenMark(const HelpMember &m) { return HiddenMark(m.hidden); }
  static std::string Summary(const HelpOwner &owner, const char *group, const HelpMember &m);
  static const TypeDescription &DescriptionOf(const std::map<std::string, TypeDescription> &map,
                                              const std::string &name);

  const HelpModel &model_;
  const HelpDescriptions &descriptions_;
  const std::string title_;
  const HelpPageNames names_;
  const HelpMarkup markup_;
  std::ostringstream out_;
};

}  // namespace zrk::host
