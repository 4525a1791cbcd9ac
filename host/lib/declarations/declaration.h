// Declarations in the host's syntax, as the definition records carry them:
//
//   name[(parameter, parameter, ...)][ as Type[()]]
//   parameter:  [extends | assigns ]name[()] as Type[()]
//   constant:   Name = value
//
// "()" after a parameter's name or after a type marks an array.  Keywords
// and type names are matched in any letter case; blanks between tokens
// are free.  The parser never throws: bad text gives an error that says
// what is wrong and where.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrk::host {

// The C channel a value travels in between host and plug-in: Boolean as
// an unsigned byte, Integer as a signed 64-bit word, Double as a double
// (a floating-point register), every other type as a pointer-sized handle.
enum class Channel : unsigned char { Boolean, Integer, Double, Handle };
inline constexpr unsigned kChannelCount = 4;
const char *ChannelName(Channel channel);  // "Boolean", "Integer", "Double", "handle"

struct TypeRef {
  std::string name;  // as written
  bool isArray = false;
};
// Arrays travel as handles, whatever their element type.
Channel ChannelOf(const TypeRef &type);

struct Parameter {
  std::string name;
  TypeRef type;
  bool extends = false;  // the extended object of a module method; first only
  bool assigns = false;  // the assigned value of a module setter; last only
};

struct Declaration {
  std::string name;
  bool hasParameterList = false;  // "name()" has one, with no parameters
  std::vector<Parameter> parameters;
  std::optional<TypeRef> result;

  bool IsConstructor() const;  // named "Constructor", in any case
  bool Extends() const { return !parameters.empty() && parameters.front().extends; }
  bool Assigns() const { return !parameters.empty() && parameters.back().assigns; }
};

// One of the two is set.
struct DeclarationParse {
  std::optional<Declaration> declaration;
  std::string error;
};
DeclarationParse ParseDeclaration(std::string_view text);

struct Constant {
  std::string name;
  std::string value;  // the text after " = ", as written
};
struct ConstantParse {
  std::optional<Constant> constant;
  std::string error;
};
ConstantParse ParseConstant(std::string_view text);

// Case-insensitive ASCII comparison of names.
bool SameName(std::string_view a, std::string_view b);

}  // namespace zrk::host
