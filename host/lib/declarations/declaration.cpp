#include "host/lib/declarations/declaration.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "host/lib/declarations/value_types.h"

namespace zrk::host {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

enum class TokenKind { Name, Open, Close, Comma, Equals, Literal, End, Bad };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string_view text;
  std::size_t column = 0;  // 1-based
};

// Splits a declaration into names (a type name may be dotted), the four
// punctuation marks, literals (numbers, &h &b &c forms, quoted strings)
// and the end; anything else is a bad token.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) { Advance(); }

  const Token &Peek() const { return current_; }
  Token Take() {
    Token taken = current_;
    Advance();
    return taken;
  }

 private:
  bool At(std::size_t i, bool (*test)(char)) const { return i < text_.size() && test(text_[i]); }

  void Advance() {
    while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
    current_.column = position_ + 1;
    if (position_ == text_.size()) {
      current_.kind = TokenKind::End;
      current_.text = {};
      return;
    }
    const std::size_t start = position_;
    const char c = text_[position_++];
    if (IsNameStart(c)) {
      while (At(position_, IsNameChar) || (position_ < text_.size() && text_[position_] == '.' &&
                                           At(position_ + 1, IsNameStart))) {
        ++position_;
      }
      current_.kind = TokenKind::Name;
    } else if (c == '(') {
      current_.kind = TokenKind::Open;
    } else if (c == ')') {
      current_.kind = TokenKind::Close;
    } else if (c == ',') {
      current_.kind = TokenKind::Comma;
    } else if (c == '=') {
      current_.kind = TokenKind::Equals;
    } else if (c == '"') {
      current_.kind = TokenKind::Bad;
      while (position_ < text_.size()) {
        if (text_[position_++] != '"') continue;
        if (position_ < text_.size() && text_[position_] == '"') {
          ++position_;
          continue;
        }
        current_.kind = TokenKind::Literal;
        break;
      }
    } else if (c == '&' || IsDigit(c) ||
               ((c == '-' || c == '+' || c == '.') &&
                (At(position_, IsDigit) || At(position_, IsDot)))) {
      while (At(position_, IsNameChar) || At(position_, IsDot) ||
             (position_ < text_.size() && (text_[position_] == '-' || text_[position_] == '+') &&
              (text_[position_ - 1] == 'e' || text_[position_ - 1] == 'E'))) {
        ++position_;
      }
      current_.kind = TokenKind::Literal;
    } else {
      current_.kind = TokenKind::Bad;
    }
    current_.text = text_.substr(start, position_ - start);
  }
  static bool IsDot(char c) { return c == '.'; }

  std::string_view text_;
  std::size_t position_ = 0;
  Token current_;
};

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

// A literal token's value; the error names the column.
bool ParseLiteral(const Token &token, LiteralValue &out, std::string &error) {
  using Kind = LiteralValue::Kind;
  const std::string_view t = token.text;
  out.text = std::string(t);
  const std::string bad = Column(token.column) + "\"" + out.text + "\" is not a value";
  if (t.front() == '"') {
    out.kind = Kind::String;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
      out.string.push_back(t[i]);
      if (t[i] == '"') ++i;  // a doubled quote
    }
    return true;
  }
  if (t.front() == '&') {
    const char form = t.size() > 1 ? Lower(t[1]) : '\0';
    std::uint64_t bits = 0;
    const std::string_view digits = t.size() > 2 ? t.substr(2) : std::string_view{};
    if ((form == 'h' && ParseRadix(digits, 16, bits)) ||
        (form == 'b' && ParseRadix(digits, 2, bits))) {
      out.kind = Kind::Integer;
      out.integer = static_cast<std::int64_t>(bits);
      return true;
    }
    if (form == 'c' && digits.size() == 6 && ParseRadix(digits, 16, bits)) {
      out.kind = Kind::Color;
      out.integer = static_cast<std::int64_t>(bits);
      return true;
    }
    error = bad;
    return false;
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
  if (end != number.c_str() + number.size() || errno == ERANGE) {
    error = bad;
    return false;
  }
  return true;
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

class Parser {
 public:
  explicit Parser(std::string_view text) : lexer_(text) {}

  DeclarationParse Declaration() {
    DeclarationParse out;
    host::Declaration d;
    if (!Name("the member's name", d.name)) return Fail();
    if (lexer_.Peek().kind == TokenKind::Open) {
      lexer_.Take();
      d.hasParameterList = true;
      if (lexer_.Peek().kind != TokenKind::Close) {
        do {
          Parameter p;
          if (!ParameterOf(p)) return Fail();
          d.parameters.push_back(std::move(p));
        } while (TakeIf(TokenKind::Comma));
      }
      if (!Expect(TokenKind::Close, "\",\" or \")\"")) return Fail();
    }
    if (IsKeyword(lexer_.Peek(), "as")) {
      lexer_.Take();
      TypeRef result;
      if (!Type(result)) return Fail();
      d.result = std::move(result);
    }
    if (lexer_.Peek().kind != TokenKind::End) {
      error_ = At(lexer_.Peek(), d.result ? "the end" : "\"(\", \" as \" or the end");
      return Fail();
    }
    if (!Consistent(d)) return Fail();
    out.declaration = std::move(d);
    return out;
  }

  ConstantParse Constant() {
    ConstantParse out;
    host::Constant c;
    if (!Name("the constant's name", c.name)) return FailConstant();
    if (IsKeyword(lexer_.Peek(), "as")) {
      lexer_.Take();
      TypeRef type;
      if (!Type(type)) return FailConstant();
      c.type = std::move(type);
    }
    if (!Expect(TokenKind::Equals, c.type ? "\"=\"" : "\" as \" or \"=\"")) return FailConstant();
    const std::size_t column = lexer_.Peek().column;
    if (!Literal("the constant's value", c.literal)) return FailConstant();
    if (lexer_.Peek().kind != TokenKind::End) {
      error_ = At(lexer_.Peek(), "the end");
      return FailConstant();
    }
    if (c.type && !LiteralFits(c.literal, *c.type)) {
      error_ = Column(column) + "the value of constant \"" + c.name + "\" is not of type " +
               c.type->name;
      return FailConstant();
    }
    c.value = c.literal.text;
    out.constant = std::move(c);
    return out;
  }

 private:
  DeclarationParse Fail() {
    DeclarationParse out;
    out.error = error_;
    return out;
  }
  ConstantParse FailConstant() {
    ConstantParse out;
    out.error = error_;
    return out;
  }

  bool TakeIf(TokenKind kind) {
    if (lexer_.Peek().kind != kind) return false;
    lexer_.Take();
    return true;
  }

  bool Expect(TokenKind kind, const std::string &what) {
    if (TakeIf(kind)) return true;
    error_ = At(lexer_.Peek(), what);
    return false;
  }

  // A plain name: no dots, not a keyword.
  bool Name(const std::string &what, std::string &name) {
    const Token &token = lexer_.Peek();
    if (token.kind != TokenKind::Name || IsReserved(token.text) ||
        token.text.find('.') != std::string_view::npos) {
      error_ = At(token, what);
      return false;
    }
    name = std::string(lexer_.Take().text);
    return true;
  }

  // True, False or a literal token.
  bool Literal(const std::string &what, LiteralValue &value) {
    const Token &token = lexer_.Peek();
    if (IsKeyword(token, "true") || IsKeyword(token, "false")) {
      value.kind = LiteralValue::Kind::Boolean;
      value.boolean = IsKeyword(token, "true");
      value.text = std::string(lexer_.Take().text);
      return true;
    }
    if (token.kind != TokenKind::Literal) {
      error_ = token.kind == TokenKind::Bad && token.text.front() == '"'
                   ? Column(token.column) + "the string has no closing quote"
                   : At(token, what);
      return false;
    }
    return ParseLiteral(lexer_.Take(), value, error_);
  }

  // An optional "()" or "(,)": the number of dimensions, 0 for none; -1
  // on a malformed one.
  int ArrayMarker() {
    if (!TakeIf(TokenKind::Open)) return 0;
    int dimensions = 1;
    while (TakeIf(TokenKind::Comma)) ++dimensions;
    return Expect(TokenKind::Close, "\")\" of the array marker \"()\"") ? dimensions : -1;
  }

  bool Type(TypeRef &type) {
    const Token &token = lexer_.Peek();
    if (token.kind != TokenKind::Name || IsReserved(token.text)) {
      error_ = At(token, "a type name");
      return false;
    }
    type.name = std::string(lexer_.Take().text);
    type.dimensions = ArrayMarker();
    type.isArray = type.dimensions > 0;
    return type.dimensions >= 0;
  }

  // The keywords before a parameter's name, each at most once.
  bool Modifiers(Parameter &p) {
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
          error_ = Column(token.column) + "\"" + std::string(token.text) + "\" given twice";
          return false;
        }
        flag = true;
        if (p.byRef && byVal) {
          error_ = Column(token.column) + "a parameter is ByRef or ByVal, not both";
          return false;
        }
        found = true;
      }
    }
    const int kinds = (p.extends ? 1 : 0) + (p.assigns ? 1 : 0) + (p.paramArray ? 1 : 0);
    if (kinds > 1 || (kinds == 1 && (p.byRef || p.optional))) {
      error_ = Column(p.column) + "Extends, Assigns and ParamArray take no other keyword";
      return false;
    }
    return true;
  }

  bool ParameterOf(Parameter &p) {
    p.column = lexer_.Peek().column;
    if (!Modifiers(p)) return false;
    const std::size_t column = lexer_.Peek().column;
    if (!Name("a parameter name", p.name)) return false;
    const int nameDimensions = ArrayMarker();
    if (nameDimensions < 0) return false;
    if (!IsKeyword(lexer_.Peek(), "as")) {
      error_ = At(lexer_.Peek(), "\" as \" and the type of parameter \"" + p.name + "\"");
      return false;
    }
    lexer_.Take();
    if (!Type(p.type)) return false;
    if (nameDimensions > 0 && p.type.isArray) {
      error_ = Column(column) + "parameter \"" + p.name + "\" is marked as an array twice";
      return false;
    }
    if (nameDimensions > 0) {
      p.type.dimensions = nameDimensions;
      p.type.isArray = true;
    }
    if (p.paramArray && p.type.isArray) {
      error_ = Column(column) + "ParamArray \"" + p.name + "\" names the type of one element";
      return false;
    }
    if (lexer_.Peek().kind == TokenKind::Equals) {
      const Token equals = lexer_.Take();
      if (p.extends || p.assigns || p.paramArray) {
        error_ = Column(equals.column) + "parameter \"" + p.name + "\" takes no default";
        return false;
      }
      const std::size_t valueColumn = lexer_.Peek().column;
      LiteralValue value;
      if (!Literal("the default of parameter \"" + p.name + "\"", value)) return false;
      if (!LiteralFits(value, p.type)) {
        error_ = Column(valueColumn) + "the default of parameter \"" + p.name +
                 "\" is not of type " + p.type.name + (p.type.isArray ? "()" : "");
        return false;
      }
      p.defaultValue = std::move(value);
    }
    return true;
  }

  bool Consistent(const host::Declaration &d) {
    for (std::size_t i = 0; i < d.parameters.size(); ++i) {
      const Parameter &p = d.parameters[i];
      const std::string where = Column(p.column) + "parameter \"" + p.name + "\": ";
      if (p.extends && i != 0) {
        error_ = where + "only the first parameter may be Extends";
        return false;
      }
      if (p.assigns && i + 1 != d.parameters.size()) {
        error_ = where + "only the last parameter may be Assigns";
        return false;
      }
      if (p.paramArray && i + 1 != d.parameters.size()) {
        error_ = where + "only the last parameter may be a ParamArray";
        return false;
      }
      for (std::size_t j = 0; j < i; ++j) {
        if (SameName(d.parameters[j].name, p.name)) {
          error_ = Column(p.column) + "parameter \"" + p.name + "\" is declared twice";
          return false;
        }
      }
    }
    if (d.Assigns() && d.result) {
      error_ = Column(d.parameters.back().column) +
               "a method with an Assigns parameter has no result type";
      return false;
    }
    return true;
  }

  Lexer lexer_;
  std::string error_;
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

DeclarationParse ParseDeclaration(std::string_view text) {
  if (text.empty()) return {.declaration = std::nullopt, .error = "empty declaration"};
  return Parser(text).Declaration();
}

ConstantParse ParseConstant(std::string_view text) {
  if (text.empty()) return {.constant = std::nullopt, .error = "empty declaration"};
  return Parser(text).Constant();
}

}  // namespace zrk::host
