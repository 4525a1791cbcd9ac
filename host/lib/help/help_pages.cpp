#include "host/lib/help/help_pages.h"

#include <algorithm>
#include <sstream>

#include "host/lib/help/help_style.h"
#include "host/lib/text/listed_once.h"

namespace zrk::host {

namespace {

std::string Escape(const std::string &text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

class PageWriter {
 public:
  PageWriter(const HelpModel &model, const HelpDescriptions &descriptions)
      : model_(model),
        descriptions_(descriptions),
        title_(HelpTitle(model, descriptions)),
        names_(model) {}

  const HelpPageNames &Names() const { return names_; }

  // A class of ours links to its page; any other name is plain code.
  std::string ClassLink(const std::string &name) const {
    const HelpClass *c = model_.FindClass(name);
    if (c == nullptr) return "<code>" + Escape(name) + "</code>";
    return "<a href=\"" + Escape(names_.Of(*c)) + "\"><code>" + Escape(name) + "</code></a>";
  }

  std::string Type(const TypeRef &type) const {
    const std::string text = TypeText(TypeRef{.name = type.name, .isArray = false});
    const HelpClass *c = model_.FindClass(type.name);
    std::string out = Escape(text);
    if (c != nullptr) out = "<a href=\"" + Escape(names_.Of(*c)) + "\">" + out + "</a>";
    return type.isArray ? out + "()" : out;
  }

  // Text from the descriptions: `backquotes` mark code, and code that
  // names one of our classes links to it.
  std::string Prose(const std::string &text) const {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t open = text.find('`', at);
      const std::size_t close = open == std::string::npos ? open : text.find('`', open + 1);
      if (close == std::string::npos) {
        out += Escape(text.substr(at));
        break;
      }
      out += Escape(text.substr(at, open - at));
      out += ClassLink(text.substr(open + 1, close - open - 1));
      at = close + 1;
    }
    return out;
  }

  // name(parameter As Type, ...) As Result, as Xojo code reads it; the
  // extends parameter of a module method is the object it is called on.
  std::string Signature(const Declaration &d, bool keepExtends = true) const {
    std::string out = "<code>" + Escape(d.name);
    std::string list;
    bool any = false;
    for (const Parameter &p : d.parameters) {
      if (p.extends && !keepExtends) continue;
      if (any) list += ", ";
      any = true;
      if (p.extends) list += "extends ";
      if (p.assigns) list += "assigns ";
      list += Escape(p.name) + (p.type.isArray ? "()" : "") + " As " +
              Type(TypeRef{.name = p.type.name, .isArray = false});
    }
    if (any || (d.hasParameterList && keepExtends)) out += "(" + list + ")";
    if (d.result) out += " As " + Type(*d.result);
    return out + "</code>";
  }

  // The assignment form of an accessor pair: name(parameters) = value.
  std::string Assignment(const Declaration &d) const {
    std::string list;
    for (const Parameter &p : d.parameters) {
      if (p.extends) continue;
      list += (list.empty() ? "" : ", ") + Escape(p.name);
    }
    return "<code>" + Escape(d.name) + (list.empty() ? "" : "(" + list + ")") + " = value</code>";
  }

  std::string Name(const HelpMember &m) const {
    return "<code>" + Escape(m.name) + "</code>" + HiddenMark(m);
  }

  static std::string HiddenMark(const HelpMember &m) {
    return m.hidden ? " <span class=\"hidden\">(hidden)</span>" : "";
  }

  void Head(const std::string &title) {
    out_ << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         << "<title>" << Escape(title) << "</title>\n"
         << "<style>" << kStyle << "</style>\n</head>\n<body>\n";
  }

  void Nav(const std::string &here) {
    out_ << "<nav><a href=\"index.html\">" << Escape(title_) << " help</a> &rsaquo; "
         << Escape(here) << "</nav>\n<main>\n";
  }

  void Paragraphs(const std::vector<std::string> &paragraphs) {
    for (const std::string &p : paragraphs) out_ << "<p>" << Prose(p) << "</p>\n";
  }

  // The notes every page carries, in one aside that the first heads.
  void Notes() {
    out_ << "</main>\n";
    const std::vector<HelpNote> &notes = descriptions_.notes;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      const std::string id = Escape(notes[i].id);
      const std::string heading = Escape(notes[i].heading);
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

  static bool IsHidden(const HelpMember &m) { return m.hidden; }
  static bool IsHidden(const HelpMember *m) { return m->hidden; }

  template <typename List>
  void HiddenNote(const List &members) {
    if (std::any_of(members.begin(), members.end(), [](const auto &m) { return IsHidden(m); })) {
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

  void Constants(const TypeDescription &d, const std::vector<HelpMember> &list) {
    if (list.empty()) return;
    Section("constants", "Constants");
    HiddenNote(list);
    TableHead({"Constant", "Value", "Description"});
    for (const HelpMember &m : list) {
      Row({Name(m), "<code>" + Escape(m.value) + "</code>", Prose(d.Of("constants", m.key))});
    }
    TableEnd();
    SectionEnd();
  }

  void Properties(const char *id, const char *heading, const char *group, const TypeDescription &d,
                  const std::vector<HelpMember> &list) {
    if (list.empty()) return;
    Section(id, heading);
    HiddenNote(list);
    TableHead({"Property", "Type", "Access", "Description"});
    for (const HelpMember &m : list) {
      Row({Name(m), Type(m.type), m.readOnly ? "read-only" : "read and assign",
           Prose(d.Of(group, m.key))});
    }
    TableEnd();
    SectionEnd();
  }

  // Methods with the assignment form under each accessor pair.
  void Methods(const char *id, const char *heading, const char *column, const char *group,
               const TypeDescription &d, const std::vector<const HelpMember *> &list) {
    if (list.empty()) return;
    Section(id, heading);
    HiddenNote(list);
    const bool pairs =
        std::any_of(list.begin(), list.end(), [](const HelpMember *m) { return m->accessorPair; });
    if (pairs) {
      out_ << "<p>A member shown with <code>= value</code> is read like a method call and "
              "assigned by assigning to that call.</p>\n";
    }
    TableHead({column, "Description"});
    for (const HelpMember *m : list) {
      std::string cell = Signature(m->declaration) + HiddenMark(*m);
      if (m->accessorPair) cell += "<br>" + Assignment(m->declaration);
      Row({cell, Prose(d.Of(group, m->key))});
    }
    TableEnd();
    SectionEnd();
  }

  void Events(const TypeDescription &d, const std::vector<HelpMember> &list) {
    if (list.empty()) return;
    Section("events", "Events");
    HiddenNote(list);
    TableHead({"Event", "Description"});
    for (const HelpMember &m : list) {
      Row({Signature(m.declaration) + HiddenMark(m), Prose(d.Of("events", m.key))});
    }
    TableEnd();
    SectionEnd();
  }

  std::string ClassPage(const HelpClass &c) {
    const TypeDescription &d = DescriptionOf(descriptions_.classes, c.name);
    Head(c.name + " class - " + title_);
    Nav(c.name);
    out_ << "<h1>" << Escape(c.name) << " class</h1>\n";
    if (c.superName) {
      out_ << "<p>Inherits " << ClassLink(*c.superName);
      if (model_.FindClass(*c.superName) == nullptr) {
        out_ << ", a class this plug-in does not declare";
      } else {
        out_ << ", whose members it has too";
      }
      out_ << ".</p>\n";
    }
    out_ << "<p>" << Prose(d.summary) << "</p>\n";
    std::string subclasses;
    for (const HelpClass &other : model_.classes) {
      if (other.superName && SameName(*other.superName, c.name)) {
        subclasses += (subclasses.empty() ? "" : ", ") + ClassLink(other.name);
      }
    }
    if (!subclasses.empty()) out_ << "<p>Subclasses: " << subclasses << ".</p>\n";

    std::vector<const HelpMember *> constructors;
    std::vector<const HelpMember *> methods;
    for (const HelpMember &m : c.methods) {
      (m.declaration.IsConstructor() ? constructors : methods).push_back(&m);
    }
    std::vector<const HelpMember *> sharedMethods;
    for (const HelpMember &m : c.sharedMethods) sharedMethods.push_back(&m);

    Constants(d, c.constants);
    Properties("properties", "Properties", "properties", d, c.properties);
    Methods("constructors", "Constructors", "Constructor", "methods", d, constructors);
    Methods("methods", "Methods", "Method", "methods", d, methods);
    Events(d, c.events);
    Properties("shared-properties", "Shared properties", "sharedProperties", d, c.sharedProperties);
    Methods("shared-methods", "Shared methods", "Method", "sharedMethods", d, sharedMethods);
    Notes();
    return Take();
  }

  std::string ExtensionPage(const HelpExtension &e) {
    const TypeDescription &d = DescriptionOf(descriptions_.extensions, e.extendedClass);
    Head(e.extendedClass + " extension - " + title_);
    Nav(e.extendedClass + " extension");
    out_ << "<h1>" << Escape(e.extendedClass) << " extension</h1>\n";
    out_ << "<p>" << Prose(d.summary) << "</p>\n";

    // The conversions as Xojo code calls them, the same in both forms.
    Section("conversion", "Conversion");
    TableHead({"Method", "Description"});
    ListedOnce seen;
    for (const std::vector<HelpMember> *list : {&e.methods, &e.moduleMethods}) {
      for (const HelpMember &m : *list) {
        if (!seen.Add(m.key)) continue;
        Row({Signature(m.declaration, false) + HiddenMark(m), Prose(d.Of("methods", m.key))});
      }
    }
    TableEnd();
    out_ << "<p>Xojo code calls it on any <code>" << Escape(e.extendedClass)
         << "</code>, as a member of the control, whichever form the host received.</p>\n";
    SectionEnd();

    Section("forms", "How the host receives it");
    out_ << "<p>The plug-in hands it to the host in the form the host's version takes.</p>\n";
    if (e.asClassExtension) {
      out_ << "<h3>As a class extension of <code>" << Escape(e.extendedClass) << "</code></h3>\n"
           << "<ul>\n";
      for (const HelpMember &m : e.methods) {
        out_ << "<li>Method " << Signature(m.declaration) << HiddenMark(m) << "</li>\n";
      }
      out_ << "</ul>\n";
    }
    if (e.moduleName) {
      out_ << "<h3>As the module <code>" << Escape(*e.moduleName) << "</code></h3>\n<ul>\n";
      for (const HelpMember &m : e.moduleMethods) {
        out_ << "<li>Method " << Signature(m.declaration) << HiddenMark(m) << "</li>\n";
      }
      for (const HelpMember &m : e.moduleProperties) {
        out_ << "<li>Property <code>" << Escape(m.name) << " As " << Type(m.type) << "</code>"
             << (m.readOnly ? ", read-only" : "") << HiddenMark(m) << ": "
             << Prose(d.Of("properties", m.key)) << "</li>\n";
      }
      out_ << "</ul>\n";
      HiddenNote(e.moduleProperties);
    }
    SectionEnd();
    Notes();
    return Take();
  }

  // Links to the sections the plug-in has, then to the notes.
  void Contents() {
    std::vector<std::string> links;
    if (!model_.classes.empty()) links.push_back("<a href=\"#classes\">Classes</a>");
    if (!model_.extensions.empty()) {
      links.push_back("<a href=\"#extensions\">Extensions of the host's controls</a>");
    }
    for (const HelpNote &n : descriptions_.notes) {
      links.push_back("<a href=\"#" + Escape(n.id) + "\">" + Escape(n.heading) + "</a>");
    }
    if (links.empty()) return;
    out_ << "<p>On this page: ";
    for (std::size_t i = 0; i < links.size(); ++i) out_ << (i > 0 ? ", " : "") << links[i];
    out_ << ".</p>\n";
  }

  void ClassTable() {
    if (model_.classes.empty()) return;
    Section("classes", "Classes");
    TableHead({"Class", "Inherits", "Description"});
    for (const HelpClass &c : model_.classes) {
      Row({ClassLink(c.name), c.superName ? ClassLink(*c.superName) : "",
           Prose(DescriptionOf(descriptions_.classes, c.name).summary)});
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
        for (const HelpMember &m : *list) adds.Add(Signature(m.declaration, false));
      }
      Row({"<a href=\"" + Escape(names_.Of(e)) + "\"><code>" + Escape(e.extendedClass) +
               "</code></a>",
           adds.Joined("<br>"),
           Prose(DescriptionOf(descriptions_.extensions, e.extendedClass).summary)});
    }
    TableEnd();
    SectionEnd();
  }

  std::string IndexPage() {
    Head(title_ + " help");
    out_ << "<main>\n<h1>" << Escape(title_) << "</h1>\n";
    Paragraphs(descriptions_.overview);
    Contents();
    ClassTable();
    ExtensionTable();
    Notes();
    return Take();
  }

 private:
  static const TypeDescription &DescriptionOf(const std::map<std::string, TypeDescription> &map,
                                              const std::string &name) {
    static const TypeDescription none;
    const auto found = map.find(name);
    return found == map.end() ? none : found->second;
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
