/*
 * Writes help pages as HTML, piece by piece, into one shared stream, out_. Head and Nav open the
 * body and the main element, the sections follow, and Notes closes both; Take then hands over the
 * text and empties the stream for the next page. Model text is escaped or passed through markup_
 * on the way, while ids, headings and finished table cells are written as given. A member's text
 * comes from the description filed under its group and key, or is generated where there is none.
 */
#include "host/lib/help/help_page_builder.h"

#include <algorithm>
#include <string_view>

#include "host/lib/help/help_generated_text.h"
#include "host/lib/help/help_style.h"

namespace zrk::host {

// The pointers lead into `list` itself, so it must outlive the result and must not grow meanwhile;
// a temporary vector would leave them dangling.
MemberList Pointers(const std::vector<HelpMember> &list) {
  MemberList out;
  for (const HelpMember &m : list) out.push_back(&m);
  return out;
}

// The model and the descriptions are held by reference and must outlive the builder. names_ files
// pages under the addresses of the model's elements, so its vectors must not change either.
// markup_ is given names_ and therefore has to stay declared after it in the class.
HelpPageBuilder::HelpPageBuilder(const HelpModel &model, const HelpDescriptions &descriptions)
    : model_(model),
      descriptions_(descriptions),
      title_(HelpTitle(model, descriptions)),
      names_(model),
      markup_(model, names_) {}

// A name without an entry gets one shared empty description, so the returned reference is valid
// either way. The lookup is by exact spelling, and the map must outlive the reference.
const TypeDescription &HelpPageBuilder::DescriptionOf(
    const std::map<std::string, TypeDescription> &map, const std::string &name) {
  static const TypeDescription none;
  const auto found = map.find(name);
  return found == map.end() ? none : found->second;
}

std::string HelpPageBuilder::Summary(const HelpOwner &owner, const char *group,
                                     const HelpMember &m) {
  const MemberDescription *d = owner.description.Member(group, m.key);
  return d != nullptr ? d->summary : GeneratedMemberSummary(owner.name, m, group);
}

std::string HelpPageBuilder::HiddenMark(bool hidden) {
  return hidden ? " <span class=\"hidden\">(hidden)</span>" : "";
}

void HelpPageBuilder::Head(const std::string &title, const char *kind) {
  out_ << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
       << "<title>" << EscapeHtml(title) << "</title>\n"
       << "<style>" << kStyle << "</style>\n</head>\n<body data-page=\"" << kind << "\">\n";
}

void HelpPageBuilder::Nav(const std::string &here) {
  out_ << "<nav><a href=\"index.html\">" << EscapeHtml(title_) << " help</a> &rsaquo; "
       << EscapeHtml(here) << "</nav>\n<main>\n";
}

void HelpPageBuilder::Paragraphs(const std::vector<std::string> &paragraphs) {
  for (const std::string &p : paragraphs) out_ << "<p>" << markup_.Prose(p) << "</p>\n";
}

// The notes every page carries, in one aside that the first heads.
void HelpPageBuilder::Notes() {
  out_ << "</main>\n";
  const std::vector<HelpNote> &notes = descriptions_.notes;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const std::string id = EscapeHtml(notes[i].id);
    const std::string heading = EscapeHtml(notes[i].heading);
    // The first note opens the aside with an h2 and later ones are h3 headings inside it: three
    // notes give one h2 and two h3. With no notes, no aside is opened or closed.
    if (i == 0) {
      out_ << "<aside id=\"" << id << "\">\n<h2>" << heading << "</h2>\n";
    } else {
      out_ << "<h3 id=\"" << id << "\">" << heading << "</h3>\n";
    }
    Paragraphs(notes[i].paragraphs);
  }
  if (!notes.empty()) out_ << "</aside>\n";
  out_ << "</body>\n</html>\n";
}

std::string HelpPageBuilder::Take() {
  std::string text = out_.str();
  // Without this the next page would begin with the whole text of this one.
  out_.str("");
  return text;
}

void HelpPageBuilder::Section(const char *id, const char *heading) {
  out_ << "<section id=\"" << id << "\">\n<h2>" << heading << "</h2>\n";
}

void HelpPageBuilder::TableHead(std::initializer_list<const char *> columns) {
  out_ << "<table>\n<thead><tr>";
  for (const char *c : columns) out_ << "<th scope=\"col\">" << c << "</th>";
  out_ << "</tr></thead>\n<tbody>\n";
}

// Cells are written as markup, so callers escape plain text first. Nothing checks the count: a row
// needs as many cells as the TableHead before it had columns.
void HelpPageBuilder::Row(std::initializer_list<std::string> cells) {
  out_ << "<tr>";
  for (const std::string &c : cells) out_ << "<td>" << c << "</td>";
  out_ << "</tr>\n";
}

void HelpPageBuilder::HiddenNote(const MemberList &members) {
  if (std::any_of(members.begin(), members.end(), [](const HelpMember *m) { return m->hidden; })) {
    out_ << "<p>Members marked hidden are left out of the IDE's auto-completion; code can "
            "still use them.</p>\n";
  }
}

void HelpPageBuilder::Unlisted(const std::vector<std::string> &lines) {
  if (lines.empty()) return;
  out_ << "<p>Not listed here: ";
  for (std::size_t i = 0; i < lines.size(); ++i)
    out_ << (i > 0 ? ", " : "") << EscapeHtml(lines[i]);
  out_ << ".</p>\n";
}

void HelpPageBuilder::Constants(const HelpOwner &owner, const std::vector<HelpMember> &list) {
  if (list.empty()) return;
  Section("constants", "Constants");
  HiddenNote(Pointers(list));
  TableHead({"Constant", "Value", "Description"});
  for (const HelpMember &m : list) {
    Row({"<code>" + EscapeHtml(m.name) + "</code>" + HiddenMark(m),
         "<code>" + EscapeHtml(m.value) + "</code>",
         markup_.Prose(Summary(owner, "constants", m))});
  }
  TableEnd();
  SectionEnd();
}

void HelpPageBuilder::Properties(const char *id, const char *heading, const char *group,
                                 const HelpOwner &owner, const MemberList &list,
                                 const MemberList &pairs) {
  if (list.empty() && pairs.empty()) return;
  Section(id, heading);
  // The lists are joined only for the note, so a hidden member in either one brings it up once,
  // above both table and entries.
  MemberList all = list;
  all.insert(all.end(), pairs.begin(), pairs.end());
  HiddenNote(all);
  if (!list.empty()) {
    TableHead({"Property", "Type", "Access", "Description"});
    for (const HelpMember *m : list) {
      // An accessor pair without parameters reads as any property; its
      // description is filed with the methods it is made of.
      const bool pair = m->accessorPair && m->declaration.result;
      // A pair takes its type from the declaration's result, which `pair` has shown to be there,
      // and counts as assignable whatever its readOnly flag says.
      Row({"<code>" + EscapeHtml(m->name) + "</code>" + HiddenMark(*m),
           markup_.Type(pair ? *m->declaration.result : m->type),
           m->readOnly && !pair ? "read-only" : "read and assign",
           markup_.Prose(Summary(owner, pair ? "methods" : group, *m))});
    }
    TableEnd();
  }
  if (!pairs.empty()) {
    out_ << "<p>Properties with parameters are read like a method call and assigned by "
            "assigning to that call.</p>\n";
    for (const HelpMember *m : pairs) Entry("methods", owner, *m, true);
  }
  SectionEnd();
}

void HelpPageBuilder::Entries(const char *id, const char *heading, const char *group,
                              const HelpOwner &owner, const MemberList &list, bool keepExtends) {
  if (list.empty()) return;
  Section(id, heading);
  HiddenNote(list);
  for (const HelpMember *m : list) Entry(group, owner, *m, keepExtends);
  SectionEnd();
}

void HelpPageBuilder::Entry(const char *group, const HelpOwner &owner, const HelpMember &m,
                            bool keepExtends) {
  const MemberDescription *d = owner.description.Member(group, m.key);
  const Declaration &declaration = m.declaration;
  out_ << "<div class=\"member\">\n<h3>" << markup_.Signature(declaration, keepExtends)
       << HiddenMark(m) << "</h3>\n";
  if (m.accessorPair) out_ << "<p>" << markup_.Assignment(declaration) << "</p>\n";
  out_ << "<p>" << markup_.Prose(d != nullptr ? d->summary : Summary(owner, group, m)) << "</p>\n";
  bool any = false;
  for (const Parameter &p : declaration.parameters) {
    // This matches the signature above, which was given the same flag.
    if (p.extends && !keepExtends) continue;
    // The table opens at the first parameter that is shown, so a method whose only parameter is a
    // left-out extends one gets no empty table. `any` later tells whether there is a table to
    // close.
    if (!any) TableHead({"Parameter", "Type", "Description"});
    any = true;
    std::string text;
    if (d != nullptr) {
      // The loop does not stop at a match, so of two entries for one parameter the last counts. An
      // empty text is treated like a missing one and replaced by the generated text below.
      for (const auto &[name, said] : d->parameters) {
        if (SameName(name, p.name)) text = said;
      }
    }
    if (text.empty()) text = GeneratedParameterText(p);
    Row({"<code>" + EscapeHtml(HelpMarkup::ParameterName(p)) + "</code>",
         markup_.Type(TypeRef{.name = p.type.name, .isArray = false}), markup_.Prose(text)});
  }
  if (any) TableEnd();
  if (declaration.result) {
    // Where nothing says more, the type is the whole description.
    const std::string said = d != nullptr ? d->returns : "";
    // An accessor pair is labelled as a value whatever its group. The string_view makes == compare
    // characters; on plain pointers it would compare addresses.
    const char *label = m.accessorPair                        ? "Value: "
                        : std::string_view(group) == "events" ? "The handler returns: "
                                                              : "Returns: ";
    out_ << "<p>" << label << markup_.Type(*declaration.result)
         << (m.accessorPair ? ", read and assigned." : ".");
    if (!said.empty()) out_ << " " << markup_.Prose(said);
    out_ << "</p>\n";
  }
  out_ << "</div>\n";
}

// Exactly "enumerations" gives members with values; any other group is laid out as structures. The
// group also selects where Summary looks, so it must be the name the descriptions are filed under.
void HelpPageBuilder::TypeEntries(const char *group, const HelpOwner &owner,
                                  const std::vector<HelpMember> &list) {
  if (list.empty()) return;
  const bool enumerations = std::string_view(group) == "enumerations";
  if (enumerations) {
    Section("enumerations", "Enumerations");
  } else {
    Section("structures", "Structures");
  }
  HiddenNote(Pointers(list));
  for (const HelpMember &m : list) {
    out_ << "<div class=\"type\">\n<h3><code>" << (enumerations ? "Enum " : "Structure ")
         << EscapeHtml(m.name);
    // An enumeration with no type name gets no As clause; in the model that means Integer.
    if (enumerations && !m.type.name.empty()) out_ << " As " << markup_.Type(m.type);
    out_ << "</code>" << HiddenMark(m) << "</h3>\n<p>" << markup_.Prose(Summary(owner, group, m))
         << "</p>\n";
    if (m.fields.empty()) {
      out_ << "<p>" << (enumerations ? "It has no member." : "It has no field.") << "</p>\n";
    } else {
      if (enumerations) {
        TableHead({"Member", "Value"});
      } else {
        TableHead({"Field", "Type"});
      }
      for (const HelpField &f : m.fields) {
        Row({"<code>" + EscapeHtml(f.name) + "</code>",
             enumerations ? "<code>" + EscapeHtml(f.text) + "</code>"
                          : markup_.Type(TypeRef{.name = f.text, .isArray = false})});
      }
      TableEnd();
    }
    out_ << "</div>\n";
  }
  SectionEnd();
}

void HelpPageBuilder::Samples(const CodeBlocks &samples) {
  Section("sample-code", "Sample code");
  for (const std::vector<std::string> &lines : samples) {
    // No line break follows the opening tags, since inside pre it would show as an empty first
    // line.
    out_ << "<pre><code>";
    for (const std::string &line : lines) out_ << EscapeHtml(line) << "\n";
    out_ << "</code></pre>\n";
  }
  SectionEnd();
}

void HelpPageBuilder::Compatibility() {
  Section("compatibility", "Compatibility");
  if (model_.targets.empty()) {
    out_ << "<p>No target is known.</p>\n";
  } else {
    TableHead({"Target", "First Xojo version that reads it"});
    for (const HelpTarget &t : model_.targets) {
      // A target without a first version keeps its row and reads "not known"; only an empty target
      // list replaces the table with a sentence.
      Row({EscapeHtml(t.part), t.firstVersion.empty() ? "not known" : EscapeHtml(t.firstVersion)});
    }
    TableEnd();
  }
  SectionEnd();
}

// The index link is written unconditionally, so the list has an entry even when `names` holds
// nothing but the page itself.
void HelpPageBuilder::SeeAlso(const ListedOnce &names, const std::string &self) {
  Section("see-also", "See also");
  out_ << "<ul>\n<li><a href=\"index.html\">" << EscapeHtml(title_) << " help</a></li>\n";
  for (const std::string &name : names.Names()) {
    if (!SameName(name, self)) out_ << "<li>" << markup_.SeeAlsoLink(name) << "</li>\n";
  }
  out_ << "</ul>\n";
  SectionEnd();
}

}  // namespace zrk::host
