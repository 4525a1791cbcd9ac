#include "host/lib/help/help_pages.h"

#include <algorithm>

#include "host/lib/help/help_generated_text.h"
#include "host/lib/help/help_index_page.h"
#include "host/lib/help/help_page_builder.h"

namespace zrk::host {

namespace {

// The types a page's members name, each once, in the order first named.
void CollectTypes(const std::vector<HelpMember> &list, ListedOnce &types) {
  const auto add = [&types](const std::string &name) {
    if (!name.empty()) types.Add(TypeText({.name = name, .isArray = false}));
  };
  for (const HelpMember &m : list) {
    add(m.type.name);
    for (const Parameter &p : m.declaration.parameters) add(p.type.name);
    if (m.declaration.result) add(m.declaration.result->name);
  }
}

class PageWriter : public HelpPageBuilder {
 public:
  using HelpPageBuilder::HelpPageBuilder;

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
    ListedOnce subclasses;
    for (const HelpClass &other : model_.classes) {
      if (other.superName && SameName(*other.superName, c.name)) subclasses.Add(other.name);
    }
    if (!subclasses.Empty()) {
      out_ << "<p>Subclasses: ";
      for (const std::string &name : subclasses.Names()) {
        out_ << (name == subclasses.Names().front() ? "" : ", ") << markup_.ClassLink(name);
      }
      out_ << ".</p>\n";
    }
    Unlisted(c.unlisted);
    SectionEnd();
    Interfaces(c);

    MemberList properties = Pointers(c.properties);
    MemberList constructors;
    MemberList methods;
    MemberList pairs;
    for (const HelpMember &m : c.methods) {
      if (m.destructor) continue;
      if (m.accessorPair) {
        const std::vector<Parameter> &list = m.declaration.parameters;
        const bool plain =
            std::none_of(list.begin(), list.end(), [](const Parameter &p) { return !p.extends; });
        (plain && m.declaration.result ? properties : pairs).push_back(&m);
      } else {
        (m.declaration.IsConstructor() ? constructors : methods).push_back(&m);
      }
    }
    const HelpOwner owner{.name = c.name, .description = d};
    Properties("properties", "Properties", "properties", owner, properties, pairs);
    Entries("constructors", "Constructors", "methods", owner, constructors);
    Entries("methods", "Methods", "methods", owner, methods);
    Entries("events", "Events", "events", owner, Pointers(c.events));
    Constants(owner, c.constants);
    TypeEntries("enumerations", owner, c.enumerations);
    Properties("shared-properties", "Shared properties", "sharedProperties", owner,
               Pointers(c.sharedProperties), {});
    Entries("shared-methods", "Shared methods", "sharedMethods", owner, Pointers(c.sharedMethods));
    Entries("delegates", "Delegates", "delegates", owner, Pointers(c.delegates));
    Samples(d.samples.empty() ? CodeBlocks{GeneratedClassSample(c)} : d.samples);
    Compatibility();

    ListedOnce seeAlso;
    if (c.superName) seeAlso.Add(*c.superName);
    for (const std::string &name : subclasses.Names()) seeAlso.Add(name);
    for (const std::string &name : c.interfaces) seeAlso.Add(name);
    for (const auto *list : {&c.properties, &c.methods, &c.events, &c.sharedProperties,
                             &c.sharedMethods, &c.delegates}) {
      CollectTypes(*list, seeAlso);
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
         << "</p>\n<p>Xojo code calls it on any <code>" << EscapeHtml(e.extendedClass)
         << "</code>, as a member of the control, whichever form the host received.</p>\n";
    Unlisted(e.unlisted);
    SectionEnd();

    // The conversions as Xojo code calls them, the same in both forms.
    std::vector<HelpMember> conversions;
    ListedOnce seen;
    for (const std::vector<HelpMember> *list : {&e.methods, &e.moduleMethods}) {
      for (const HelpMember &m : *list) {
        if (seen.Add(m.key)) conversions.push_back(m);
      }
    }
    const HelpOwner owner{.name = e.extendedClass, .description = d};
    Entries("conversion", "Conversion", "methods", owner, Pointers(conversions), false);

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
      HiddenNote(Pointers(e.moduleProperties));
    }
    SectionEnd();
    Samples(d.samples.empty() ? CodeBlocks{GeneratedExtensionSample(e)} : d.samples);
    Compatibility();
    ListedOnce seeAlso;
    seeAlso.Add(e.extendedClass);
    CollectTypes(conversions, seeAlso);
    SeeAlso(seeAlso, "");
    Notes();
    return Take();
  }

  std::string ModulePage(const HelpModule &m) {
    const TypeDescription &d = DescriptionOf(descriptions_.modules, m.name);
    Head(m.name + " module - " + title_, "module");
    Nav(m.name);
    out_ << "<h1>" << EscapeHtml(m.name) << " module</h1>\n";
    Section("description", "Description");
    out_ << "<p>" << markup_.Prose(d.summary.empty() ? GeneratedModuleSummary(m) : d.summary)
         << "</p>\n";
    NamespaceMembers(m);
    Unlisted(m.unlisted);
    SectionEnd();
    const HelpOwner owner{.name = m.name, .description = d};
    Properties("properties", "Properties", "properties", owner, Pointers(m.properties), {});
    Entries("methods", "Methods", "methods", owner, Pointers(m.methods));
    Constants(owner, m.constants);
    TypeEntries("enumerations", owner, m.enumerations);
    TypeEntries("structures", owner, m.structures);
    Entries("delegates", "Delegates", "delegates", owner, Pointers(m.delegates));
    Samples(d.samples.empty() ? CodeBlocks{GeneratedModuleSample(m)} : d.samples);
    Compatibility();
    ListedOnce seeAlso;
    for (const auto *list : {&m.properties, &m.methods, &m.delegates}) CollectTypes(*list, seeAlso);
    SeeAlso(seeAlso, "");
    Notes();
    return Take();
  }

  std::string InterfacePage(const HelpInterface &i) {
    const TypeDescription &d = DescriptionOf(descriptions_.interfaces, i.name);
    Head(i.name + " interface - " + title_, "interface");
    Nav(i.name);
    out_ << "<h1>" << EscapeHtml(i.name) << " interface" << HiddenMark(i.hidden) << "</h1>\n";
    Section("description", "Description");
    out_ << "<p>" << markup_.Prose(d.summary.empty() ? GeneratedInterfaceSummary(i) : d.summary)
         << "</p>\n";
    SectionEnd();
    const HelpOwner owner{.name = i.name, .description = d};
    if (i.methods.empty()) {
      Section("methods", "Methods");
      out_ << "<p>It requires no method.</p>\n";
      SectionEnd();
    }
    Entries("methods", "Methods", "methods", owner, Pointers(i.methods));
    const std::vector<const HelpClass *> implementers = ImplementersOf(i);
    Section("implemented-by", "Implemented by");
    if (implementers.empty()) {
      out_ << "<p>No class of this plug-in implements it.</p>\n";
    } else {
      out_ << "<ul>\n";
      for (const HelpClass *c : implementers)
        out_ << "<li>" << markup_.ClassLink(c->name) << "</li>\n";
      out_ << "</ul>\n";
    }
    SectionEnd();
    Samples(d.samples.empty() ? CodeBlocks{GeneratedInterfaceSample(i)} : d.samples);
    Compatibility();
    ListedOnce seeAlso;
    for (const HelpClass *c : implementers) seeAlso.Add(c->name);
    CollectTypes(i.methods, seeAlso);
    SeeAlso(seeAlso, i.name);
    Notes();
    return Take();
  }

  std::string GlobalMethodsPage() {
    static const TypeDescription none;
    const TypeDescription &d = descriptions_.globalMethods ? *descriptions_.globalMethods : none;
    Head("Global methods - " + title_, "global-methods");
    Nav("Global methods");
    out_ << "<h1>Global methods</h1>\n";
    Section("description", "Description");
    out_ << "<p>" << markup_.Prose(d.summary.empty() ? GeneratedGlobalMethodsSummary() : d.summary)
         << "</p>\n";
    SectionEnd();
    const std::string noOwner;
    const HelpOwner owner{.name = noOwner, .description = d};
    Entries("methods", "Methods", "methods", owner, Pointers(model_.globalMethods));
    Samples(d.samples.empty() ? CodeBlocks{GeneratedGlobalMethodsSample(model_.globalMethods)}
                              : d.samples);
    Compatibility();
    ListedOnce seeAlso;
    CollectTypes(model_.globalMethods, seeAlso);
    SeeAlso(seeAlso, "");
    Notes();
    return Take();
  }

 private:
  // What the host received from the module's namespace, under its dotted
  // names: the classes, interfaces and modules directly in it.
  void NamespaceMembers(const HelpModule &m) {
    const std::string prefix = m.name + ".";
    const auto inside = [&prefix](const std::string &name) {
      return name.size() > prefix.size() && SameName(name.substr(0, prefix.size()), prefix) &&
             name.find('.', prefix.size()) == std::string::npos;
    };
    ListedOnce names;
    for (const HelpClass &c : model_.classes) {
      if (inside(c.name)) names.Add(c.name);
    }
    for (const HelpInterface &i : model_.interfaces) {
      if (inside(i.name)) names.Add(i.name);
    }
    for (const HelpModule &inner : model_.modules) {
      if (inside(inner.name)) names.Add(inner.name);
    }
    if (names.Empty()) return;
    out_ << "<p>In its namespace: ";
    for (const std::string &name : names.Names()) {
      out_ << (name == names.Names().front() ? "" : ", ") << markup_.ClassLink(name);
    }
    out_ << ".</p>\n";
  }

  // The classes of the plug-in whose interface lists name `i`.
  std::vector<const HelpClass *> ImplementersOf(const HelpInterface &i) const {
    std::vector<const HelpClass *> out;
    for (const HelpClass &c : model_.classes) {
      const std::vector<std::string> &names = c.interfaces;
      if (std::any_of(names.begin(), names.end(),
                      [&](const std::string &n) { return SameName(n, i.name); })) {
        out.push_back(&c);
      }
    }
    return out;
  }

  // The interfaces a class's record names, each linked: one the plug-in
  // did not register goes to the online reference, as another plug-in's.
  void Interfaces(const HelpClass &c) {
    if (c.interfaces.empty()) return;
    Section("interfaces", "Interfaces");
    out_ << "<p>Implements:</p>\n<ul>\n";
    for (const std::string &name : c.interfaces) {
      out_ << "<li>" << markup_.SeeAlsoLink(name)
           << (model_.FindInterface(name) != nullptr
                   ? ""
                   : ", an interface this plug-in does not declare")
           << "</li>\n";
    }
    out_ << "</ul>\n";
    SectionEnd();
  }
};

}  // namespace

std::vector<HelpPage> RenderHelpPages(const HelpModel &model,
                                      const HelpDescriptions &descriptions) {
  PageWriter writer(model, descriptions);
  std::vector<HelpPage> pages;
  pages.push_back({.fileName = "index.html", .html = RenderIndexPage(model, descriptions)});
  for (const HelpClass &c : model.classes) {
    pages.push_back({.fileName = writer.Names().Of(c), .html = writer.ClassPage(c)});
  }
  for (const HelpExtension &e : model.extensions) {
    pages.push_back({.fileName = writer.Names().Of(e), .html = writer.ExtensionPage(e)});
  }
  for (const HelpModule &m : model.modules) {
    pages.push_back({.fileName = writer.Names().Of(m), .html = writer.ModulePage(m)});
  }
  for (const HelpInterface &i : model.interfaces) {
    pages.push_back({.fileName = writer.Names().Of(i), .html = writer.InterfacePage(i)});
  }
  if (!model.globalMethods.empty()) {
    pages.push_back(
        {.fileName = writer.Names().GlobalMethods(), .html = writer.GlobalMethodsPage()});
  }
  return pages;
}

}  // namespace zrk::host
