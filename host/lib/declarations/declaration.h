// Declarations in the host's syntax, as the definition records carry them:
//
//   method, event:  Name | Name(parameters) | Name[(parameters)] As Type
//   parameter:      [ByRef | ByVal] [Optional] name As Type [= default]
//                   name() As Type           an array; name(,) As Type two dimensions
//                   ParamArray name As Type  the remaining arguments as one array; last
//                   Extends name As Type     the extended object of a module method; first
//                   Assigns name As Type     the assigned value; last
//   type:           Name, Dotted.Name, Name() or Name(,)
//   constant:       Name = value | Name As Type = value
//   value:          123, -4, 1.5, 2e3, &hFF, &b101, &cRRGGBB, "text" ("" a quote), True, False
//
// Keywords and type names are matched in any letter case; blanks between
// tokens are free.  The parser never throws: bad text gives the line that
// says what is wrong and at which column.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/lib/result.h"

namespace zrk::host {

// How the emulator holds a value of a declared type: Boolean as an
// unsigned byte, every integer type, Currency and Color as a signed
// 64-bit word, Single and Double as a double, every other type as a
// pointer-sized handle or pointer (value_types.h has the whole table).
enum class Channel : unsigned char { Boolean, Integer, Double, Handle };
inline constexpr unsigned kChannelCount = 4;
const char *ChannelName(Channel channel);  // "Boolean", "Integer", "Double", "handle"

struct TypeRef {
  std::string name;  // as written
  bool isArray = false;
  int dimensions = 0;  // 1 for "()", 2 for "(,)"; 0 when not an array
};
// Arrays travel as handles, whatever their element type.
Channel ChannelOf(const TypeRef &type);

// A literal as a constant's value or a parameter's default.
struct LiteralValue {
  enum class Kind { Integer, Decimal, Color, String, Boolean };
  Kind kind = Kind::Integer;
  std::string text;          // as written
  std::int64_t integer = 0;  // Integer (also &h and &b), Color (0xRRGGBB)
  double real = 0.0;         // Decimal
  std::string string;        // String: the bytes, quotes undone
  bool boolean = false;      // Boolean
};

struct Parameter {
  std::string name;
  TypeRef type;          // for ParamArray, the type of each element
  bool extends = false;  // the extended object of a module method; first only
  bool assigns = false;  // the assigned value of a setter; last only
  bool byRef = false;    // a pointer to the value, which the callee may change
  bool optional = false;
  bool paramArray = false;  // the remaining arguments as one array; last only
  std::optional<LiteralValue> defaultValue;
  std::size_t column = 0;  // where the parameter begins, 1-based

  // May be left out by a caller: Optional, or with a default.
  bool MayBeLeftOut() const { return optional || defaultValue.has_value(); }
};

struct Declaration {
  std::string name;
  bool hasParameterList = false;  // "name()" has one, with no parameters
  std::vector<Parameter> parameters;
  std::optional<TypeRef> result;

  bool IsConstructor() const;  // named "Constructor", in any case
  bool Extends() const { return !parameters.empty() && parameters.front().extends; }
  bool Assigns() const { return !parameters.empty() && parameters.back().assigns; }
  bool HasParamArray() const { return !parameters.empty() && parameters.back().paramArray; }
};

Result<Declaration> ParseDeclaration(std::string_view text);

struct Constant {
  std::string name;
  std::optional<TypeRef> type;
  std::string value;  // the value as written
  LiteralValue literal;
};
Result<Constant> ParseConstant(std::string_view text);

// Case-insensitive ASCII comparison of names.
bool SameName(std::string_view a, std::string_view b);

}  // namespace zrk::host
