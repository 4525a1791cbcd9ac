// Parses the input as a member declaration and as a constant, the way the
// host reads the texts of a plug-in's records.  Beyond "no crash, no bad
// read", it traps when the parser breaks one of its promises: a result
// with both or neither of a declaration and an error, an error that does
// not name a column of the text, a declaration that breaks the grammar's
// rules (a keyword as a name, Extends not first, a parameter declared
// twice, ...), or one that reads back differently once written out again.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/broken_promise.h"
#include "host/lib/calls/member_call.h"
#include "host/lib/declarations/declaration.h"
#include "host/lib/declarations/value_types.h"

namespace {

using zrk::host::Constant;
using zrk::host::Declaration;
using zrk::host::LiteralValue;
using zrk::host::Parameter;
using zrk::host::TypeRef;

std::string_view Text;  // the input, for the message

void Require(bool holds, const char *promise) {
  if (!holds) zrk::fuzz::Broken(promise, Text);
}

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

bool IsKeyword(std::string_view name) {
  for (const char *keyword :
       {"as", "extends", "assigns", "byref", "byval", "optional", "paramarray"}) {
    if (zrk::host::SameName(name, keyword)) return true;
  }
  return false;
}

// A name without dots, and no keyword.
bool PlainName(const std::string &name) {
  if (name.empty() || !IsNameStart(name.front()) || IsKeyword(name)) return false;
  for (const char c : name) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

// A type: a name, or names joined by dots, and no keyword.
bool TypeName(const TypeRef &type) {
  const std::string &name = type.name;
  if (name.empty() || !IsNameStart(name.front()) || IsKeyword(name)) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '.' && i + 1 < name.size() && IsNameStart(name[i + 1])) continue;
    if (!IsNameChar(name[i])) return false;
  }
  return type.isArray == (type.dimensions > 0) && type.dimensions >= 0;
}

// "empty declaration" for no text; otherwise "column N: ...", N within
// the text or just after it.
void RequireError(const std::string &error, std::size_t size) {
  if (size == 0) {
    Require(error == "empty declaration", "an empty text is an empty declaration");
    return;
  }
  Require(error.rfind("column ", 0) == 0, "an error names its column");
  char *end = nullptr;
  const unsigned long column = std::strtoul(error.c_str() + 7, &end, 10);
  Require(end != error.c_str() + 7 && column >= 1 && column <= size + 1,
          "the column is one of the text's");
  Require(std::strncmp(end, ": ", 2) == 0 && end[2] != '\0', "the column is followed by why");
}

// ---- written out again ----

std::string Written(const TypeRef &type) {
  std::string text = type.name;
  if (type.isArray)
    text += "(" + std::string(static_cast<std::size_t>(type.dimensions - 1), ',') + ")";
  return text;
}

std::string Written(const Parameter &p) {
  std::string text;
  if (p.extends) text += "Extends ";
  if (p.assigns) text += "Assigns ";
  if (p.paramArray) text += "ParamArray ";
  if (p.byRef) text += "ByRef ";
  if (p.optional) text += "Optional ";
  text += p.name + " As " + Written(p.type);
  if (p.defaultValue) text += " = " + p.defaultValue->text;
  return text;
}

std::string Written(const Declaration &d) {
  std::string text = d.name;
  if (d.hasParameterList) {
    text += "(";
    for (std::size_t i = 0; i < d.parameters.size(); ++i) {
      text += (i == 0 ? "" : ", ") + Written(d.parameters[i]);
    }
    text += ")";
  }
  if (d.result) text += " As " + Written(*d.result);
  return text;
}

bool Same(const TypeRef &a, const TypeRef &b) {
  return a.name == b.name && a.isArray == b.isArray && a.dimensions == b.dimensions;
}

bool Same(const LiteralValue &a, const LiteralValue &b) {
  return a.kind == b.kind && a.text == b.text && a.integer == b.integer &&
         std::bit_cast<std::uint64_t>(a.real) == std::bit_cast<std::uint64_t>(b.real) &&
         a.string == b.string && a.boolean == b.boolean;
}

bool Same(const Parameter &a, const Parameter &b) {
  return a.name == b.name && Same(a.type, b.type) && a.extends == b.extends &&
         a.assigns == b.assigns && a.byRef == b.byRef && a.optional == b.optional &&
         a.paramArray == b.paramArray && a.defaultValue.has_value() == b.defaultValue.has_value() &&
         (!a.defaultValue || Same(*a.defaultValue, *b.defaultValue));
}

bool Same(const Declaration &a, const Declaration &b) {
  if (a.name != b.name || a.hasParameterList != b.hasParameterList ||
      a.parameters.size() != b.parameters.size() || a.result.has_value() != b.result.has_value()) {
    return false;
  }
  for (std::size_t i = 0; i < a.parameters.size(); ++i) {
    if (!Same(a.parameters[i], b.parameters[i])) return false;
  }
  return !a.result || Same(*a.result, *b.result);
}

// ---- the rules ----

void CheckParameters(const Declaration &d, std::size_t size) {
  const std::size_t count = d.parameters.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Parameter &p = d.parameters[i];
    Require(PlainName(p.name), "a parameter's name is a plain name");
    Require(TypeName(p.type), "a parameter's type is a type name");
    Require(p.column >= 1 && p.column <= size, "a parameter begins within the text");
    const int kinds = (p.extends ? 1 : 0) + (p.assigns ? 1 : 0) + (p.paramArray ? 1 : 0);
    Require(kinds <= 1, "Extends, Assigns and ParamArray exclude each other");
    if (kinds == 1) {
      Require(!p.byRef && !p.optional && !p.defaultValue,
              "Extends, Assigns and ParamArray take no other keyword and no default");
    }
    Require(!p.extends || i == 0, "only the first parameter is Extends");
    Require(!p.assigns || i + 1 == count, "only the last parameter is Assigns");
    Require(!p.paramArray || i + 1 == count, "only the last parameter is a ParamArray");
    Require(!p.paramArray || !p.type.isArray, "a ParamArray names the type of one element");
    for (std::size_t j = 0; j < i; ++j) {
      Require(!zrk::host::SameName(d.parameters[j].name, p.name), "each parameter once");
    }
  }
}

void CheckDeclaration(std::string_view text) {
  const zrk::host::Result<Declaration> parsed = zrk::host::ParseDeclaration(text);
  if (!parsed) {
    RequireError(parsed.Error(), text.size());
    return;
  }
  const Declaration &d = *parsed;
  Require(PlainName(d.name), "a member's name is a plain name");
  Require(d.hasParameterList || d.parameters.empty(), "parameters come in a list");
  CheckParameters(d, text.size());
  if (d.result) Require(TypeName(*d.result), "a result is a type name");
  Require(!(d.Assigns() && d.result), "a method with an Assigns parameter has no result");

  const std::string again = Written(d);
  const zrk::host::Result<Declaration> reread = zrk::host::ParseDeclaration(again);
  Require(reread && Same(d, *reread), "a declaration written out reads back the same");

  // The calls the host would make of it.
  for (const bool withInstance : {false, true}) {
    const zrk::host::CallShape shape = zrk::host::MethodShape(d, withInstance);
    Require(shape.arguments.size() == d.parameters.size() + (withInstance ? 1 : 0),
            "one argument a parameter, and the instance");
    Require(shape.result.has_value() == d.result.has_value(), "a result for a result type");
    const auto setter = zrk::host::AccessorSetterShape(d, withInstance);
    Require(setter.has_value() == d.result.has_value(), "a setter side for a result type");
    if (setter) Require(setter->arguments.size() == shape.arguments.size() + 1, "and its value");
  }
}

void CheckConstant(std::string_view text) {
  const zrk::host::Result<Constant> parsed = zrk::host::ParseConstant(text);
  if (!parsed) {
    RequireError(parsed.Error(), text.size());
    return;
  }
  const Constant &c = *parsed;
  Require(PlainName(c.name), "a constant's name is a plain name");
  if (c.type) Require(TypeName(*c.type), "a constant's type is a type name");
  Require(c.value == c.literal.text, "the value is shown as written");

  const std::string again = c.name + (c.type ? " As " + Written(*c.type) : "") + " = " + c.value;
  const zrk::host::Result<Constant> reread = zrk::host::ParseConstant(again);
  Require(reread && reread->name == c.name && reread->type.has_value() == c.type.has_value() &&
              (!c.type || Same(*c.type, *reread->type)) && Same(c.literal, reread->literal),
          "a constant written out reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Text = std::string_view(reinterpret_cast<const char *>(data), size);
  CheckDeclaration(Text);
  CheckConstant(Text);
  return 0;
}
