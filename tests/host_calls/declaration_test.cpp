#include "host/lib/declarations/declaration.h"

#include <gtest/gtest.h>

namespace zrk::host {
namespace {

// Renders a parsed declaration back in one canonical form, so that one
// column of the table says everything the parser found.
std::string Canonical(const Declaration &d) {
  std::string out = d.name;
  if (d.hasParameterList) {
    out += "(";
    for (std::size_t i = 0; i < d.parameters.size(); ++i) {
      const Parameter &p = d.parameters[i];
      if (i > 0) out += ", ";
      if (p.extends) out += "extends ";
      if (p.assigns) out += "assigns ";
      out += p.name + " as " + p.type.name + (p.type.isArray ? "()" : "") + ":" +
             ChannelName(ChannelOf(p.type));
    }
    out += ")";
  }
  if (d.result) {
    out += " as " + d.result->name + (d.result->isArray ? "()" : "") + ":" +
           ChannelName(ChannelOf(*d.result));
  }
  return out;
}

struct GoodCase {
  const char *text;
  const char *canonical;
};

class GoodDeclaration : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodDeclaration, ParsesToItsParts) {
  const DeclarationParse parsed = ParseDeclaration(GetParam().text);
  ASSERT_TRUE(parsed.declaration) << parsed.error;
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(Canonical(*parsed.declaration), GetParam().canonical);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GoodDeclaration,
    testing::Values(
        // the declarations the catalogue hands over, and their extends forms
        GoodCase{"EnableEvents", "EnableEvents"},
        GoodCase{"selectCell(Cell as NSCellZRK)", "selectCell(Cell as NSCellZRK:handle)"},
        GoodCase{"Constructor(left as double, top as double, width as double, height as double)",
                 "Constructor(left as double:Double, top as double:Double, width as "
                 "double:Double, height as double:Double)"},
        GoodCase{"selectSegmentWithTag(Tag as integer) as Boolean",
                 "selectSegmentWithTag(Tag as integer:Integer) as Boolean:Boolean"},
        GoodCase{"pathComponentCells as NSPathComponentCellZRK()",
                 "pathComponentCells as NSPathComponentCellZRK():handle"},
        GoodCase{"setPathComponentCells(cells() as NSPathComponentCellZRK)",
                 "setPathComponentCells(cells as NSPathComponentCellZRK():handle)"},
        GoodCase{"textShouldBeginEditing(fieldEditor as NSTextZRK) as boolean",
                 "textShouldBeginEditing(fieldEditor as NSTextZRK:handle) as boolean:Boolean"},
        GoodCase{"labelForSegment(segment as integer) as string",
                 "labelForSegment(segment as integer:Integer) as string:handle"},
        GoodCase{"widthForSegment(segment as integer) as double",
                 "widthForSegment(segment as integer:Integer) as double:Double"},
        GoodCase{"backgroundColor as NSColorZRK", "backgroundColor as NSColorZRK:handle"},
        GoodCase{"NSControlZRK(extends ref as Control) as NSControlZRK",
                 "NSControlZRK(extends ref as Control:handle) as NSControlZRK:handle"},
        GoodCase{"NSControlZRK(extends ref as Control, assigns value as NSControlZRK)",
                 "NSControlZRK(extends ref as Control:handle, assigns value as "
                 "NSControlZRK:handle)"},
        GoodCase{"labelForSegment(extends ref as SegmentedControl, segment as integer, assigns "
                 "value as string)",
                 "labelForSegment(extends ref as SegmentedControl:handle, segment as "
                 "integer:Integer, assigns value as string:handle)"},
        // keywords and types in any case; blanks are free; dotted types
        GoodCase{"F ( a AS INTEGER ,b As Boolean )AS Double",
                 "F(a as INTEGER:Integer, b as Boolean:Boolean) as Double:Double"},
        GoodCase{"When(d as Xojo.Core.Date) as Variant",
                 "When(d as Xojo.Core.Date:handle) as Variant:handle"},
        // an empty parameter list is a list; an Integer array is a handle
        GoodCase{"Reset()", "Reset()"},
        GoodCase{"Totals as Integer()", "Totals as Integer():handle"}));

struct BadCase {
  const char *text;
  const char *error;
};

class BadDeclaration : public testing::TestWithParam<BadCase> {};

TEST_P(BadDeclaration, SaysWhatIsWrongAndWhere) {
  const DeclarationParse parsed = ParseDeclaration(GetParam().text);
  EXPECT_FALSE(parsed.declaration);
  EXPECT_EQ(parsed.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadDeclaration,
    testing::Values(
        BadCase{"", "empty declaration"},
        BadCase{"   ", "column 4: expected the member's name, found the end"},
        BadCase{"3D", "column 1: expected the member's name, found \"3\""},
        BadCase{"as Integer", "column 1: expected the member's name, found \"as\""},
        BadCase{"Size(", "column 6: expected a parameter name, found the end"},
        BadCase{"Size(w as Integer", "column 18: expected \",\" or \")\", found the end"},
        BadCase{"Size(w Integer)",
                "column 8: expected \" as \" and the type of parameter \"w\", found \"Integer\""},
        BadCase{"Size(w as)", "column 10: expected a type name, found \")\""},
        BadCase{"Size(w as Integer,)", "column 19: expected a parameter name, found \")\""},
        BadCase{"Size(, w as Integer)", "column 6: expected a parameter name, found \",\""},
        BadCase{"Size as", "column 8: expected a type name, found the end"},
        BadCase{"Size as Integer junk", "column 17: expected the end, found \"junk\""},
        BadCase{"Size Integer", "column 6: expected \"(\", \" as \" or the end, found \"Integer\""},
        BadCase{"Size(w as Integer(x))",
                "column 19: expected \")\" of the array marker \"()\", found \"x\""},
        BadCase{"Size(w() as Integer())", "column 6: parameter \"w\" is marked as an array twice"},
        BadCase{"Size(w as Integer; h as Integer)",
                "column 18: expected \",\" or \")\", found \";\""},
        BadCase{"Size(w as Integer, W as Double)", "parameter \"W\" is declared twice"},
        BadCase{"Size(n as Integer, extends ref as Control)",
                "parameter \"ref\": only the first parameter may be extends"},
        BadCase{"Size(assigns value as Integer, n as Integer)",
                "parameter \"value\": only the last parameter may be assigns"},
        BadCase{"Size(extends ref as Control, assigns value as Integer) as Integer",
                "a method with an assigns parameter has no result type"},
        // what the setter rewrite makes of a declaration without a result
        BadCase{"performClick(extends ref as Control, assigns value)",
                "column 51: expected \" as \" and the type of parameter \"value\", found \")\""},
        // and of an empty parameter list
        BadCase{"Reset(extends ref as Control, )",
                "column 31: expected a parameter name, found \")\""},
        BadCase{"Size.Width", "column 1: expected the member's name, found \"Size.Width\""}));

TEST(DeclarationForms, ExtendsAndAssignsAreSeenAtTheirEnds) {
  const DeclarationParse setter =
      ParseDeclaration("Tint(extends ref as Control, assigns value as Double)");
  ASSERT_TRUE(setter.declaration) << setter.error;
  EXPECT_TRUE(setter.declaration->Extends());
  EXPECT_TRUE(setter.declaration->Assigns());
  const DeclarationParse plain = ParseDeclaration("constructor(seed as Integer)");
  ASSERT_TRUE(plain.declaration) << plain.error;
  EXPECT_FALSE(plain.declaration->Extends());
  EXPECT_FALSE(plain.declaration->Assigns());
  EXPECT_TRUE(plain.declaration->IsConstructor());
}

TEST(Constants, NameEqualsValue) {
  struct Case {
    const char *text;
    const char *name;   // null: an error is expected
    const char *value;  // or the error
  };
  const Case cases[] = {
      {"ControlSizeSmall = 1", "ControlSizeSmall", "1"},
      {"Greeting = \"a = b\"", "Greeting", "\"a = b\""},
      {"ControlSizeSmall=1", nullptr, "expected \"Name = value\""},
      {"Two Words = 1", nullptr, "the constant's name \"Two Words\" is not a plain name"},
      {" = 1", nullptr, "the constant's name \"\" is not a plain name"},
      {"Empty = ", nullptr, "constant \"Empty\" has no value"},
  };
  for (const Case &c : cases) {
    const ConstantParse parsed = ParseConstant(c.text);
    if (c.name != nullptr) {
      ASSERT_TRUE(parsed.constant) << c.text << ": " << parsed.error;
      EXPECT_EQ(parsed.constant->name, c.name);
      EXPECT_EQ(parsed.constant->value, c.value);
    } else {
      EXPECT_FALSE(parsed.constant) << c.text;
      EXPECT_EQ(parsed.error, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace zrk::host
