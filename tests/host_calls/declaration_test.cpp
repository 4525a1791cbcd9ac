#include "host/lib/declarations/declaration.h"

#include <gtest/gtest.h>

#include "host/lib/declarations/value_types.h"

namespace zrk::host {
namespace {

std::string Dimensions(const TypeRef &type) {
  if (!type.isArray) return "";
  return "(" + std::string(static_cast<std::size_t>(type.dimensions - 1), ',') + ")";
}

// A default as its kind and value: "Integer 255", "String \"a\"b\"".
std::string DefaultOf(const LiteralValue &v) {
  switch (v.kind) {
    case LiteralValue::Kind::Integer:
      return "Integer " + std::to_string(v.integer);
    case LiteralValue::Kind::Decimal:
      return "Decimal " + v.text;
    case LiteralValue::Kind::Color:
      return "Color " + std::to_string(v.integer);
    case LiteralValue::Kind::String:
      return "String \"" + v.string + "\"";
    case LiteralValue::Kind::Boolean:
      return v.boolean ? "True" : "False";
  }
  return "?";
}

// Renders a parsed declaration back in one canonical form, so that one
// column of the table says everything the parser found: each type with
// the type the host passes it as.
std::string Canonical(const Declaration &d) {
  std::string out = d.name;
  if (d.hasParameterList) {
    out += "(";
    for (std::size_t i = 0; i < d.parameters.size(); ++i) {
      const Parameter &p = d.parameters[i];
      if (i > 0) out += ", ";
      if (p.extends) out += "extends ";
      if (p.assigns) out += "assigns ";
      if (p.paramArray) out += "paramarray ";
      if (p.byRef) out += "byref ";
      if (p.optional) out += "optional ";
      out += p.name + " as " + p.type.name + Dimensions(p.type) + ":" + TypeName(TypeOf(p.type));
      if (p.defaultValue) out += " = " + DefaultOf(*p.defaultValue);
    }
    out += ")";
  }
  if (d.result) {
    out += " as " + d.result->name + Dimensions(*d.result) + ":" + TypeName(TypeOf(*d.result));
  }
  return out;
}

struct GoodCase {
  const char *text;
  const char *canonical;
};

class GoodDeclaration : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodDeclaration, ParsesToItsParts) {
  const Result<Declaration> parsed = ParseDeclaration(GetParam().text);
  ASSERT_TRUE(parsed) << parsed.Error();
  EXPECT_EQ(parsed.Error(), "");
  EXPECT_EQ(Canonical(*parsed), GetParam().canonical);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GoodDeclaration,
    testing::Values(
        // the declarations the catalogue hands over, and their extends forms
        GoodCase{"EnableEvents", "EnableEvents"},
        GoodCase{"selectCell(Cell as NSCellZRK)", "selectCell(Cell as NSCellZRK:Object)"},
        GoodCase{"Constructor(left as double, top as double, width as double, height as double)",
                 "Constructor(left as double:Double, top as double:Double, width as "
                 "double:Double, height as double:Double)"},
        GoodCase{"selectSegmentWithTag(Tag as integer) as Boolean",
                 "selectSegmentWithTag(Tag as integer:Int64) as Boolean:Boolean"},
        GoodCase{"pathComponentCells as NSPathComponentCellZRK()",
                 "pathComponentCells as NSPathComponentCellZRK():Object"},
        GoodCase{"setPathComponentCells(cells() as NSPathComponentCellZRK)",
                 "setPathComponentCells(cells as NSPathComponentCellZRK():Object)"},
        GoodCase{"labelForSegment(segment as integer) as string",
                 "labelForSegment(segment as integer:Int64) as string:String"},
        GoodCase{"NSControlZRK(extends ref as Control) as NSControlZRK",
                 "NSControlZRK(extends ref as Control:Object) as NSControlZRK:Object"},
        GoodCase{"labelForSegment(extends ref as SegmentedControl, segment as integer, assigns "
                 "value as string)",
                 "labelForSegment(extends ref as SegmentedControl:Object, segment as "
                 "integer:Int64, assigns value as string:String)"},
        // keywords and types in any case; blanks are free; dotted types
        GoodCase{"F ( a AS INTEGER ,b As Boolean )AS Double",
                 "F(a as INTEGER:Int64, b as Boolean:Boolean) as Double:Double"},
        GoodCase{"PlayWithCat( toyName as String )", "PlayWithCat(toyName as String:String)"},
        GoodCase{"When(d as Xojo.Core.Date) as Variant",
                 "When(d as Xojo.Core.Date:Object) as Variant:Variant"},
        // an empty parameter list is a list; an Integer array is an object
        GoodCase{"Reset()", "Reset()"},
        GoodCase{"Totals as Integer()", "Totals as Integer():Object"},
        // every intrinsic type by its own name
        GoodCase{"I(a as Int8, b as uint8, c as Int16, d as UInt16, e as Int32, f as UInt32)",
                 "I(a as Int8:Int8, b as uint8:UInt8, c as Int16:Int16, d as UInt16:UInt16, "
                 "e as Int32:Int32, f as UInt32:UInt32)"},
        GoodCase{"W(a as Int64, b as UInt64, c as Currency, d as Color, e as Single) as Ptr",
                 "W(a as Int64:Int64, b as UInt64:UInt64, c as Currency:Currency, d as "
                 "Color:Color, e as Single:Single) as Ptr:Ptr"},
        GoodCase{"S(a as CString, b as WString, c as Text, d as Auto, e as Object)",
                 "S(a as CString:CString, b as WString:WString, c as Text:Text, d as Auto:Auto, "
                 "e as Object:Object)"},
        // ByRef, ByVal, Optional, defaults, ParamArray, two dimensions
        GoodCase{"Swap(ByRef a as Integer, byval b as Integer)",
                 "Swap(byref a as Integer:Int64, b as Integer:Int64)"},
        GoodCase{"Pad(s as String, Optional width as Int32, fill as String = \"-\")",
                 "Pad(s as String:String, optional width as Int32:Int32, fill as String:String "
                 "= String \"-\")"},
        GoodCase{"Tint(c as Color = &cFF8000, mask as UInt8 = &hF0, bits as Int16 = &b101)",
                 "Tint(c as Color:Color = Color 16744448, mask as UInt8:UInt8 = Integer 240, bits "
                 "as Int16:Int16 = Integer 5)"},
        GoodCase{"Scale(Optional ByRef x as Double = -1.5, on as Boolean = TRUE)",
                 "Scale(byref optional x as Double:Double = Decimal -1.5, on as Boolean:Boolean "
                 "= True)"},
        GoodCase{"Quote(s as String = \"say \"\"hi\"\"\")",
                 "Quote(s as String:String = String \"say \"hi\"\")"},
        GoodCase{"Sum(label as String, ParamArray values as Integer) as Int64",
                 "Sum(label as String:String, paramarray values as Integer:Int64) as Int64:Int64"},
        GoodCase{"Grid(cells(,) as Double) as Single(,)",
                 "Grid(cells as Double(,):Object) as Single(,):Object"}));

struct BadCase {
  const char *text;
  const char *error;
};

class BadDeclaration : public testing::TestWithParam<BadCase> {};

TEST_P(BadDeclaration, SaysWhatIsWrongAndWhere) {
  const Result<Declaration> parsed = ParseDeclaration(GetParam().text);
  EXPECT_FALSE(parsed);
  EXPECT_EQ(parsed.Error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadDeclaration,
    testing::Values(
        BadCase{"", "empty declaration"},
        BadCase{"   ", "column 4: expected the member's name, found the end"},
        BadCase{"3D", "column 1: expected the member's name, found \"3D\""},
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
        BadCase{"Size(w as Integer, W as Double)", "column 20: parameter \"W\" is declared twice"},
        BadCase{"Size(n as Integer, extends ref as Control)",
                "column 20: parameter \"ref\": only the first parameter may be Extends"},
        BadCase{"Size(assigns value as Integer, n as Integer)",
                "column 6: parameter \"value\": only the last parameter may be Assigns"},
        BadCase{"Size(extends ref as Control, assigns value as Integer) as Integer",
                "column 30: a method with an Assigns parameter has no result type"},
        // what the setter rewrite makes of a declaration without a result
        BadCase{"performClick(extends ref as Control, assigns value)",
                "column 51: expected \" as \" and the type of parameter \"value\", found \")\""},
        // and of an empty parameter list
        BadCase{"Reset(extends ref as Control, )",
                "column 31: expected a parameter name, found \")\""},
        BadCase{"Size.Width", "column 1: expected the member's name, found \"Size.Width\""},
        // the keywords and defaults
        BadCase{"F(ByRef ByVal x as Integer)", "column 9: a parameter is ByRef or ByVal, not both"},
        BadCase{"F(Optional optional x as Integer)", "column 12: \"optional\" given twice"},
        BadCase{"F(ParamArray ByRef x as Integer)",
                "column 3: Extends, Assigns and ParamArray take no other keyword"},
        BadCase{"F(ParamArray x as Integer, y as Integer)",
                "column 3: parameter \"x\": only the last parameter may be a ParamArray"},
        BadCase{"F(ParamArray x() as Integer)",
                "column 14: ParamArray \"x\" names the type of one element"},
        BadCase{"F(ParamArray x as Integer = 1)", "column 27: parameter \"x\" takes no default"},
        BadCase{"F(x as Integer = )",
                "column 18: expected the default of parameter \"x\", found \")\""},
        BadCase{"F(x as Integer = \"one\")",
                "column 18: the default of parameter \"x\" is not of type Integer"},
        BadCase{"F(x as Boolean = 1)",
                "column 18: the default of parameter \"x\" is not of type Boolean"},
        BadCase{"F(x as String = \"open)", "column 17: the string has no closing quote"},
        BadCase{"F(x as Integer = &hFG)", "column 18: \"&hFG\" is not a value"},
        BadCase{"F(x as Color = &c12345)", "column 16: \"&c12345\" is not a value"},
        BadCase{"F(x as Integer = 99999999999999999999)",
                "column 18: \"99999999999999999999\" is not a value"},
        BadCase{"F(x as Double = 1.5.2)", "column 17: \"1.5.2\" is not a value"},
        BadCase{"F(byref as Integer)", "column 9: expected a parameter name, found \"as\""}));

TEST(DeclarationForms, ExtendsAndAssignsAreSeenAtTheirEnds) {
  const Result<Declaration> setter =
      ParseDeclaration("Tint(extends ref as Control, assigns value as Double)");
  ASSERT_TRUE(setter) << setter.Error();
  EXPECT_TRUE(setter->Extends());
  EXPECT_TRUE(setter->Assigns());
  const Result<Declaration> plain = ParseDeclaration("constructor(seed as Integer)");
  ASSERT_TRUE(plain) << plain.Error();
  EXPECT_FALSE(plain->Extends());
  EXPECT_FALSE(plain->Assigns());
  EXPECT_TRUE(plain->IsConstructor());
}

TEST(Constants, NameEqualsValue) {
  struct Case {
    const char *text;
    const char *name;   // null: an error is expected
    const char *value;  // or the error
    LiteralValue::Kind kind;
  };
  using K = LiteralValue::Kind;
  const Case cases[] = {
      {"ControlSizeSmall = 1", "ControlSizeSmall", "1", K::Integer},
      {"ControlSizeSmall=1", "ControlSizeSmall", "1", K::Integer},
      {"Greeting = \"a = b\"", "Greeting", "\"a = b\"", K::String},
      {"Mask As UInt8 = &hFF", "Mask", "&hFF", K::Integer},
      {"Bits = &b101", "Bits", "&b101", K::Integer},
      {"Orange As Color = &cFF8000", "Orange", "&cFF8000", K::Color},
      {"Ratio As Double = -2.5e-3", "Ratio", "-2.5e-3", K::Decimal},
      {"On = True", "On", "True", K::Boolean},
      {"Two Words = 1", nullptr, "column 5: expected \" as \" or \"=\", found \"Words\"",
       K::Integer},
      {" = 1", nullptr, "column 2: expected the constant's name, found \"=\"", K::Integer},
      {"Empty = ", nullptr, "column 9: expected the constant's value, found the end", K::Integer},
      {"Odd As Integer = \"1\"", nullptr,
       "column 18: the value of constant \"Odd\" is not of type Integer", K::Integer},
      {"Late = 1 2", nullptr, "column 10: expected the end, found \"2\"", K::Integer},
  };
  for (const Case &c : cases) {
    const Result<Constant> parsed = ParseConstant(c.text);
    if (c.name != nullptr) {
      ASSERT_TRUE(parsed) << c.text << ": " << parsed.Error();
      EXPECT_EQ(parsed->name, c.name);
      EXPECT_EQ(parsed->value, c.value);
      EXPECT_EQ(parsed->literal.kind, c.kind) << c.text;
    } else {
      EXPECT_FALSE(parsed) << c.text;
      EXPECT_EQ(parsed.Error(), c.value) << c.text;
    }
  }
  const Result<Constant> quoted = ParseConstant("Q = \"say \"\"hi\"\"\"");
  ASSERT_TRUE(quoted) << quoted.Error();
  EXPECT_EQ(quoted->literal.string, "say \"hi\"");
  EXPECT_EQ(ParseConstant("Orange = &cFF8000")->literal.integer, 0xFF8000);
}

}  // namespace
}  // namespace zrk::host
