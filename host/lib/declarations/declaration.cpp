#include "host/lib/declarations/declaration.h"

#include <cstddef>

namespace zrk::host {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

enum class TokenKind { Name, Open, Close, Comma, End, Bad };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string_view text;
  std::size_t column = 0;  // 1-based
};

// Splits a declaration into names (a type name may be dotted), the three
// punctuation marks and the end; anything else is a bad token.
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
      while (position_ < text_.size() &&
             (IsNameChar(text_[position_]) ||
              (text_[position_] == '.' && position_ + 1 < text_.size() &&
               IsNameStart(text_[position_ + 1])))) {
        ++position_;
      }
      current_.kind = TokenKind::Name;
    } else if (c == '(') {
      current_.kind = TokenKind::Open;
    } else if (c == ')') {
      current_.kind = TokenKind::Close;
    } else if (c == ',') {
      current_.kind = TokenKind::Comma;
    } else {
      current_.kind = TokenKind::Bad;
    }
    current_.text = text_.substr(start, position_ - start);
  }

  std::string_view text_;
  std::size_t position_ = 0;
  Token current_;
};

std::string At(const Token &token, const std::string &what) {
  const std::string found =
      token.kind == TokenKind::End ? "the end" : "\"" + std::string(token.text) + "\"";
  return "column " + std::to_string(token.column) + ": expected " + what + ", found " + found;
}

bool IsKeyword(const Token &token, std::string_view keyword) {
  return token.kind == TokenKind::Name && SameName(token.text, keyword);
}

bool IsReserved(std::string_view name) {
  return SameName(name, "as") || SameName(name, "extends") || SameName(name, "assigns");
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

 private:
  DeclarationParse Fail() {
    DeclarationParse out;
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

  // An optional "()"; false only on a malformed one.
  bool ArrayMarker(bool &marked) {
    marked = TakeIf(TokenKind::Open);
    return !marked || Expect(TokenKind::Close, "\")\" of the array marker \"()\"");
  }

  bool Type(TypeRef &type) {
    const Token &token = lexer_.Peek();
    if (token.kind != TokenKind::Name || IsReserved(token.text)) {
      error_ = At(token, "a type name");
      return false;
    }
    type.name = std::string(lexer_.Take().text);
    return ArrayMarker(type.isArray);
  }

  bool ParameterOf(Parameter &p) {
    if (IsKeyword(lexer_.Peek(), "extends")) {
      lexer_.Take();
      p.extends = true;
    } else if (IsKeyword(lexer_.Peek(), "assigns")) {
      lexer_.Take();
      p.assigns = true;
    }
    const std::size_t column = lexer_.Peek().column;
    if (!Name("a parameter name", p.name)) return false;
    bool nameMarked = false;
    if (!ArrayMarker(nameMarked)) return false;
    if (!IsKeyword(lexer_.Peek(), "as")) {
      error_ = At(lexer_.Peek(), "\" as \" and the type of parameter \"" + p.name + "\"");
      return false;
    }
    lexer_.Take();
    if (!Type(p.type)) return false;
    if (nameMarked && p.type.isArray) {
      error_ = "column " + std::to_string(column) + ": parameter \"" + p.name +
               "\" is marked as an array twice";
      return false;
    }
    p.type.isArray = p.type.isArray || nameMarked;
    return true;
  }

  bool Consistent(const host::Declaration &d) {
    for (std::size_t i = 0; i < d.parameters.size(); ++i) {
      const Parameter &p = d.parameters[i];
      if (p.extends && i != 0) {
        error_ = "parameter \"" + p.name + "\": only the first parameter may be extends";
        return false;
      }
      if (p.assigns && i + 1 != d.parameters.size()) {
        error_ = "parameter \"" + p.name + "\": only the last parameter may be assigns";
        return false;
      }
      for (std::size_t j = 0; j < i; ++j) {
        if (SameName(d.parameters[j].name, p.name)) {
          error_ = "parameter \"" + p.name + "\" is declared twice";
          return false;
        }
      }
    }
    if (d.Assigns() && d.result) {
      error_ = "a method with an assigns parameter has no result type";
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

Channel ChannelOf(const TypeRef &type) {
  if (type.isArray) return Channel::Handle;
  if (SameName(type.name, "Boolean")) return Channel::Boolean;
  if (SameName(type.name, "Integer")) return Channel::Integer;
  if (SameName(type.name, "Double")) return Channel::Double;
  return Channel::Handle;
}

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
  ConstantParse out;
  const std::size_t equals = text.find(" = ");
  if (equals == std::string_view::npos) {
    out.error = "expected \"Name = value\"";
    return out;
  }
  const std::string_view name = text.substr(0, equals);
  const std::string_view value = text.substr(equals + 3);
  bool plain = !name.empty() && IsNameStart(name.front());
  for (const char c : name) plain = plain && IsNameChar(c);
  if (!plain) {
    out.error = "the constant's name \"" + std::string(name) + "\" is not a plain name";
    return out;
  }
  if (value.empty()) {
    out.error = "constant \"" + std::string(name) + "\" has no value";
    return out;
  }
  out.constant = Constant{.name = std::string(name), .value = std::string(value)};
  return out;
}

}  // namespace zrk::host
