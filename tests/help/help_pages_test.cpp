// The pages made from a small model: what links, what is escaped, what is
// marked, and both forms of an extension.
#include "host/lib/help/help_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/help/help_descriptions.h"
#include "host/lib/help/help_markup.h"
#include "host/lib/help/help_targets.h"

namespace zrk::host {
namespace {

// The declaration text is the one source for a method's name, parameters and result, so the pages
// have to read those out of it. Setting pair adds a setter beside the function: "title as string"
// as a pair is then shown as a property, and "label(index as integer) as string" as a property
// with parameters.
DecodedMethod Method(const char *declaration, bool pair = false) {
  DecodedMethod m;
  m.hasFunction = true;
  m.hasSetter = pair;
  m.declaration = declaration;
  return m;
}

// A read-only property differs just in its setter being None. A hidden one carries a single
// attribute named Hidden; present, count and items are set together so that the attribute list
// agrees with itself.
DecodedProperty Property(const char *name, const char *type, bool readOnly, bool hidden) {
  DecodedProperty p;
  p.name = name;
  p.type = type;
  p.getter = AccessorKind::Function;
  p.setter = readOnly ? AccessorKind::None : AccessorKind::Function;
  if (hidden) {
    p.attributes.present = true;
    p.attributes.count = 1;
    p.attributes.items.push_back({.name = "Hidden", .value = ""});
  }
  return p;
}

// Keeps the three parts of a decoded list in step: count and present both follow from the items,
// so an empty list counts 0 and is marked as not present.
template <typename T>
DecodedList<T> List(std::initializer_list<T> items) {
  DecodedList<T> list;
  list.count = items.size();
  list.present = items.size() != 0;
  list.items = items;
  return list;
}

// Serves classes and class extensions alike. For an extension the name is that of the class being
// extended, and std::nullopt as superName stands for a record that names no superclass.
Registration Class(RecordKind kind, const char *name, DecodedText superName) {
  Registration r;
  r.kind = kind;
  r.decodedClass.name = name;
  r.decodedClass.superName = std::move(superName);
  return r;
}

// Alpha (of another plug-in's Base) with one member of each kind, Beta
// (of Alpha), and an extension of Control in both forms.
HelpModel SmallModel() {
  Registration alpha = Class(RecordKind::Class, "Alpha", "Base");
  DecodedConstant size;
  // Name and value come in one text. The page has to split it, showing "Size" and "2" in separate
  // cells.
  size.declaration = "Size = 2";
  alpha.decodedClass.constants = List({size});
  alpha.decodedClass.properties = List({Property("name", "string", true, false)});
  // Each entry takes a different path to the page: label becomes a property with parameters, the
  // constructor gets a section of its own, the destructor is left out, and title joins the plain
  // properties. The constructor names Beta, which is registered after Alpha, so its link can't be
  // made from the classes seen so far.
  alpha.decodedClass.methods =
      List({Method("label(index as integer) as string", true), Method("Constructor(b as Beta)"),
            Method("Destructor"), Method("title as string", true)});
  // A count with no items behind it, set directly because List would derive the count from the
  // items. The page can then say how many there are but not what they are, which gives "2 event
  // instances" in the not-listed line.
  alpha.decodedClass.eventInstances.count = 2;
  DecodedEvent changed;
  changed.declaration = "Changed(value as integer)";
  DecodedEvent closing;
  closing.declaration = "Closing as boolean";
  alpha.decodedClass.events = List({changed, closing});
  alpha.decodedClass.sharedProperties = List({Property("Debugging", "Boolean", false, true)});
  const Registration beta = Class(RecordKind::Class, "Beta", "Alpha");

  // The extension and the module below are two forms of the same conversion. The first names
  // Control as its class, while the second names it in the type of the parameter marked "extends".
  // BuildHelpModel has to recognise both as belonging to Control.
  Registration extension = Class(RecordKind::ClassExtension, "Control", std::nullopt);
  extension.decodedClass.methods = List({Method("Beta as Beta")});
  Registration module;
  module.kind = RecordKind::Module;
  module.decodedModule.name = "ControlExt";
  module.decodedModule.methods = List({Method("Beta(extends ref as Control) as Beta")});

  // A module that extends nothing.
  Registration geo;
  geo.kind = RecordKind::Module;
  geo.decodedModule.name = "Geo";
  geo.decodedModule.methods = List({Method("Area(w as double, h as double = 1.0) as double"),
                                    Method("Grow(byref x as integer)")});
  DecodedConstant pi;
  pi.declaration = "Pi = 3.14";
  geo.decodedModule.constants = List({pi});

  Inspection first;
  // The two inspections overlap on purpose. The first holds the module form without the class
  // extension, the second holds both, and the module thus arrives twice. The result must still be
  // a single page for Control, and no page for ControlExt.
  first.registrations = {alpha, beta, module, geo};
  Inspection second;
  second.registrations = {extension, module};
  return BuildHelpModel({first, second});
}

// The texts carry what the pages must treat with care: angle brackets and an ampersand to escape,
// and backticks around one name the model has (Beta) and one it lacks (Gamma). The parameter key
// INDEX differs in letter case from the declared "index" and must still match it. The constructor
// and its parameter have no description, so their text has to come from the declaration.
HelpDescriptions SmallDescriptions() {
  HelpDescriptions d;
  d.title = "Small <kit>";
  d.overview = {"Overview text."};
  d.notes = {{.id = "targets", .heading = "On these targets", .paragraphs = {"Targets note."}},
             {.id = "tracing", .heading = "Tracing", .paragraphs = {"Tracing note."}}};
  d.classes["Alpha"].summary = "Alpha <b> & `Beta` but not `Gamma`.";
  d.classes["Alpha"].groups["properties"]["name"].summary = "The name.";
  d.classes["Beta"].summary = "Beta.";
  d.extensions["Control"].summary = "Converts.";
  d.extensions["Control"].groups["methods"]["Beta"].summary = "The wrapper.";
  d.classes["Alpha"].groups["methods"]["label"] = {
      .summary = "The label.", .parameters = {{"INDEX", "Which label."}}, .returns = "Its text."};
  d.classes["Alpha"].samples = {{"Var a As New Alpha(Nil)", "a.label(0) = \"<x>\""}};
  return d;
}

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HelpModel model = SmallModel();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with pages
    // from a bad model. The message is evaluated on failure alone, which is why front() is not
    // reached while the list is empty.
    ASSERT_TRUE(model.problems.empty()) << model.problems.front();
    // Fixed targets make the compatibility table the same on every machine. One of them has a
    // known first version and the other has none, so both kinds of row are rendered.
    model.targets = HelpTargetsOf({"Linux arm64", "Mac arm64"});
    pages_ = RenderHelpPages(model, SmallDescriptions());
  }
  // The reference points into pages_, so it holds for as long as the fixture leaves that vector
  // alone. A missing page is recorded as a failure without stopping the test.
  const std::string &Page(const std::string &name) const {
    for (const HelpPage &p : pages_) {
      if (p.fileName == name) return p.html;
    }
    // Static because the function returns a reference, which must outlive the call. EXPECT_LACKS
    // would pass on this empty text, so it is the failure recorded below that makes a missing page
    // count.
    static const std::string none;
    ADD_FAILURE() << "no page " << name;
    return none;
  }
  std::vector<HelpPage> pages_;
};

// Macros rather than functions, so that a failure is reported at the line of the test that used
// them. They end in an open stream, and a caller may append more, such as the page's file name.
// The page argument is evaluated again when a failure prints it.
#define EXPECT_HAS(page, text) \
  EXPECT_NE((page).find(text), std::string::npos) << "no " << (text) << " in\n" << (page)
#define EXPECT_LACKS(page, text) \
  EXPECT_EQ((page).find(text), std::string::npos) << (text) << " in\n" << (page)

TEST_F(PagesTest, OnePageEachInTheModelsOrderIndexFirst) {
  std::vector<std::string> names;
  for (const HelpPage &p : pages_) names.push_back(p.fileName);
  EXPECT_EQ(names, (std::vector<std::string>{"index.html", "Alpha.html", "Beta.html",
                                             "Control-extension.html", "Geo.html"}));
  for (const HelpPage &p : pages_) {
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the page begins with the text, without scanning the rest of it.
    EXPECT_EQ(p.html.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0U) << p.fileName;
    EXPECT_HAS(p.html, "<p>Targets note.</p>");
    EXPECT_HAS(p.html, "<p>Tracing note.</p>");
  }
}

TEST_F(PagesTest, OnlyOurClassesLink) {
  EXPECT_HAS(Page("Beta.html"), "Inherits <a href=\"Alpha.html\"><code>Alpha</code></a>");
  // Any other name links to Xojo's online reference, by name.
  EXPECT_HAS(Page("Alpha.html"),
             "Inherits <a href=\"https://documentation.xojo.com/search.html?q=Base\"><code>Base"
             "</code></a>, a class this plug-in does not declare");
  EXPECT_HAS(Page("Alpha.html"), "Subclasses: <a href=\"Beta.html\"><code>Beta</code></a>");
  // In descriptions too: code that names a class of ours links to it.
  EXPECT_HAS(Page("Alpha.html"),
             "Alpha &lt;b&gt; &amp; <a href=\"Beta.html\"><code>Beta</code></a> but not "
             "<code>Gamma</code>.");
  // Inside a signature the link has no code element of its own, since the whole signature already
  // sits in one. The declared "as" comes out as "As".
  EXPECT_HAS(Page("Alpha.html"), "<code>Constructor(b As <a href=\"Beta.html\">Beta</a>)</code>");
}

TEST_F(PagesTest, MembersShowAsXojoCodeSeesThem) {
  const std::string &alpha = Page("Alpha.html");
  EXPECT_HAS(alpha, "<td><code>Size</code></td><td><code>2</code></td>");
  // The model says "string" and has no setter for this property: the type is shown with Xojo's
  // capital letter, and the missing setter becomes "read-only".
  EXPECT_HAS(alpha, "<td><code>name</code></td><td>String</td><td>read-only</td>");
  // An accessor pair without parameters is a property like any other; with
  // parameters, a property with parameters, read and assigned.
  EXPECT_HAS(alpha, "<td><code>title</code></td><td>String</td><td>read and assign</td>");
  EXPECT_LACKS(alpha, "<h3><code>title");
  // The pair with parameters gets one heading in its reading form and one line in its assigning
  // form, where the assigned value follows the equals sign with the type of the result.
  EXPECT_HAS(alpha,
             "<h3><code>label(index As Integer) As String</code></h3>\n<p><code>label(index As "
             "Integer) = value As String</code></p>");
  EXPECT_HAS(alpha, "<code>Changed(value As Integer)</code>");
  EXPECT_HAS(alpha, "<code>Debugging</code> <span class=\"hidden\">(hidden)</span>");
  EXPECT_HAS(alpha, "<section id=\"constructors\">");
  EXPECT_LACKS(Page("Beta.html"), "<section id=\"constants\">");
}

TEST_F(PagesTest, AnExtensionShowsItsConversionOnceAndBothForms) {
  const std::string &page = Page("Control-extension.html");
  const std::string conversion =
      "<h3><code>Beta As <a href=\"Beta.html\">Beta</a></code></h3>\n<p>The wrapper.</p>";
  EXPECT_HAS(page, conversion);
  // The first and the last match being the same place means there is one match. Two missing
  // matches would also compare equal, both being npos, so the expectation above is needed for this
  // one to mean anything.
  EXPECT_EQ(page.find(conversion), page.rfind(conversion));
  EXPECT_HAS(page, "As a class extension of <code>Control</code>");
  EXPECT_HAS(page, "As the module <code>ControlExt</code>");
  EXPECT_HAS(page, "<code>Beta(extends ref As Control) As <a href=\"Beta.html\">Beta</a></code>");
  EXPECT_HAS(Page("index.html"), "<a href=\"Control-extension.html\"><code>Control</code></a>");
}

TEST_F(PagesTest, TheTitleAndNotesComeFromTheDescriptions) {
  const std::string &index = Page("index.html");
  EXPECT_HAS(index, "<title>Small &lt;kit&gt; help</title>");
  EXPECT_HAS(index, "<h1>Small &lt;kit&gt;</h1>\n<p>Overview text.</p>\n");
  // The list follows the order of the page: its sections first, then the notes by their headings.
  // The link targets are the section ids and the ids given in the notes.
  EXPECT_HAS(
      index,
      "<p>On this page: <a href=\"#classes\">Classes</a>, <a href=\"#extensions\">Extensions "
      "of the host's controls</a>, <a href=\"#modules\">Modules</a>, <a "
      "href=\"#compatibility\">Compatibility</a>, <a "
      "href=\"#targets\">On these targets</a>, <a "
      "href=\"#tracing\">Tracing</a>.</p>");
  EXPECT_HAS(Page("Beta.html"), "<title>Beta class - Small &lt;kit&gt;</title>");
  EXPECT_HAS(Page("Beta.html"), "<nav><a href=\"index.html\">Small &lt;kit&gt; help</a>");
  EXPECT_HAS(Page("Control-extension.html"),
             "<title>Control extension - Small &lt;kit&gt;</title>");
  // The first note heads the aside, the rest sit under it.
  for (const HelpPage &p : pages_) {
    // The end of the page is compared as one piece, so nothing can slip in between the main part,
    // the notes and the closing tags.
    EXPECT_HAS(
        p.html,
        "</main>\n<aside id=\"targets\">\n<h2>On these targets</h2>\n<p>Targets note.</p>\n"
        "<h3 id=\"tracing\">Tracing</h3>\n<p>Tracing note.</p>\n</aside>\n</body>\n</html>\n");
  }
}

// Every id on a page is one of the pages' own sections or a note's, so
// that no note can take a section's id (the descriptions refuse those).
TEST_F(PagesTest, EachIdIsASectionsOrANotes) {
  std::vector<std::string> known = PageSectionIds();
  // The loop binds to a data member of a temporary, which keeps the whole temporary alive until
  // the loop ends. Were notes a function returning a reference, that would not hold before C++23.
  for (const HelpNote &n : SmallDescriptions().notes) known.push_back(n.id);
  for (const HelpPage &p : pages_) {
    // The leading space in the search text keeps out attributes whose names merely end in "id".
    // Each round starts one character past the last match, so the loop moves on until npos.
    for (std::size_t at = p.html.find(" id=\""); at != std::string::npos;
         at = p.html.find(" id=\"", at + 1)) {
      // The search text is five characters long: the space, "id", the equals sign and the quote.
      // With a match at 10 the id begins at 15 and runs to the next quote.
      const std::size_t start = at + 5;
      const std::string id = p.html.substr(start, p.html.find('"', start) - start);
      EXPECT_NE(std::find(known.begin(), known.end(), id), known.end()) << p.fileName << ": " << id;
    }
  }
}

// The sections of the language reference, by kind of page.
TEST_F(PagesTest, EachPageHasTheSectionsOfItsKind) {
  struct Case {
    const char *page;
    const char *kind;
    std::vector<const char *> sections;  // in this order
  };
  // Alpha has no methods section although methods were registered for it: the two pairs count as
  // properties, the constructor has its own section and the destructor is dropped. Beta declares
  // no members and still gets a sample, compatibility and see-also.
  const Case cases[] = {
      {"index.html", "index", {"classes", "extensions", "modules", "compatibility"}},
      {"Alpha.html",
       "class",
       {"description", "properties", "constructors", "events", "constants", "shared-properties",
        "sample-code", "compatibility", "see-also"}},
      {"Beta.html", "class", {"description", "sample-code", "compatibility", "see-also"}},
      {"Control-extension.html",
       "extension",
       {"description", "conversion", "forms", "sample-code", "compatibility", "see-also"}},
      {"Geo.html",
       "module",
       {"description", "methods", "constants", "sample-code", "compatibility", "see-also"}},
  };
  for (const Case &c : cases) {
    const std::string &page = Page(c.page);
    EXPECT_HAS(page, std::string("<body data-page=\"") + c.kind + "\">");
    // Zero works as a start because the doctype comes before any section, so the first match lies
    // beyond it. The loop checks that the listed sections exist and rise in position; a section
    // not in the list would go unnoticed here.
    std::size_t last = 0;
    for (const char *id : c.sections) {
      const std::size_t at = page.find(std::string("<section id=\"") + id + "\">");
      EXPECT_NE(at, std::string::npos) << c.page << ": no section " << id;
      // Without this, npos, the largest value of its type, would become last, and each later
      // section would be reported as out of order too.
      if (at == std::string::npos) continue;
      EXPECT_GT(at, last) << c.page << ": " << id << " out of order";
      last = at;
    }
  }
  // Beta declares nothing of its own: no empty member sections.
  EXPECT_LACKS(Page("Beta.html"), "<section id=\"properties\">");
  EXPECT_LACKS(Page("Beta.html"), "<section id=\"methods\">");
}

// Each member's parameters and result, from the descriptions where they
// say it, from the declaration where they do not.
TEST_F(PagesTest, ParametersAndResultsAreDescribed) {
  const std::string &alpha = Page("Alpha.html");
  // "Which label." was given under the key INDEX, yet it lands in the row of the declared "index".
  // The value line joins the type from the declaration with the text from the description.
  EXPECT_HAS(alpha,
             "<p>The label.</p>\n<table>\n<thead><tr><th scope=\"col\">Parameter</th><th "
             "scope=\"col\">Type</th><th scope=\"col\">Description</th></tr></thead>\n<tbody>\n"
             "<tr><td><code>index</code></td><td>Integer</td><td>Which label.</td></tr>\n"
             "</tbody>\n</table>\n<p>Value: String, read and assigned. Its text.</p>");
  // The description says nothing about this parameter, so its text is made from its type, with the
  // same link that the type has in the cell before.
  EXPECT_HAS(alpha,
             "<tr><td><code>b</code></td><td><a href=\"Beta.html\">Beta</a></td><td>A "
             "<a href=\"Beta.html\"><code>Beta</code></a>.</td></tr>");
  EXPECT_HAS(alpha, "<h3><code>Changed(value As Integer)</code></h3>");
  // An event's result is what its handler returns.
  EXPECT_HAS(alpha,
             "<h3><code>Closing As Boolean</code></h3>\n<p>An event of <a "
             "href=\"Alpha.html\"><code>Alpha</code></a>, which the plug-in raises; a "
             "handler receives its parameters.</p>\n<p>The handler returns: Boolean.</p>");
  // The host calls the destructor; Xojo code never does.
  EXPECT_LACKS(alpha, "Destructor");
  const std::string &geo = Page("Geo.html");
  EXPECT_HAS(geo, "<h3><code>Area(w As Double, h As Double = 1.0) As Double</code></h3>");
  EXPECT_HAS(geo,
             "<tr><td><code>h</code></td><td>Double</td><td>A <code>Double</code>, which "
             "a caller may leave out (it is then <code>1.0</code>).</td></tr>");
  EXPECT_HAS(geo, "<p>Returns: Double.</p>");
  // "byref" in the declaration is shown as ByRef beside the name, and the made-up text explains
  // it. The article follows the type: "An" before Integer, "A" before Double.
  EXPECT_HAS(geo,
             "<tr><td><code>ByRef x</code></td><td>Integer</td><td>An <code>Integer</code>, "
             "passed by reference: the call may change the caller's variable.</td></tr>");
  EXPECT_HAS(Page("index.html"), "<td><a href=\"Geo.html\"><code>Geo</code></a></td>");
}

TEST_F(PagesTest, SamplesCompatibilityAndSeeAlso) {
  const std::string &alpha = Page("Alpha.html");
  // A sample as written, escaped.
  EXPECT_HAS(alpha,
             "<pre><code>Var a As New Alpha(Nil)\na.label(0) = &quot;&lt;x&gt;&quot;\n"
             "</code></pre>");
  // Each target with the first Xojo that reads it; a part the table does
  // not hold is named all the same.
  for (const HelpPage &p : pages_) {
    EXPECT_HAS(p.html,
               "<tr><td>Linux arm64</td><td>2022r4</td></tr>\n"
               "<tr><td>Mac arm64</td><td>not known</td></tr>");
  }
  // A class of ours to its page, any other name to the online reference.
  EXPECT_HAS(alpha,
             "<h2>See also</h2>\n<ul>\n<li><a href=\"index.html\">Small &lt;kit&gt; "
             "help</a></li>\n<li><a href=\"https://documentation.xojo.com/search.html?q="
             "Base\"><code>Base</code></a></li>\n<li><a href=\"Beta.html\"><code>Beta"
             "</code></a></li>\n<li><a href=\"https://documentation.xojo.com/search.html?q="
             "String\"><code>String</code></a></li>");
  EXPECT_HAS(Page("Control-extension.html"),
             "<li><a href=\"https://documentation.xojo.com/search.html?q=Control\">");
  // What the record lists without names is counted.
  EXPECT_HAS(alpha, "<p>Not listed here: 2 event instances.</p>");
}

// A plug-in given without a description file: every page, every member
// described from its declaration, every class with a sample.
TEST(HelpPagesTest, WithoutDescriptionsEveryPageIsStillMade) {
  // The model's targets are left unset here, unlike in the fixture, which is what leads to the "No
  // target is known." text checked in the loop below.
  const std::vector<HelpPage> pages = RenderHelpPages(SmallModel(), HelpDescriptions{});
  // Fatal, because the indexes below would otherwise reach past the end. The order is index,
  // Alpha, Beta, the Control extension and Geo, so Alpha is 1, the extension 3 and Geo 4.
  ASSERT_EQ(pages.size(), 5U);
  const std::string &alpha = pages[1].html;
  EXPECT_HAS(alpha,
             "<p>The <a href=\"Alpha.html\"><code>Alpha</code></a> class, a subclass of "
             "<code>Base</code>.</p>");
  EXPECT_HAS(alpha,
             "<td><code>name</code></td><td>String</td><td>read-only</td><td>A "
             "<code>String</code> that code can read.</td>");
  EXPECT_HAS(alpha,
             "<td><code>Size</code></td><td><code>2</code></td><td>A constant of "
             "<a href=\"Alpha.html\"><code>Alpha</code></a>.</td>");
  // The sample is built from declarations: the constructor's Beta parameter is filled with Nil,
  // and the variable for the property "name" is called nameValue. The property is read and not
  // assigned, as it has no setter.
  EXPECT_HAS(alpha,
             "<pre><code>Var instance As New Alpha(Nil)\n"
             "Var nameValue As String = instance.name\n</code></pre>");
  EXPECT_HAS(pages[3].html,
             "<pre><code>Sub Convert(c As Control)\n"
             "  Var converted As Beta = c.Beta\nEnd Sub\n</code></pre>");
  // Area takes w and h, but h has a default, so the sample passes a value for w alone.
  EXPECT_HAS(pages[4].html, "<pre><code>Var result As Double = Geo.Area(0.0)\n</code></pre>");
  for (const HelpPage &p : pages) {
    EXPECT_LACKS(p.html, "<td></td></tr>") << p.fileName;  // no cell left empty
    EXPECT_LACKS(p.html, "<p></p>") << p.fileName;
    EXPECT_HAS(p.html, "<p>No target is known.</p>");
  }
}

// A module that extends nothing is described and checked as a class is.
TEST(HelpPagesTest, AModulesDescriptionsAreCheckedAndShown) {
  const HelpModel model = SmallModel();
  HelpDescriptions d = SmallDescriptions();
  // Geo has no entry in the small descriptions, so the module itself and its members are reported.
  // Whole lines are compared, which makes the wording of the problems part of what is tested.
  std::vector<std::string> problems = CheckDescriptions(model, d);
  for (const char *line :
       {"module Geo has no description", "module Geo: constant Pi has no description",
        "module Geo: method Area has no description"}) {
    EXPECT_NE(std::find(problems.begin(), problems.end(), line), problems.end()) << line;
  }
  d.modules["Geo"].summary = "Geometry.";
  d.modules["Geo"].groups["constants"]["Pi"].summary = "Nearly pi.";
  // Only w is described; h is not, and neither is the parameter of Grow. The count of zero below
  // shows that a parameter without a description raises no problem that names Geo.
  d.modules["Geo"].groups["methods"]["Area"] = {.summary = "The area.",
                                                .parameters = {{"w", "The width."}}};
  d.modules["Geo"].groups["methods"]["Grow"].summary = "Grows it.";
  // The opposite mistake: a description for a module that the model does not hold, which must be
  // reported as well.
  d.modules["Gone"].summary = "x";
  problems = CheckDescriptions(model, d);
  EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                          [](const std::string &p) { return p.find("Geo") != std::string::npos; }),
            0);
  EXPECT_NE(std::find(problems.begin(), problems.end(),
                      "the description of module Gone names no module the host received"),
            problems.end());
  // A copy and not a reference, because the vector of pages is a temporary that is gone at the end
  // of this statement. Geo's page is the last one.
  const std::string geo = RenderHelpPages(model, d).back().html;
  EXPECT_HAS(geo, "<p>Geometry.</p>");
  EXPECT_HAS(geo, "<tr><td><code>w</code></td><td>Double</td><td>The width.</td></tr>");
  EXPECT_HAS(geo, "<td><code>Pi</code></td><td><code>3.14</code></td><td>Nearly pi.</td>");
}

TEST(HelpTargetsTest, EachPartWithTheFirstXojoThatReadsIt) {
  const std::vector<HelpTarget> targets =
      HelpTargetsOf({"Windows arm64", "winui x86-64", "Linux x86-64", "Mac arm64"});
  ASSERT_EQ(targets.size(), 4U);
  EXPECT_EQ(targets[0].firstVersion, "2022r2");
  EXPECT_EQ(targets[1].firstVersion, "2023r2");  // parts compare in any letter case
  EXPECT_EQ(targets[1].part, "winui x86-64");    // and keep the package's spelling
  EXPECT_EQ(targets[2].firstVersion, "before 2020");
  // An unknown part stays in the list with an empty version, which the pages show as "not known".
  EXPECT_EQ(targets[3].firstVersion, "");
  ASSERT_EQ(OwnHelpTargets().size(), 1U);
  EXPECT_EQ(OwnHelpTargets()[0].part, "Linux x86-64");
}

TEST(ReferenceUrlTest, ANameIsSearchedForEscaped) {
  EXPECT_EQ(ReferenceUrl("DesktopControl"),
            "https://documentation.xojo.com/search.html?q=DesktopControl");
  // The ampersand would begin another query parameter and the quote would end the href attribute,
  // so both must be encoded. A space becomes %20 rather than a plus sign.
  EXPECT_EQ(ReferenceUrl("a b&c\"<"),
            "https://documentation.xojo.com/search.html?q=a%20b%26c%22%3C");
}

// Without a title the pages take the library's name.
TEST(HelpTitleTest, TheDescriptionsTitleOrTheLibrarysName) {
  struct Case {
    std::optional<std::string> title;
    const char *library;
    const char *expected;
  };
  // A given title wins outright. Otherwise the folder is dropped, with either kind of slash, and
  // the name is cut at its first dot: "libZRKNSControl.Linux64.so" gives "libZRKNSControl". The
  // "lib" then goes for a .so, unless that leaves nothing. If there is no name at all, as with
  // "dir/.so", the title is "Plug-in".
  const Case cases[] = {
      {"Given", "build/linux/libZRKNSControl.so", "Given"},
      {std::nullopt, "build/linux/libZRKNSControl.so", "ZRKNSControl"},
      {std::nullopt, "libZRKNSControl.Linux64.so", "ZRKNSControl"},
      {std::nullopt, "C:\\plugins\\ZRKNSControl.Win64-arm.dll", "ZRKNSControl"},
      {std::nullopt, "libTools.dll", "libTools"},  // "lib" is part of a DLL's name
      {std::nullopt, "/opt/lib.so", "lib"},        // nothing would be left
      {std::nullopt, "Widgets", "Widgets"},
      {std::nullopt, "", "Plug-in"},
      {std::nullopt, "dir/.so", "Plug-in"},
  };
  for (const Case &c : cases) {
    HelpModel model;
    model.library = c.library;
    HelpDescriptions descriptions;
    descriptions.title = c.title;
    EXPECT_EQ(HelpTitle(model, descriptions), c.expected) << c.library;
  }
}

TEST(HelpPagesTest, APlugInWithOnlyOneClassHasNoEmptySections) {
  Registration only;
  only.kind = RecordKind::Class;
  only.decodedClass.name = "Solo";
  Inspection inspection;
  // No title is described, so the page title comes from here: "libSolo.so" becomes "Solo".
  inspection.library = "libSolo.so";
  inspection.registrations = {only};
  HelpDescriptions descriptions;
  descriptions.classes["Solo"].summary = "Alone.";
  const std::vector<HelpPage> pages = RenderHelpPages(BuildHelpModel({inspection}), descriptions);
  ASSERT_EQ(pages.size(), 2U);
  const std::string &index = pages[0].html;
  EXPECT_HAS(index, "<title>Solo help</title>");
  // The heading is followed directly by the list of sections, so a missing overview leaves no
  // empty paragraph, and the list names no section that the page lacks.
  EXPECT_HAS(index,
             "<h1>Solo</h1>\n<p>On this page: <a href=\"#classes\">Classes</a>, <a "
             "href=\"#compatibility\">Compatibility</a>.</p>\n");
  EXPECT_LACKS(index, "id=\"extensions\"");
  EXPECT_LACKS(pages[1].html, "<aside");
}

// A class's page is named after it in a form every file system takes and
// that stays in the pages' folder; ordinary names keep their pages.
TEST(PageNames, ANameBecomesAFileNameInsideTheFolder) {
  struct Case {
    const char *className;
    const char *page;
  };
  // A byte outside the plain set becomes a tilde and two hex digits, so the two UTF-8 bytes of an
  // accented letter give two escapes. A dot is escaped when it comes first. The tilde is escaped
  // too, or the name "~7E" would meet the escaped form of "~". Windows reserves CON and NUL even
  // with an extension, so their first letter is escaped: C is 43, n is 6E. "Console" merely begins
  // like one and stays as it is.
  const Case cases[] = {
      {.className = "NSControlZRK", .page = "NSControlZRK.html"},
      {.className = "My_Class-2", .page = "My_Class-2.html"},
      {.className = "../../x", .page = "~2E.~2F..~2Fx.html"},
      {.className = "/x", .page = "~2Fx.html"},
      {.className = "C:\\x", .page = "C~3A~5Cx.html"},
      {.className = ".hidden", .page = "~2Ehidden.html"},
      {.className = "a b?*<>|\"", .page = "a~20b~3F~2A~3C~3E~7C~22.html"},
      {.className = "line\nbreak", .page = "line~0Abreak.html"},
      {.className = "Caf\xC3\xA9", .page = "Caf~C3~A9.html"},
      {.className = "~7E", .page = "~7E7E.html"},
      {.className = "", .page = "~.html"},
      {.className = "CON", .page = "~43ON.html"},
      {.className = "nul.txt", .page = "~6Eul.txt.html"},
      {.className = "Console", .page = "Console.html"},
  };
  for (const Case &c : cases) EXPECT_EQ(ClassPageName(c.className), c.page) << c.className;
  // The suffix makes this an ordinary name, so CON needs no escape here.
  EXPECT_EQ(ExtensionPageName("CON"), "CON-extension.html");
  EXPECT_EQ(ExtensionPageName("a/b"), "a~2Fb-extension.html");
  // 255 is the usual limit for one file name, and the ".html" has to fit within it.
  EXPECT_LE(ClassPageName(std::string(1000, 'n')).size(), 255U);
}

// Pages whose names would meet, in any letter case, each get their own.
TEST(PageNames, NamesThatMeetAreToldApartInTheModelsOrder) {
  // Long names are cut to the same stem.
  const std::string longA = std::string(300, 'n') + "A";
  const std::string longB = std::string(300, 'n') + "B";
  Inspection inspection;
  // Index meets the index page once letter case is ignored, the two long names meet after being
  // cut, and the class Control-extension takes the page name that the extension of Control would
  // have.
  for (const char *name : {"Index", longA.c_str(), "Control-extension", longB.c_str()}) {
    inspection.registrations.push_back(Class(RecordKind::Class, name, std::nullopt));
  }
  inspection.registrations.push_back(Class(RecordKind::ClassExtension, "Control", std::nullopt));
  inspection.registrations.back().decodedClass.methods = List({Method("Dup as Dup")});
  const HelpModel model = BuildHelpModel({inspection});
  ASSERT_TRUE(model.problems.empty()) << model.problems.front();
  HelpDescriptions descriptions;
  std::vector<std::string> names;
  for (const HelpPage &p : RenderHelpPages(model, descriptions)) names.push_back(p.fileName);
  const std::string cut(200, 'n');
  // The earlier page in the model keeps the plain name and the later one gets "-2". For an
  // extension the number goes before the suffix, giving "Control-2-extension.html". Both long
  // names are cut to 200 letters, so the A and B that told them apart are lost.
  EXPECT_EQ(names, (std::vector<std::string>{"index.html", "Index-2.html", cut + ".html",
                                             "Control-extension.html", cut + "-2.html",
                                             "Control-2-extension.html"}));
}

}  // namespace
}  // namespace zrk::host
