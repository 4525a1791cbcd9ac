// The descriptions kept for the help pages, against what hosts receive
// from the shipped library: every received member has one, and none
// describes something no host received.
#include "host/lib/help/help_descriptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "host/lib/help/help_model.h"
#include "host/lib/help/help_pages.h"

namespace zrk::host {
namespace {

using Json = nlohmann::json;

// Holds what is costly to build once for the whole suite: the model of what two hosts received,
// and the kept descriptions as a raw JSON tree. The tree stays unparsed so that a test can change
// one spot in a copy and send that copy through ParseDescriptions like a file. Tests must not
// change the shared objects, or the outcome would depend on the order in which they run.
class DescriptionsTest : public ::testing::Test {
 protected:
  // The model is built from both inspections together, so an extension seen as a module by one
  // host and as a class extension by the other can end up in one HelpExtension with both forms
  // filled in.
  static void SetUpTestSuite() {
    const Result<PluginMain> plugin = LoadPluginFile(ZRK_LIBRARY);
    ASSERT_TRUE(plugin) << plugin.Error();
    // One host that takes extensions as modules, one that takes them as
    // they are: the pages show both forms.
    std::vector<Inspection> inspections;
    for (const double version : {2021.03, 3000.0}) {
      Scenario scenario;
      scenario.hostVersion = version;
      inspections.push_back(Inspect(*plugin, scenario, ZRK_LIBRARY));
    }
    Reset();
    model_ = new HelpModel(BuildHelpModel(inspections));
    // The stream is not tested: a file that cannot be opened leaves the text empty, and
    // Json::parse then throws, as it does on malformed JSON.
    std::ifstream file(ZRK_DESCRIPTIONS, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    descriptions_ = new Json(Json::parse(text.str()));
  }
  // Both pointers are still null if the library failed to load, and deleting null does nothing.
  static void TearDownTestSuite() {
    delete model_;
    delete descriptions_;
  }

  // Goes through text, so an edited tree is read by the same parser as the file. EXPECT is used
  // because ASSERT cannot leave a function that returns a value; the "unparsed" entry then makes
  // the caller's comparison fail as well.
  static std::vector<std::string> Problems(const Json &json) {
    const Result<HelpDescriptions> parsed = ParseDescriptions(json.dump());
    EXPECT_TRUE(parsed) << parsed.Error();
    if (!parsed) return {"unparsed"};
    return CheckDescriptions(*model_, *parsed);
  }

  static HelpModel *model_;
  static Json *descriptions_;
};
// Null until SetUpTestSuite has run. They are plain pointers so that TearDownTestSuite decides
// when the objects go, not the end of the program.
HelpModel *DescriptionsTest::model_ = nullptr;
Json *DescriptionsTest::descriptions_ = nullptr;

// Compares keys exactly, including letter case and the spaces after commas. The result points into
// the list, so it is valid as long as the model is; null means that no member has the key.
const HelpMember *Find(const std::vector<HelpMember> &list, const std::string &key) {
  for (const HelpMember &m : list) {
    if (m.key == key) return &m;
  }
  return nullptr;
}

TEST_F(DescriptionsTest, TheKeptDescriptionsMatchWhatHostsReceive) {
  EXPECT_TRUE(model_->problems.empty()) << model_->problems.front();
  // Compared with an empty list rather than tested for emptiness, so that a failure prints every
  // mismatch at once.
  EXPECT_EQ(Problems(*descriptions_), std::vector<std::string>{});
}

// The lists are compared whole, so a class or extension that is added, dropped or moved fails here
// and has to be entered by hand.
TEST_F(DescriptionsTest, ModelHoldsEveryClassAndBothFormsOfEachExtension) {
  std::vector<std::string> classes;
  for (const HelpClass &c : model_->classes) classes.push_back(c.name);
  EXPECT_EQ(classes, (std::vector<std::string>{"NSControlZRK", "NSPathControlZRK",
                                               "NSPathComponentCellZRK", "NSSegmentedControlZRK"}));
  std::vector<std::string> extensions;
  for (const HelpExtension &e : model_->extensions) {
    extensions.push_back(e.extendedClass);
    EXPECT_TRUE(e.asClassExtension) << e.extendedClass;
    // The module's name is the extended class followed by a fixed ending: for "Control" it is
    // "ControlNSControlExtensionZRK".
    EXPECT_EQ(e.moduleName, e.extendedClass + "NSControlExtensionZRK");
    // The sizes are asserted, not just expected, because the lines after them index element 0 and
    // would read past an empty list.
    ASSERT_EQ(e.moduleProperties.size(), 1U) << e.extendedClass;
    EXPECT_TRUE(e.moduleProperties[0].hidden);
    ASSERT_EQ(e.moduleMethods.size(), 1U);
    ASSERT_EQ(e.methods.size(), 1U);
    // The conversion has one key in both forms: the extends parameter is
    // the control it is called on.
    EXPECT_EQ(e.moduleMethods[0].key, e.methods[0].key);
  }
  EXPECT_EQ(extensions, (std::vector<std::string>{"SegmentedControl", "Control", "DesktopControl",
                                                  "DesktopSegmentedButton"}));
}

// A method declared once has its bare name as key, while overloads carry their parameter types in
// brackets. Adding a second overload to a class therefore changes the first one's key too, and the
// kept descriptions must follow.
TEST_F(DescriptionsTest, OverloadsAreKeyedByTheirParameterTypes) {
  const HelpClass *control = model_->FindClass("NSControlZRK");
  ASSERT_NE(control, nullptr);
  for (const char *key :
       {"Constructor()", "Constructor(Integer)", "Constructor(Double, Double, Double, Double)",
        "selectCell", "performClick"}) {
    EXPECT_NE(Find(control->methods, key), nullptr) << key;
  }
  // A lone constructor keeps its plain name.
  const HelpClass *cell = model_->FindClass("NSPathComponentCellZRK");
  ASSERT_NE(cell, nullptr);
  EXPECT_NE(Find(cell->methods, "Constructor"), nullptr);
  // A hidden member stays in the model with its flag set, so it can be looked up here and counts
  // as received when descriptions are checked.
  const HelpMember *debugging = Find(control->sharedProperties, "Debugging");
  ASSERT_NE(debugging, nullptr);
  EXPECT_TRUE(debugging->hidden);
  const HelpMember *selectedTag = Find(control->properties, "selectedTag");
  ASSERT_NE(selectedTag, nullptr);
  EXPECT_TRUE(selectedTag->readOnly);
}

// Each case changes one place in the kept descriptions, which match the model otherwise, so the
// expected lines are the complete answer and their order counts.
TEST_F(DescriptionsTest, EachMismatchIsOneLine) {
  struct Case {
    const char *what;
    const char *pointer;  // removed, or set to `added` when that is given
    const char *added;
    std::vector<std::string> expected;
  };
  // An empty expected list marks an edit that is allowed, such as describing the Destructor.
  // Taking away a class costs more than one line: NSPathComponentCellZRK gives one for the class
  // and one for each of its four methods, five in all.
  const Case cases[] = {
      {"a property without a description",
       "/classes/NSControlZRK/properties/tag",
       nullptr,
       {"NSControlZRK: property tag has no description"}},
      {"an event the host does not receive",
       "/classes/NSControlZRK/events/Clicked",
       "x",
       {"NSControlZRK: the description of event Clicked names no member the host received"}},
      {"an overload under its parameter names, not its types",
       "/classes/NSSegmentedControlZRK/methods/Constructor(Handle)",
       "x",
       {"NSSegmentedControlZRK: the description of method Constructor(Handle) names no member "
        "the host received"}},
      {"a class without any description",
       "/classes/NSPathComponentCellZRK",
       nullptr,
       {"class NSPathComponentCellZRK has no description",
        "NSPathComponentCellZRK: method Constructor has no description",
        "NSPathComponentCellZRK: method URL has no description",
        "NSPathComponentCellZRK: method File has no description",
        "NSPathComponentCellZRK: method Image has no description"}},
      {"a class the host does not receive",
       "/classes/NSViewZRK",
       R"({"summary": "x"})",
       {"the description of class NSViewZRK names no class the host received"}},
      {"a module property without a description",
       "/extensions/DesktopControl/properties",
       nullptr,
       {"extension of DesktopControl: property Debugging has no description"}},
      {"the conversion without a description",
       "/extensions/Control/methods/NSControlZRK",
       nullptr,
       {"extension of Control: method NSControlZRK has no description"}},
      {"a parameter the member does not have (an extends parameter is not one)",
       "/classes/NSControlZRK/methods/selectCell",
       R"({"summary": "x", "parameters": {"cell": "x", "Sender": "x"}})",
       {"NSControlZRK: method selectCell has no parameter Sender"}},
      {"a result of a method that returns nothing",
       "/classes/NSControlZRK/methods/performClick",
       R"({"summary": "x", "returns": "x"})",
       {"NSControlZRK: method performClick returns nothing, and its description says what it "
        "returns"}},
      {"an accessor pair's value is its result",
       "/classes/NSSegmentedControlZRK/methods/labelForSegment",
       R"({"summary": "x", "parameters": {"segment": "x"}, "returns": "x"})",
       {}},
      {"an extends parameter is the control, not a parameter",
       "/extensions/Control/methods/NSControlZRK",
       R"({"summary": "x", "parameters": {"ref": "x"}})",
       {"extension of Control: method NSControlZRK has no parameter ref"}},
      {"the destructor, which the pages leave out, may be described",
       "/classes/NSControlZRK/methods/Destructor",
       "x",
       {}},
      {"an extension the host does not receive",
       "/extensions/Window",
       R"({"summary": "x"})",
       {"the description of the extension of Window names no extension the host received"}},
  };
  for (const Case &c : cases) {
    // A fresh copy for each case, so no edit carries over to the next.
    Json edited = *descriptions_;
    const Json::json_pointer pointer(c.pointer);
    if (c.added == nullptr) {
      // A pointer names a place but cannot remove it, so the last key is erased from its parent:
      // for "/classes/NSControlZRK/properties/tag" the key "tag" goes from "properties".
      edited[pointer.parent_pointer()].erase(pointer.back());
    } else {
      // Text that starts with a brace is parsed into an object; anything else becomes a JSON
      // string, so "x" needs no quotes of its own. Indexing with a pointer creates keys that do
      // not exist yet, which lets a case describe a class or an event the file never mentions.
      edited[pointer] = c.added[0] == '{' ? Json::parse(c.added) : Json(c.added);
    }
    EXPECT_EQ(Problems(edited), c.expected) << c.what;
  }
}

// The parser answers with one error that names the place: the keys joined by dots and list
// positions in brackets, so "/notes/1/paragraphs/1" is reported as "notes[1].paragraphs[1]".
TEST_F(DescriptionsTest, MisshapenFilesAreRefusedAtTheirPlace) {
  struct Case {
    const char *pointer;  // set to `value`; empty: the text is `value` itself
    // JSON text throughout, unlike the cases of the test above: a string brings its own quotes,
    // and "\"\"" is the empty text.
    const char *value;
    const char *error;
  };
  // The cases lean on the kept file. Its notes are addressed by position, and the "given twice"
  // case needs another note there with the id "targets", so rearranging or renaming notes can call
  // for changes here.
  const Case cases[] = {
      {"", "not JSON", "not valid JSON"},
      {"", "[]", "the file: expected an object"},
      {"/title", "7", "title: expected a text"},
      {"/overview", "[]", "overview: expected a list of paragraphs"},
      {"/notes", "{}", "notes: expected a list of notes"},
      {"/notes/0/paragraphs", "[]", "notes[0].paragraphs: expected a list of paragraphs"},
      {"/notes/1/paragraphs/1", "\"\"", "notes[1].paragraphs[1]: empty text"},
      {"/notes/1/level", "2", "notes[1].level: not id, heading or paragraphs"},
      {"/notes/2", R"({"id": "x", "paragraphs": ["x"]})", "notes[2].heading: missing"},
      {"/notes/1/id", "\"targets\"", "notes[1].id: \"targets\" given twice"},
      {"/notes/1/id", "\"two words\"",
       "notes[1].id: an id is a letter, then letters, digits, - and _"},
      {"/notes/1/id", "\"1st\"", "notes[1].id: an id is a letter, then letters, digits, - and _"},
      // The index links to its own sections by these ids.
      {"/notes/1/id", "\"classes\"",
       "notes[1].id: \"classes\" is the id of a section of the pages"},
      {"/classes/NSControlZRK/properties/tag", "7",
       "classes.NSControlZRK.properties.tag: expected a text or an object"},
      {"/classes/NSControlZRK/properties/tag", R"({"returns": "x"})",
       "classes.NSControlZRK.properties.tag.summary: missing"},
      {"/classes/NSControlZRK/properties/tag", R"({"summary": "x", "result": "x"})",
       "classes.NSControlZRK.properties.tag.result: not summary, parameters or returns"},
      {"/classes/NSControlZRK/methods/selectCell", R"({"summary": "x", "parameters": []})",
       "classes.NSControlZRK.methods.selectCell.parameters: expected an object"},
      {"/classes/NSControlZRK/samples", "[]",
       "classes.NSControlZRK.samples: expected a list of code blocks"},
      {"/classes/NSControlZRK/samples", R"(["Var x As Integer"])",
       "classes.NSControlZRK.samples[0]: expected a list of lines"},
      {"/classes/NSControlZRK/samples", R"([["Var x As Integer", 7]])",
       "classes.NSControlZRK.samples[0][1]: expected a text"},
      {"/classes/NSControlZRK/properties/tag", "\"\"",
       "classes.NSControlZRK.properties.tag: empty text"},
      {"/classes/NSControlZRK/fields", "{}",
       "classes.NSControlZRK.fields: not a summary, samples or a member group"},
      {"/extensions/Control/events", "{}",
       "extensions.Control.events: not a summary, samples or a member group"},
      {"/classes/NSViewZRK", "{}", "classes.NSViewZRK.summary: missing"},
      {"/plugins", "{}",
       "plugins: not title, overview, notes, classes, extensions, modules, interfaces or "
       "globalMethods"},
      {"/interfaces/ShapeIF", "{}", "interfaces.ShapeIF.summary: missing"},
      {"/interfaces/ShapeIF", R"({"summary": "x", "events": {}})",
       "interfaces.ShapeIF.events: not a summary, samples or a member group"},
      {"/globalMethods", "[]", "globalMethods: expected an object"},
      {"/globalMethods", R"({"methods": {}})", "globalMethods.summary: missing"},
      {"/modules/Geo", R"({"summary": "x", "structures": {"Point": 7}})",
       "modules.Geo.structures.Point: expected a text or an object"},
  };
  for (const Case &c : cases) {
    // With an empty pointer the value is the entire file, which allows text that is no JSON at
    // all; otherwise it replaces or adds one node in a copy of the kept tree.
    std::string text = c.value;
    if (*c.pointer != '\0') {
      Json edited = *descriptions_;
      edited[Json::json_pointer(c.pointer)] = Json::parse(c.value);
      text = edited.dump();
    }
    const Result<HelpDescriptions> parsed = ParseDescriptions(text);
    EXPECT_FALSE(parsed) << c.pointer;
    EXPECT_EQ(parsed.Error(), c.error) << c.pointer;
  }
}

// A plug-in's file may give only its descriptions: the pages take the
// library's name for a title and carry no notes.
TEST_F(DescriptionsTest, WithoutTitleOverviewAndNotesThePagesStillComeOut) {
  Json bare = *descriptions_;
  // Erasing a key that is not there does nothing, so this also holds for a file that already lacks
  // one of the three.
  for (const char *key : {"title", "overview", "notes"}) bare.erase(key);
  const Result<HelpDescriptions> parsed = ParseDescriptions(bare.dump());
  ASSERT_TRUE(parsed) << parsed.Error();
  // The three keys do not take part in the comparison with the model, so leaving them out adds no
  // mismatch.
  EXPECT_EQ(CheckDescriptions(*model_, *parsed), std::vector<std::string>{});
  const std::vector<HelpPage> pages = RenderHelpPages(*model_, *parsed);
  // The index, then one page for each class and each extension: with the four classes and four
  // extensions named above, nine pages. The sum has no term for modules, interfaces or global
  // methods, so it must grow if the library starts to register them. It is asserted because
  // front() is taken next.
  ASSERT_EQ(pages.size(), 1 + model_->classes.size() + model_->extensions.size());
  const std::string &index = pages.front().html;
  EXPECT_NE(index.find("<title>ZRKNSControl help</title>"), std::string::npos) << index;
  // The whole line is matched, final full stop included, so a link to a note or to any further
  // section would fail here.
  EXPECT_NE(index.find("<p>On this page: <a href=\"#classes\">Classes</a>, <a "
                       "href=\"#extensions\">Extensions of the host's controls</a>, <a "
                       "href=\"#compatibility\">Compatibility</a>.</p>"),
            std::string::npos)
      << index;
  for (const HelpPage &page : pages) {
    EXPECT_EQ(page.html.find("<aside"), std::string::npos) << page.fileName;
    // The pages must end in exactly these 24 characters, so nothing may follow the main part. A
    // page shorter than that would make the subtraction wrap round, and compare would throw
    // instead of reporting a mismatch.
    const std::string end = "</main>\n</body>\n</html>\n";
    EXPECT_EQ(page.html.compare(page.html.size() - end.size(), end.size(), end), 0)
        << page.fileName;
  }
}

}  // namespace
}  // namespace zrk::host
