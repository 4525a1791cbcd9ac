// What the pages show of the records that are not classes, extensions or
// modules: interfaces and the classes that implement them, the global
// methods, and the enumerations and structures of classes and modules,
// with their descriptions checked as any member's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/lib/help/help_descriptions.h"
#include "host/lib/help/help_pages.h"

namespace zrk::host {
namespace {

template <typename T>
DecodedList<T> List(std::initializer_list<T> items) {
  DecodedList<T> list;
  list.count = items.size();
  list.present = items.size() != 0;
  list.items = items;
  return list;
}

DecodedMethod Method(const char *declaration) {
  DecodedMethod m;
  m.hasFunction = true;
  m.declaration = declaration;
  return m;
}

ReceivedGlobalMethod Global(const char *declaration) {
  return {.record = nullptr, .decoded = Method(declaration)};
}

ReceivedInterface Interface(DecodedText name, std::initializer_list<DecodedMethod> methods) {
  DecodedInterface i;
  i.version = 13;
  i.name = std::move(name);
  i.methods = List(methods);
  return {.record = nullptr, .decoded = i};
}

DecodedEnum Enum(DecodedText name, DecodedText type, std::initializer_list<DecodedText> fields) {
  DecodedEnum e;
  e.name = std::move(name);
  e.type = std::move(type);
  e.fields = List(fields);
  return e;
}

//   Interface ShapeIF: Function Area() As Double
//   Interface EmptyIF
//   Class Square Implements ShapeIF, SolidIF
//     Enum Corner: Sharp, Round = &h10, Bent = x, Cut
//     Function Turn(c As Corner, s As Geo.Size) As Fruit
//   Class Round Implements shapeif          (another letter case)
//   Module Geo
//     Enum Fruit As UInt8: Apple, Pear = 12
//     Structure Size: Width As Int32, Title As String * 12, junk
//   Function Twice(x As Integer) As Integer, Function Twice(x As Double) As Double
Inspection Received() {
  Registration square;
  square.kind = RecordKind::Class;
  square.decodedClass.name = "Square";
  square.decodedClass.interfaces = "ShapeIF, SolidIF";
  square.decodedClass.methods = List({Method("Turn(c as Corner, s as Geo.Size) as Fruit")});
  square.decodedClass.enums =
      List({Enum("Corner", std::nullopt, {"Sharp", "Round = &h10", "Bent = x", "Cut"})});
  Registration round;
  round.kind = RecordKind::Class;
  round.decodedClass.name = "Round";
  round.decodedClass.interfaces = " shapeif ";
  Registration geo;
  geo.kind = RecordKind::Module;
  geo.decodedModule.name = "Geo";
  geo.decodedModule.enums = List({Enum("Fruit", "UInt8", {"Apple", "Pear = 12"})});
  DecodedStructure size;
  size.name = "Size";
  size.fields = List<DecodedText>({"Width As Int32", "Title As String * 12", "junk"});
  geo.decodedModule.structures = List({size});

  Inspection inspection;
  inspection.library = "libShapes.so";
  inspection.registrations = {square, round, geo};
  inspection.interfaces = {Interface("ShapeIF", {Method("Area() as double")}),
                           Interface("EmptyIF", {})};
  inspection.globalMethods = {Global("Twice(x as integer) as integer"),
                              Global("Twice(x as double) as double")};
  return inspection;
}

#define EXPECT_HAS(page, text) \
  EXPECT_NE((page).find(text), std::string::npos) << "no " << (text) << " in\n" << (page)

class DeclaredTypesTest : public ::testing::Test {
 protected:
  // Two hosts receive the same records: each is taken once.
  void SetUp() override {
    model_ = BuildHelpModel({Received(), Received()});
    ASSERT_TRUE(model_.problems.empty()) << model_.problems.front();
    pages_ = RenderHelpPages(model_, HelpDescriptions{});
  }
  const std::string &Page(const std::string &name) const {
    for (const HelpPage &p : pages_) {
      if (p.fileName == name) return p.html;
    }
    static const std::string none;
    ADD_FAILURE() << "no page " << name;
    return none;
  }
  HelpModel model_;
  std::vector<HelpPage> pages_;
};

// Interfaces after the modules, the global methods last, each once.
TEST_F(DeclaredTypesTest, APagePerInterfaceAndOneForTheGlobalMethods) {
  std::vector<std::string> names;
  for (const HelpPage &p : pages_) names.push_back(p.fileName);
  EXPECT_EQ(names,
            (std::vector<std::string>{"index.html", "Square.html", "Round.html", "Geo.html",
                                      "ShapeIF.html", "EmptyIF.html", "global-methods.html"}));
  ASSERT_EQ(model_.globalMethods.size(), 2U);
  EXPECT_EQ(model_.globalMethods[0].key, "Twice(Integer)");
  EXPECT_EQ(model_.globalMethods[1].key, "Twice(Double)");
}

TEST_F(DeclaredTypesTest, AnInterfaceAndItsClassesLinkEachOther) {
  const std::string &shape = Page("ShapeIF.html");
  EXPECT_HAS(shape, "<body data-page=\"interface\">");
  EXPECT_HAS(shape, "<h3><code>Area() As Double</code></h3>");
  // Its implementers in any letter case, in the model's order.
  EXPECT_HAS(shape,
             "<section id=\"implemented-by\">\n<h2>Implemented by</h2>\n<ul>\n"
             "<li><a href=\"Square.html\"><code>Square</code></a></li>\n"
             "<li><a href=\"Round.html\"><code>Round</code></a></li>\n</ul>");
  EXPECT_HAS(shape,
             "<pre><code>Sub Use(value As ShapeIF)\n  Var result As Double = value.Area\n"
             "End Sub\n</code></pre>");
  EXPECT_HAS(Page("EmptyIF.html"), "<p>It requires no method.</p>");
  EXPECT_HAS(Page("EmptyIF.html"), "<p>No class of this plug-in implements it.</p>");
  // An interface nobody registered is another plug-in's: the reference.
  EXPECT_HAS(Page("Square.html"),
             "<section id=\"interfaces\">\n<h2>Interfaces</h2>\n<p>Implements:</p>\n<ul>\n"
             "<li><a href=\"ShapeIF.html\"><code>ShapeIF</code></a></li>\n"
             "<li><a href=\"https://documentation.xojo.com/search.html?q=SolidIF\"><code>SolidIF"
             "</code></a>, an interface this plug-in does not declare</li>\n</ul>");
  EXPECT_HAS(Page("index.html"),
             "<td><a href=\"ShapeIF.html\"><code>ShapeIF</code></a></td>"
             "<td><code>Area() As Double</code></td>");
}

TEST_F(DeclaredTypesTest, GlobalMethodsAreCalledByTheirNamesAlone) {
  const std::string &page = Page("global-methods.html");
  EXPECT_HAS(page, "<body data-page=\"global-methods\">");
  EXPECT_HAS(page, "<h3><code>Twice(x As Double) As Double</code></h3>\n<p>A global method.</p>");
  EXPECT_HAS(page, "<pre><code>Var result As Integer = Twice(0)\n</code></pre>");
  EXPECT_HAS(Page("index.html"), "<a href=\"#global-methods\">Global methods</a>");
  EXPECT_HAS(Page("index.html"),
             "<tr><td><a href=\"global-methods.html\"><code>Twice</code></a></td><td><code>"
             "Twice(x As Integer) As Integer</code></td><td>A global method.</td></tr>");
}

// Values as the host reads them, one it cannot read as declared (and
// the member after it with it); each type named links to its section.
TEST_F(DeclaredTypesTest, EnumerationsAndStructuresShowTheirMembers) {
  const std::string &square = Page("Square.html");
  EXPECT_HAS(square,
             "<h3><code>Enum Corner</code></h3>\n<p>An enumeration of <a href=\"Square.html\">"
             "<code>Square</code></a>.</p>");
  EXPECT_HAS(square,
             "<tr><td><code>Sharp</code></td><td><code>0</code></td></tr>\n"
             "<tr><td><code>Round</code></td><td><code>16</code></td></tr>\n"
             "<tr><td><code>Bent = x</code></td><td><code>not understood</code></td></tr>\n"
             "<tr><td><code>Cut</code></td><td><code>not understood</code></td></tr>");
  EXPECT_HAS(square,
             "<code>Turn(c As <a href=\"Square.html#enumerations\">Corner</a>, s As <a "
             "href=\"Geo.html#structures\">Geo.Size</a>) As <a "
             "href=\"Geo.html#enumerations\">Fruit</a></code>");
  const std::string &geo = Page("Geo.html");
  EXPECT_HAS(geo, "<h3><code>Enum Fruit As UInt8</code></h3>");
  EXPECT_HAS(geo,
             "<tr><td><code>Width</code></td><td>Int32</td></tr>\n"
             "<tr><td><code>Title</code></td><td>String * 12</td></tr>\n"
             "<tr><td><code>junk</code></td><td>not understood</td></tr>");
  EXPECT_LT(geo.find("<section id=\"enumerations\">"), geo.find("<section id=\"structures\">"));
  EXPECT_EQ(geo.find("Not listed here"), std::string::npos);
}

TEST_F(DeclaredTypesTest, EachIsDescribedOrRefusedAsAMemberIs) {
  HelpDescriptions d;
  std::vector<std::string> problems = CheckDescriptions(model_, d);
  for (const char *line : {
           "Square: enumeration Corner has no description",
           "module Geo: enumeration Fruit has no description",
           "module Geo: structure Size has no description",
           "interface ShapeIF has no description",
           "interface ShapeIF: method Area has no description",
           "the global methods have no description",
           "global methods: method Twice(Integer) has no description",
       }) {
    EXPECT_NE(std::find(problems.begin(), problems.end(), line), problems.end()) << line;
  }
  d.classes["Square"].summary = "A square.";
  d.classes["Square"].groups["methods"]["Turn"].summary = "Turns.";
  d.classes["Square"].groups["enumerations"]["Corner"].summary = "Its corners.";
  d.classes["Round"].summary = "Round.";
  d.modules["Geo"].summary = "Geometry.";
  d.modules["Geo"].groups["enumerations"]["Fruit"].summary = "Fruit.";
  d.modules["Geo"].groups["structures"]["Size"].summary = "A size.";
  d.interfaces["ShapeIF"].summary = "A shape.";
  d.interfaces["ShapeIF"].groups["methods"]["Area"].summary = "Its area.";
  d.interfaces["EmptyIF"].summary = "Nothing.";
  d.globalMethods = TypeDescription{.summary = "Doubling.", .groups = {}, .samples = {}};
  d.globalMethods->groups["methods"]["Twice(Integer)"].summary = "Twice an integer.";
  d.globalMethods->groups["methods"]["Twice(Double)"].summary = "Twice a double.";
  EXPECT_EQ(CheckDescriptions(model_, d), std::vector<std::string>{});
  const std::vector<HelpPage> pages = RenderHelpPages(model_, d);
  EXPECT_HAS(pages[3].html, "<h3><code>Structure Size</code></h3>\n<p>A size.</p>");
  EXPECT_HAS(pages[4].html, "<p>A shape.</p>");
  EXPECT_HAS(pages[6].html, "<p>Doubling.</p>");
  EXPECT_HAS(pages[6].html, "<p>Twice a double.</p>");

  // A description of what no host received.
  d.interfaces["GoneIF"].summary = "x";
  problems = CheckDescriptions(BuildHelpModel({}), d);
  for (const char *line : {
           "the description of interface GoneIF names no interface the host received",
           "the description of the global methods names none the host received",
       }) {
    EXPECT_NE(std::find(problems.begin(), problems.end(), line), problems.end()) << line;
  }
}

// A record without a name cannot be shown, nor described: the command
// refuses it, as it refuses a class without a name.
TEST(DeclaredTypesProblems, ARecordWithoutANameIsAProblem) {
  Inspection inspection = Received();
  inspection.interfaces.push_back(Interface(std::nullopt, {}));
  inspection.registrations[0].decodedClass.enums->items.push_back(Enum(std::nullopt, "", {}));
  inspection.registrations[2].decodedModule.structures.items.push_back(DecodedStructure{});
  const HelpModel model = BuildHelpModel({inspection});
  EXPECT_EQ(model.problems, (std::vector<std::string>{"Square: an enumeration without a name",
                                                      "module Geo: a structure without a name",
                                                      "an interface without a name"}));
}

}  // namespace
}  // namespace zrk::host
