#include "host/lib/declarations/declaration.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "host/lib/declarations/declaration_lexer.h"
#include "host/lib/declarations/value_types.h"

namespace zrk::host {

namespace {

using namespace declaration_lexing;

std::string Column(std::size_t column) { return "column " + std::to_string(column) + ": "; }

std::string At(const Token &token, const std::string &what) {
  const std::string found =
      token.kind == TokenKind::End ? "the end" : "\"" + std::string(token.text) + "\"";
  return Column(token.column) + "expected " + what + ", found " + found;
}

bool IsKeyword(const Token &token, std::string_view keyword) {
  return token.kind == TokenKind::Name && SameName(token.text, keyword);
}

constexpr std::string_view kKeywords[] = {"as",    "extends",  "assigns",   "byref",
                                          "byval", "optional", "paramarray"};

bool IsReserved(std::string_view name) {
  for (const std::string_view keyword : kKeywords) {
    if (SameName(name, keyword)) return true;
  }
  return false;
}

// The digits of an &h or &b literal as a 64-bit pattern; false when a
// digit does not belong or there are too many.
bool ParseRadix(std::string_view digits, unsigned radix, std::uint64_t &out) {
  if (digits.empty() || digits.size() > (radix == 16 ? 16U : 64U)) return false;
  out = 0;
  for (const char c : digits) {
    unsigned digit = 0;
    if (IsDigit(c)) {
      digit = static_cast<unsigned>(c - '0');
    } else if (Lower(c) >= 'a' && Lower(c) <= 'f') {
      digit = static_cast<unsigned>(Lower(c) - 'a' + 10);
    } else {
      return false;
    }
    if (digit >= radix) return false;
    out = out * radix + digit;
  }
  return true;
}

// A literal token's value; a failure names the column.
Result<LiteralValue> ParseLiteral(const Token &token) {
  using Kind = LiteralValue::Kind;
  const std::string_view t = token.text;
  LiteralValue out;
  out.text = std::string(t);
  const Failure bad(Column(token.column) + "\"" + out.text + "\" is not a value");
  if (t.front() == '"') {
    out.kind = Kind::String;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
      out.string.push_back(t[i]);
      if (t[i] == '"') ++i;  // a doubled quote
    }
    return out;
  }
  if (t.front() == '&') {
    const char form = t.size() > 1 ? Lower(t[1]) : '\0';
    std::uint64_t bits = 0;
    const std::string_view digits = t.size() > 2 ? t.substr(2) : std::string_view{};
    if ((form == 'h' && ParseRadix(digits, 16, bits)) ||
        (form == 'b' && ParseRadix(digits, 2, bits))) {
      out.kind = Kind::Integer;
      out.integer = static_cast<std::int64_t>(bits);
      return out;
    }
    if (form == 'c' && digits.size() == 6 && ParseRadix(digits, 16, bits)) {
      out.kind = Kind::Color;
      out.integer = static_cast<std::int64_t>(bits);
      return out;
    }
    return bad;
  }
  const std::string number(t);
  char *end = nullptr;
  errno = 0;
  if (number.find_first_of(".eE") == std::string::npos) {
    out.kind = Kind::Integer;
    out.integer = std::strtoll(number.c_str(), &end, 10);
  } else {
    out.kind = Kind::Decimal;
    out.real = std::strtod(number.c_str(), &end);
  }
  if (end != number.c_str() + number.size() || errno == ERANGE) return bad;
  return out;
}

// Whether a literal can stand for a value of the type.
bool LiteralFits(const LiteralValue &literal, const TypeRef &type) {
  using Kind = LiteralValue::Kind;
  if (type.isArray) return false;
  const ValueType t = TypeOf(type);
  switch (t) {
    case ValueType::Boolean:
      return literal.kind == Kind::Boolean;
    case ValueType::Currency:
    case ValueType::Single:
    case ValueType::Double:
      return literal.kind == Kind::Integer || literal.kind == Kind::Decimal;
    case ValueType::Color:
      return literal.kind == Kind::Color || literal.kind == Kind::Integer;
    case ValueType::String:
    case ValueType::Text:
    case ValueType::CString:
    case ValueType::WString:
      return literal.kind == Kind::String;
    case ValueType::Variant:
    case ValueType::Auto:
      return true;
    case ValueType::Ptr:
    case ValueType::Object:
      return false;
    default:
      break;
  }
  return literal.kind == Kind::Integer;  // the integer types
}

// The rules a whole declaration keeps beyond its parameters' own.
Result<void> CheckConsistent(const Declaration &d) {
  for (std::size_t i = 0; i < d.parameters.size(); ++i) {
    const Parameter &p = d.parameters[i];
    const std::string where = Column(p.column) + "parameter \"" + p.name + "\": ";
    if (p.extends && i != 0) return Failure(where + "only the first parameter may be Extends");
    if (p.assigns && i + 1 != d.parameters.size()) {
      return Failure(where + "only the last parameter may be Assigns");
    }
    if (p.paramArray && i + 1 != d.parameters.size()) {
      return Failure(where + "only the last parameter may be a ParamArray");
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (SameName(d.parameters[j].name, p.name)) {
        return Failure(Column(p.column) + "parameter \"" + p.name + "\" is declared twice");
      }
    }
  }
  if (d.Assigns() && d.result) {
    return Failure(Column(d.parameters.back().column) +
                   "a method with an Assigns parameter has no result type");
  }
  return {};
}

class Parser {
 public:
  explicit Parser(std::string_view text) : lexer_(text) {}

  Result<host::Declaration> Declaration() {
    host::Declaration d;
    Result<std::string> name = Name("the member's name");
    if (!name) return name.Error();
    d.name = *std::move(name);
    if (lexer_.Peek().kind == TokenKind::Open) {
      lexer_.Take();
      d.hasParameterList = true;
      if (lexer_.Peek().kind != TokenKind::Close) {
        do {
          Result<Parameter> p = ParameterOf();
          if (!p) return p.Error();
          d.parameters.push_back(*std::move(p));
        } while (TakeIf(TokenKind::Comma));
      }
      if (const Result<void> closed = Expect(TokenKind::Close, "\",\" or \")\""); !closed) {
        return closed.Error();
      }
    }
    if (IsKeyword(lexer_.Peek(), "as")) {
      lexer_.Take();
      Result<TypeRef> result = Type();
      if (!result) return result.Error();
      d.result = *std::move(result);
    }
    if (lexer_.Peek().kind != TokenKind::End) {
      return Failure(At(lexer_.Peek(), d.result ? "the end" : "\"(\", \" as \" or the end"));
    }
    if (const Result<void> consistent = CheckConsistent(d); !consistent) {
      return consistent.Error();
    }
    return d;
  }

  Result<host::Constant> Constant() {
    host::Constant c;
    Result<std::string> name = Name("the constant's name");
    if (!name) return name.Error();
    c.name = *std::move(name);
    if (IsKeyword(lexer_.Peek(), "as")) {
      lexer_.Take();
      Result<TypeRef> type = Type();
      if (!type) return type.Error();
      c.type = *std::move(type);
    }
    const Result<void> equals = Expect(TokenKind::Equals, c.type ? "\"=\"" : "\" as \" or \"=\"");
    if (!equals) return equals.Error();
    const std::size_t column = lexer_.Peek().column;
    Result<LiteralValue> literal = Literal("the constant's value");
    if (!literal) return literal.Error();
    c.literal = *std::move(literal);
    if (lexer_.Peek().kind != TokenKind::End) return Failure(At(lexer_.Peek(), "the end"));
    if (c.type && !LiteralFits(c.literal, *c.type)) {
      return Failure(Column(column) + "the value of constant \"" + c.name + "\" is not of type " +
                     c.type->name);
    }
    c.value = c.literal.text;
    return c;
  }

 private:
  bool TakeIf(TokenKind kind) {
    if (lexer_.Peek().kind != kind) return false;
    lexer_.Take();
    return true;
  }

  Result<void> Expect(TokenKind kind, const std::string &what) {
    if (TakeIf(kind)) return {};
    return Failure(At(lexer_.Peek(), what));
  }

  // A plain name: no dots, not a keyword.
  Result<std::string> Name(const std::string &what) {
    const Token &token = lexer_.Peek();
    if (token.kind != TokenKind::Name || IsReserved(token.text) ||
        token.text.find('.') != std::string_view::npos) {
      return Failure(At(token, what));
    }
    return std::string(lexer_.Take().text);
  }

  // True, False or a literal token.
  Result<LiteralValue> Literal(const std::string &what) {
    const Token &token = lexer_.Peek();
    if (IsKeyword(token, "true") || IsKeyword(token, "false")) {
      LiteralValue value;
      value.kind = LiteralValue::Kind::Boolean;
      value.boolean = IsKeyword(token, "true");
      value.text = std::string(lexer_.Take().text);
      return value;
    }
    if (token.kind != TokenKind::Literal) {
      return Failure(token.kind == TokenKind::Bad && token.text.front() == '"'
                         ? Column(token.column) + "the string has no closing quote"
                         : At(token, what));
    }
    return ParseLiteral(lexer_.Take());
  }

  // An optional "()" or "(,)": the number of dimensions, 0 for none.
  Result<int> ArrayMarker() {
    if (!TakeIf(TokenKind::Open)) return 0;
    int dimensions = 1;
    while (TakeIf(TokenKind::Comma)) ++dimensions;
    const Result<void> closed = Expect(TokenKind::Close, "\")\" of the array marker \"()\"");
    if (!closed) return closed.Error();
    return dimensions;
  }

  Result<TypeRef> Type() {
    const Token &token = lexer_.Peek();
    if (token.kind != TokenKind::Name || IsReserved(token.text)) {
      return Failure(At(token, "a type name"));
    }
    TypeRef type;
    type.name = std::string(lexer_.Take().text);
    const Result<int> dimensions = ArrayMarker();
    if (!dimensions) return dimensions.Error();
    type.dimensions = *dimensions;
    type.isArray = type.dimensions > 0;
    return type;
  }

  // The keywords before a parameter's name, each at most once.
  Result<void> Modifiers(Parameter &p) {
    struct Modifier {
      std::string_view keyword;
      bool Parameter::*flag;
    };
    static constexpr Modifier kModifiers[] = {
        {.keyword = "extends", .flag = &Parameter::extends},
        {.keyword = "assigns", .flag = &Parameter::assigns},
        {.keyword = "paramarray", .flag = &Parameter::paramArray},
        {.keyword = "byref", .flag = &Parameter::byRef},
        {.keyword = "byval", .flag = nullptr},
        {.keyword = "optional", .flag = &Parameter::optional},
    };
    bool byVal = false;
    for (bool found = true; found;) {
      found = false;
      for (const Modifier &m : kModifiers) {
        if (!IsKeyword(lexer_.Peek(), m.keyword)) continue;
        const Token token = lexer_.Take();
        bool &flag = m.flag != nullptr ? p.*m.flag : byVal;
        if (flag) {
          return Failure(Column(token.column) + "\"" + std::string(token.text) + "\" given twice");
        }
        flag = true;
        if (p.byRef && byVal) {
          return Failure(Column(token.column) + "a parameter is ByRef or ByVal, not both");
        }
        found = true;
      }
    }
    const int kinds = (p.extends ? 1 : 0) + (p.assigns ? 1 : 0) + (p.paramArray ? 1 : 0);
    if (kinds > 1 || (kinds == 1 && (p.byRef || p.optional))) {
      return Failure(Column(p.column) + "Extends, Assigns and ParamArray take no other keyword");
    }
    return {};
  }

  Result<Parameter> ParameterOf() {
    Parameter p;
    p.column = lexer_.Peek().column;
    if (const Result<void> modifiers = Modifiers(p); !modifiers) return modifiers.Error();
    const std::size_t column = lexer_.Peek().column;
    Result<std::string> name = Name("a parameter name");
    if (!name) return name.Error();
    p.name = *std::move(name);
    const Result<int> nameDimensions = ArrayMarker();
    if (!nameDimensions) return nameDimensions.Error();
    if (!IsKeyword(lexer_.Peek(), "as")) {
      return Failure(At(lexer_.Peek(), "\" as \" and the type of parameter \"" + p.name + "\""));
    }
    lexer_.Take();
    Result<TypeRef> type = Type();
    if (!type) return type.Error();
    p.type = *std::move(type);
    if (*nameDimensions > 0 && p.type.isArray) {
      return Failure(Column(column) + "parameter \"" + p.name + "\" is marked as an array twice");
    }
    if (*nameDimensions > 0) {
      p.type.dimensions = *nameDimensions;
      p.type.isArray = true;
    }
    if (p.paramArray && p.type.isArray) {
      return Failure(Column(column) + "ParamArray \"" + p.name +
                     "\" names the type of one element");
    }
    if (lexer_.Peek().kind == TokenKind::Equals) {
      const Token equals = lexer_.Take();
      if (p.extends || p.assigns || p.paramArray) {
        return Failure(Column(equals.column) + "parameter \"" + p.name + "\" takes no default");
      }
      const std::size_t valueColumn = lexer_.Peek().column;
      Result<LiteralValue> value = Literal("the default of parameter \"" + p.name + "\"");
      if (!value) return value.Error();
      if (!LiteralFits(*value, p.type)) {
        return Failure(Column(valueColumn) + "the default of parameter \"" + p.name +
                       "\" is not of type " + p.type.name + (p.type.isArray ? "()" : ""));
      }
      p.defaultValue = *std::move(value);
    }
    return p;
  }

  Lexer lexer_;
};

}  // namespace

const char *ChannelName(Channel channel) {
  switch (channel) {
    case Channel::Boolean:
      return "Boolean";
    case Channel::Integer:
      return "Integer";
    case Channel::Double:
      return "Double";
    case Channel::Handle:
      return "handle";
  }
  return "handle";
}

Channel ChannelOf(const TypeRef &type) { return ChannelOfType(TypeOf(type)); }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool Declaration::IsConstructor() const { return SameName(name, "Constructor"); }

Result<Declaration> ParseDeclaration(std::string_view text) {
  if (text.empty()) return Failure("empty declaration");
  return Parser(text).Declaration();
}

Result<Constant> ParseConstant(std::string_view text) {
  if (text.empty()) return Failure("empty declaration");
  return Parser(text).Constant();
}

}  // namespace zrk::host
