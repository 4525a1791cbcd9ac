/*
 * Writes the index page in one pass, each step appending its HTML to the stream inherited from
 * HelpPageBuilder. A table whose list in the model is empty writes nothing, heading included.
 * Contents repeats the same emptiness tests and the same section ids ahead of the tables, so a
 * section that is added, renamed or made conditional has to change in both places. In the
 * summaries, text from the descriptions comes first and generated text fills the gaps.
 */
#include "host/lib/help/help_index_page.h"

#include "host/lib/help/help_generated_text.h"
#include "host/lib/help/help_page_builder.h"

namespace zrk::host {

namespace {

// Adds no fields to the builder. The page gathers in the inherited stream, so an instance serves
// one page; RenderIndexPage makes a new one for each call.
class IndexWriter : public HelpPageBuilder {
 public:
  using HelpPageBuilder::HelpPageBuilder;

  // The calls stand in page order. Head must come first and Take last, as Take hands over what the
  // others wrote.
  std::string IndexPage() {
    Head(title_ + " help", "index");
    out_ << "<main>\n<h1>" << EscapeHtml(title_) << "</h1>\n";
    Paragraphs(descriptions_.overview);
    Contents();
    ClassTable();
    ExtensionTable();
    ModuleTable();
    InterfaceTable();
    GlobalMethodsTable();
    Compatibility();
    Notes();
    return Take();
  }

 private:
  // Links to the sections the plug-in has, then to the notes.
  void Contents() {
    // The links are collected before they are written, so that the commas come out right whichever
    // sections are left out.
    std::vector<std::string> links;
    if (!model_.classes.empty()) links.emplace_back("<a href=\"#classes\">Classes</a>");
    if (!model_.extensions.empty()) {
      links.emplace_back("<a href=\"#extensions\">Extensions of the host's controls</a>");
    }
    if (!model_.modules.empty()) links.emplace_back("<a href=\"#modules\">Modules</a>");
    if (!model_.interfaces.empty()) links.emplace_back("<a href=\"#interfaces\">Interfaces</a>");
    if (!model_.globalMethods.empty()) {
      links.emplace_back("<a href=\"#global-methods\">Global methods</a>");
    }
    // Added without a condition, so the list is never empty and the sentence always has something
    // to name.
    links.emplace_back("<a href=\"#compatibility\">Compatibility</a>");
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
      // The superclass goes through SeeAlsoLink, since it is often a class of Xojo and not of the
      // plug-in; a class without one leaves the cell empty.
      Row({markup_.ClassLink(c.name), c.superName ? markup_.SeeAlsoLink(*c.superName) : "",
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
        // Dropping the extends parameter makes the two forms print alike: `Foo(extends c As
        // Control) As X` from the module and `Foo() As X` from the class extension both become
        // `Foo As X`, which is then listed once.
        for (const HelpMember &m : *list) adds.Add(markup_.Signature(m.declaration, false));
      }
      const std::string &summary = DescriptionOf(descriptions_.extensions, e.extendedClass).summary;
      // The link is built by hand because Href does not search the extensions: ClassLink would
      // leave a host control as plain code.
      Row({"<a href=\"" + EscapeHtml(names_.Of(e)) + "\"><code>" + EscapeHtml(e.extendedClass) +
               "</code></a>",
           adds.Joined("<br>"),
           markup_.Prose(summary.empty() ? GeneratedExtensionSummary(e) : summary)});
    }
    TableEnd();
    SectionEnd();
  }

  void ModuleTable() {
    if (model_.modules.empty()) return;
    Section("modules", "Modules");
    TableHead({"Module", "Description"});
    for (const HelpModule &m : model_.modules) {
      const std::string &summary = DescriptionOf(descriptions_.modules, m.name).summary;
      Row({markup_.ClassLink(m.name),
           markup_.Prose(summary.empty() ? GeneratedModuleSummary(m) : summary)});
    }
    TableEnd();
    SectionEnd();
  }

  void InterfaceTable() {
    if (model_.interfaces.empty()) return;
    Section("interfaces", "Interfaces");
    TableHead({"Interface", "Methods", "Description"});
    for (const HelpInterface &i : model_.interfaces) {
      ListedOnce methods;
      // Here the signature keeps its empty parentheses, unlike in the extension table.
      for (const HelpMember &m : i.methods) methods.Add(markup_.Signature(m.declaration));
      const std::string &summary = DescriptionOf(descriptions_.interfaces, i.name).summary;
      Row({markup_.ClassLink(i.name), methods.Joined("<br>"),
           markup_.Prose(summary.empty() ? GeneratedInterfaceSummary(i) : summary)});
    }
    TableEnd();
    SectionEnd();
  }

  // Each global method by name to their page, with its signature.
  void GlobalMethodsTable() {
    if (model_.globalMethods.empty()) return;
    // An empty description stands in when none is given, so that `d` can be a reference in both
    // cases and the tests for an empty summary still work.
    static const TypeDescription none;
    const TypeDescription &d = descriptions_.globalMethods ? *descriptions_.globalMethods : none;
    // An empty owner name is how GeneratedMemberSummary recognises a global method.
    const std::string noOwner;
    const HelpOwner owner{.name = noOwner, .description = d};
    Section("global-methods", "Global methods");
    out_ << "<p>" << markup_.Prose(d.summary.empty() ? GeneratedGlobalMethodsSummary() : d.summary)
         << "</p>\n";
    TableHead({"Method", "Declaration", "Description"});
    // Hidden methods get a row too, with a mark. Every row links to the one page the global
    // methods share, not to a place within it.
    for (const HelpMember &m : model_.globalMethods) {
      Row({"<a href=\"" + EscapeHtml(names_.GlobalMethods()) + "\"><code>" + EscapeHtml(m.name) +
               "</code></a>" + HiddenMark(m),
           markup_.Signature(m.declaration), markup_.Prose(Summary(owner, "methods", m))});
    }
    TableEnd();
    SectionEnd();
  }
};

}  // namespace

std::string RenderIndexPage(const HelpModel &model, const HelpDescriptions &descriptions) {
  return IndexWriter(model, descriptions).IndexPage();
}

}  // namespace zrk::host
