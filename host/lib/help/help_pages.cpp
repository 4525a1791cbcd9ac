#include "host/lib/help/help_pages.h"

#include <algorithm>
#include <sstream>

#include "host/lib/help/help_generated_text.h"
#include "host/lib/help/help_markup.h"
#include "host/lib/help/help_style.h"
#include "host/lib/text/listed_once.h"

namespace zrk::host {

namespace {

using MemberList = std::vector<const HelpMember *>;
using Blocks = std::vector<std::vector<std::string>>;

MemberList Pointers(const std::vector<HelpMember> &list) {
  MemberList out;
  for (const HelpMember &m : list) out.push_back(&m);
  return out;
}

// The types a page's members name, each once, in the order first named.
void CollectTypes(const HelpMember &m, ListedOnce &types) {
  if (!m.type.name.empty()) types.Add(m.type.name);
  for (const Parameter &p : m.declaration.parameters) types.Add(p.type.name);
  if (m.declaration.result) types.Add(m.declaration.result->name);
}

class PageWriter {
 public:
  PageWriter(const HelpModel &model, const HelpDescriptions &descriptions)
      : model_(model),
        descriptions_(descriptions),
        title_(HelpTitle(model, descriptions)),
        names_(model),
        markup_(model, names_) {}

  const HelpPageNames &Names() const { return names_; }

  std::string ClassPage(const HelpClass &c) {
    const TypeDescription &d = DescriptionOf(descriptions_.classes, c.name);
    Head(c.name + " class - " + title_, "class");
    Nav(c.name);
    out_ << "<h1>" << EscapeHtml(c.name) << " class</h1>\n";
    Section("description", "Description");
    if (c.superName) {
      out_ << "<p>Inherits " << markup_.SeeAlsoLink(*c.superName);
      out_ << (markup_.Declares(*c.superName) ? ", whose members it has too"
                                              : ", a class this plug-in does not declare");
      out_ << ".</p>\n";
    }
    out_ << "<p>" << markup_.Prose(d.summary.empty() ? GeneratedClassSummary(c) : d.summary)
         << "</p>\n";
    const std::string subclasses = Subclasses(c);
    if (!subclasses.empty()) out_ << "<p>Subclasses: " << subclasses << ".</p>\n";
    SectionEnd();

    MemberList constructors;
    MemberList methods;
    MemberList pairs;
    for (const HelpMember &m : c.methods) {
      if (m.accessorPair) {
        pairs.push_back(&m);
      } else {
        (m.declaration.IsConstructor() ? constructors : methods).push_back(&m);
      }
    }
    const Owner owner{.name = c.name, .description = d};
    Properties("properties", "Properties", "properties", owner, Pointers(c.properties), pairs);
    Entries("constructors", "Constructors", "methods", owner, constructors);
    Entries("methods", "Methods", "methods", owner, methods);
    Entries("events", "Events", "events", owner, Pointers(c.events));
    Constants(owner, c.constants);
    Properties("shared-properties", "Shared properties", "sharedProperties", owner,
               Pointers(c.sharedProperties), {});
    Entries("shared-methods", "Shared methods", "sharedMethods", owner, Pointers(c.sharedMethods));
    Samples(d.samples.empty() ? Blocks{GeneratedClassSample(c)} : d.samples);
    Compatibility();

    ListedOnce seeAlso;
    if (c.superName) seeAlso.Add(*c.superName);
    for (const HelpClass &other : model_.classes) {
      if (other.superName && SameName(*other.superName, c.name)) seeAlso.Add(other.name);
    }
    for (const auto *list :
         {&c.properties, &c.methods, &c.events, &c.sharedProperties, &c.sharedMethods}) {
      for (const HelpMember &m : *list) CollectTypes(m, seeAlso);
    }
    SeeAlso(seeAlso, c.name);
    Notes();
    return Take();
  }

  std::string ExtensionPage(const HelpExtension &e) {
    const TypeDescription &d = DescriptionOf(descriptions_.extensions, e.extendedClass);
    Head(e.extendedClass + " extension - " + title_, "extension");
    Nav(e.extendedClass + " extension");
    out_ << "<h1>" << EscapeHtml(e.extendedClass) << " extension</h1>\n";
    Section("description", "Description");
    out_ << "<p>" << markup_.Prose(d.summary.empty() ? GeneratedExtensionSummary(e) : d.summary)
         << "</p>\n";
    SectionEnd();

    // The conversions as Xojo code calls them, the same in both forms.
    MemberList conversions;
    ListedOnce seen;
    for (const std::vector<HelpMember> *list : {&e.methods, &e.moduleMethods}) {
      for (const HelpMember &m : *list) {
        if (seen.Add(m.key)) conversions.push_back(&m);
      }
    }
    const Owner owner{.name = e.extendedClass, .description = d};
    Entries("conversion", "Conversion", "methods", owner, conversions, false);
    out_ << "<p>Xojo code calls it on any <code>" << EscapeHtml(e.extendedClass)
         << "</code>, as a member of the control, whichever form the host received.</p>\n";

    Section("forms", "How the host receives it");
    out_ << "<p>The plug-in hands it to the host in the form the host's version takes.</p>\n";
    if (e.asClassExtension) {
      out_ << "<h3>As a class extension of <code>" << EscapeHtml(e.extendedClass)
           << "</code></h3>\n<ul>\n";
      for (const HelpMember &m : e.methods) {
        out_ << "<li>Method " << markup_.Signature(m.declaration) << HiddenMark(m) << "</li>\n";
      }
      out_ << "</ul>\n";
    }
    if (e.moduleName) {
      out_ << "<h3>As the module <code>" << EscapeHtml(*e.moduleName) << "</code></h3>\n<ul>\n";
      for (const HelpMember &m : e.moduleMethods) {
        out_ << "<li>Method " << markup_.Signature(m.declaration) << HiddenMark(m) << "</li>\n";
      }
      for (const HelpMember &m : e.moduleProperties) {
        out_ << "<li>Property <code>" << EscapeHtml(m.name) << " As " << markup_.Type(m.type)
             << "</code>" << (m.readOnly ? ", read-only" : "") << HiddenMark(m) << ": "
             << markup_.Prose(Summary(owner, "properties", m)) << "</li>\n";
      }
      out_ << "</ul>\n";
      HiddenNote(e.moduleProperties);
    }
    SectionEnd();
    Samples(d.samples.empty() ? Blocks{GeneratedExtensionSample(e)} : d.samples);
    Compatibility();
    ListedOnce seeAlso;
    seeAlso.Add(e.extendedClass);
    for (const HelpMember *m : conversions) CollectTypes(*m, seeAlso);
    SeeAlso(seeAlso, "");
    Notes();
    return Take();
  }

  std::string IndexPage() {
    Head(title_ + " help", "index");
    out_ << "<main>\n<h1>" << EscapeHtml(title_) << "</h1>\n";
    Paragraphs(descriptions_.overview);
    Contents();
    ClassTable();
    ExtensionTable();
    Compatibility();
    Notes();
    return Take();
  }

 private:
  struct Owner {
    const std::string &name;
    const TypeDescription &description;
  };

  static const TypeDescription &DescriptionOf(const std::map<std::string, TypeDescription> &map,
                                              const std::string &name) {
    static const TypeDescription none;
    const auto found = map.find(name);
    return found == map.end() ? none : found->second;
  }

  static std::string Summary(const Owner &owner, const char *group, const HelpMember &m) {
    const MemberDescription *d = owner.description.Member(group, m.key);
    return d != nullptr ? d->summary : GeneratedMemberSummary(owner.name, m, group);
  }

  static std::string HiddenMark(const HelpMember &m) {
    return m.hidden ? " <span class=\"hidden\">(hidden)</span>" : "";
  }

  std::string Subclasses(const HelpClass &c) const {
    std::string out;
    for (const HelpClass &other : model_.classes) {
      if (other.superName && SameName(*other.superName, c.name)) {
        out += (out.empty() ? "" : ", ") + markup_.ClassLink(other.name);
      }
    }
    return out;
  }

  void Head(const std::string &title, const char *kind) {
    out_ << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         << "<title>" << EscapeHtml(title) << "</title>\n"
         << "<style>" << kStyle << "</style>\n</head>\n<body data-page=\"" << kind << "\">\n";
  }

  void Nav(const std::string &here) {
    out_ << "<nav><a href=\"index.html\">" << EscapeHtml(title_) << " help</a> &rsaquo; "
         << EscapeHtml(here) << "</nav>\n<main>\n";
  }

  void Paragraphs(const std::vector<std::string> &paragraphs) {
    for (const std::string &p : paragraphs) out_ << "<p>" << markup_.Prose(p) << "</p>\n";
  }

  // The notes every page carries, in one aside that the first heads.
  void Notes() {
    out_ << "</main>\n";
    const std::vector<HelpNote> &notes = descriptions_.notes;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      const std::string id = EscapeHtml(notes[i].id);
      const std::string heading = EscapeHtml(notes[i].heading);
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

  template <typename List>
  void HiddenNote(const List &members) {
    const auto hidden = [](const auto &m) {
      if constexpr (std::is_pointer_v<std::decay_t<decltype(m)>>) {
        return m->hidden;
      } else {
        return m.hidden;
      }
    };
    if (std::any_of(members.begin(), members.end(), hidden)) {
      out_ << "<p>Members marked hidden are left out of the IDE's auto-completion; code can "
              "still use them.</p>\n";
    }
  }

  void TableHead(std::initializer_list<const char *> columns) {
    out_ << "<table>\n<thead><tr>";
    for (const char *c : columns) out_ << "<th scope=\"col\">" << c << "</th>";
    out_ << "</tr></thead>\n<tbody>\n";
  }
  void TableEnd() { out_ << "</tbody>\n</table>\n"; }

  void Row(std::initializer_list<std::string> cells) {
    out_ << "<tr>";
    for (const std::string &c : cells) out_ << "<td>" << c << "</td>";
    out_ << "</tr>\n";
  }

  void Section(const char *id, const char *heading) {
    out_ << "<section id=\"" << id << "\">\n<h2>" << heading << "</h2>\n";
  }
  void SectionEnd() { out_ << "</section>\n"; }

  void Constants(const Owner &owner, const std::vector<HelpMember> &list) {
    if (list.empty()) return;
    Section("constants", "Constants");
    HiddenNote(list);
    TableHead({"Constant", "Value", "Description"});
    for (const HelpMember &m : list) {
      Row({"<code>" + EscapeHtml(m.name) + "</code>" + HiddenMark(m),
           "<code>" + EscapeHtml(m.value) + "</code>",
           markup_.Prose(Summary(owner, "constants", m))});
    }
    TableEnd();
    SectionEnd();
  }

  // Plain properties in a table; accessor pairs after it, as properties
  // with parameters, each read like a call and assigned to like one.
  void Properties(const char *id, const char *heading, const char *group, const Owner &owner,
                  const MemberList &list, const MemberList &pairs) {
    if (list.empty() && pairs.empty()) return;
    Section(id, heading);
    HiddenNote(list);
    if (!list.empty()) {
      TableHead({"Property", "Type", "Access", "Description"});
      for (const HelpMember *m : list) {
        Row({"<code>" + EscapeHtml(m->name) + "</code>" + HiddenMark(*m), markup_.Type(m->type),
             m->readOnly ? "read-only" : "read and assign",
             markup_.Prose(Summary(owner, group, *m))});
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

  // One entry per member: its signature, its description, its parameters
  // and its result.
  void Entries(const char *id, const char *heading, const char *group, const Owner &owner,
               const MemberList &list, bool keepExtends = true) {
    if (list.empty()) return;
    Section(id, heading);
    HiddenNote(list);
    for (const HelpMember *m : list) Entry(group, owner, *m, keepExtends);
    SectionEnd();
  }

  void Entry(const char *group, const Owner &owner, const HelpMember &m, bool keepExtends) {
    const MemberDescription *d = owner.description.Member(group, m.key);
    const Declaration &declaration = m.declaration;
    out_ << "<div class=\"member\">\n<h3>" << markup_.Signature(declaration, keepExtends)
         << HiddenMark(m) << "</h3>\n";
    if (m.accessorPair) out_ << "<p>" << markup_.Assignment(declaration) << "</p>\n";
    out_ << "<p>" << markup_.Prose(d != nullptr ? d->summary : Summary(owner, group, m))
         << "</p>\n";
    bool any = false;
    for (const Parameter &p : declaration.parameters) {
      if (p.extends && !keepExtends) continue;
      if (!any) TableHead({"Parameter", "Type", "Description"});
      any = true;
      std::string text;
      if (d != nullptr) {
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
      const std::string said = d != nullptr ? d->returns : "";
      out_ << "<p>" << (m.accessorPair ? "Value: " : "Returns: ")
           << markup_.Type(*declaration.result) << ". "
           << markup_.Prose(said.empty() ? GeneratedResultText(*declaration.result) : said)
           << "</p>\n";
    }
    out_ << "</div>\n";
  }

  void Samples(const Blocks &samples) {
    Section("sample-code", "Sample code");
    for (const std::vector<std::string> &lines : samples) {
      out_ << "<pre><code>";
      for (const std::string &line : lines) out_ << EscapeHtml(line) << "\n";
      out_ << "</code></pre>\n";
    }
    SectionEnd();
  }

  void Compatibility() {
    Section("compatibility", "Compatibility");
    if (model_.targets.empty()) {
      out_ << "<p>No target is known.</p>\n";
    } else {
      TableHead({"Target", "First Xojo version that reads it"});
      for (const HelpTarget &t : model_.targets) {
        Row({EscapeHtml(t.part),
             t.firstVersion.empty() ? "not known" : EscapeHtml(t.firstVersion)});
      }
      TableEnd();
    }
    SectionEnd();
  }

  void SeeAlso(const ListedOnce &names, const std::string &self) {
    Section("see-also", "See also");
    out_ << "<ul>\n<li><a href=\"index.html\">" << EscapeHtml(title_) << " help</a></li>\n";
    for (const std::string &name : names.Names()) {
      if (!SameName(name, self)) out_ << "<li>" << markup_.SeeAlsoLink(name) << "</li>\n";
    }
    out_ << "</ul>\n";
    SectionEnd();
  }

  // Links to the sections the plug-in has, then to the notes.
  void Contents() {
    std::vector<std::string> links;
    if (!model_.classes.empty()) links.push_back("<a href=\"#classes\">Classes</a>");
    if (!model_.extensions.empty()) {
      links.push_back("<a href=\"#extensions\">Extensions of the host's controls</a>");
    }
    links.push_back("<a href=\"#compatibility\">Compatibility</a>");
    for (const HelpNote &n : descriptions_.notes) {
      links.push_back("<a href=\"#" + EscapeHtml(n.id) + "\">" + EscapeHtml(n.heading) + "</a>");
    }
    out_ << "<p>On this page: ";
    for (std::size_t i = 0; i < links.size(); ++i) out_ << (i > 0 ? ", " : "") << links[i];
    out_ << ".</p>\n";
  }

  void ClassTable() {
    if (model_.classes.empty()) return;
    Section("classes", "Classes");
    TableHead({"Class", "Inherits", "Description"});
    for (const HelpClass &c : model_.classes) {
      const std::string &summary = DescriptionOf(descriptions_.classes, c.name).summary;
      Row({markup_.ClassLink(c.name), c.superName ? markup_.ClassLink(*c.superName) : "",
           markup_.Prose(summary.empty() ? GeneratedClassSummary(c) : summary)});
    }
    TableEnd();
    SectionEnd();
  }

  void ExtensionTable() {
    if (model_.extensions.empty()) return;
    Section("extensions", "Extensions of the host's controls");
    TableHead({"Control", "Adds", "Description"});
    for (const HelpExtension &e : model_.extensions) {
      // Both forms add the same conversion: each signature once.
      ListedOnce adds;
      for (const std::vector<HelpMember> *list : {&e.methods, &e.moduleMethods}) {
        for (const HelpMember &m : *list) adds.Add(markup_.Signature(m.declaration, false));
      }
      const std::string &summary = DescriptionOf(descriptions_.extensions, e.extendedClass).summary;
      Row({"<a href=\"" + EscapeHtml(names_.Of(e)) + "\"><code>" + EscapeHtml(e.extendedClass) +
               "</code></a>",
           adds.Joined("<br>"),
           markup_.Prose(summary.empty() ? GeneratedExtensionSummary(e) : summary)});
    }
    TableEnd();
    SectionEnd();
  }

  std::string Take() {
    std::string text = out_.str();
    out_.str("");
    return text;
  }

  const HelpModel &model_;
  const HelpDescriptions &descriptions_;
  const std::string title_;
  const HelpPageNames names_;
  const HelpMarkup markup_;
  std::ostringstream out_;
};

}  // namespace

std::vector<HelpPage> RenderHelpPages(const HelpModel &model,
                                      const HelpDescriptions &descriptions) {
  PageWriter writer(model, descriptions);
  std::vector<HelpPage> pages;
  pages.push_back({.fileName = "index.html", .html = writer.IndexPage()});
  for (const HelpClass &c : model.classes) {
    pages.push_back({.fileName = writer.Names().Of(c), .html = writer.ClassPage(c)});
  }
  for (const HelpExtension &e : model.extensions) {
    pages.push_back({.fileName = writer.Names().Of(e), .html = writer.ExtensionPage(e)});
  }
  return pages;
}

}  // namespace zrk::host
