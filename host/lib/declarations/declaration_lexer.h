// The tokens of a declaration: names (a type name may be dotted), the
// four punctuation marks, literals (numbers, &h &b &c forms, quoted
// strings) and the end; anything else is a bad token.  Only the
// declaration parser includes this.
#pragma once

#include <cstddef>
#include <string_view>

namespace zrk::host::declaration_lexing {

inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

enum class TokenKind { Name, Open, Close, Comma, Equals, Literal, End, Bad };

struct Token {
  TokenKind kind = TokenKind::End;
  // A view into the text given to the Lexer, not a copy, so a token is usable just as long as that
  // text stays alive. A quoted literal still has its quotes and doubled quotes here.
  std::string_view text;
  std::size_t column = 0;  // 1-based
};

// Splits a declaration into its tokens, one at a time.
class Lexer {
 public:
  // Reads the first token at once, so Peek is valid before any Take.
  explicit Lexer(std::string_view text) : text_(text) { Advance(); }

  const Token &Peek() const { return current_; }
  // Copies the token before Advance overwrites it. At the end of the text the position stays put,
  // so further calls keep giving End.
  Token Take() {
    Token taken = current_;
    Advance();
    return taken;
  }

 private:
  bool At(std::size_t i, bool (*test)(char)) const { return i < text_.size() && test(text_[i]); }

  void Advance() {
    while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
    // Set after the blanks are skipped, so the column is that of the token itself; for End it is
    // one past the last character.
    current_.column = position_ + 1;
    if (position_ == text_.size()) {
      current_.kind = TokenKind::End;
      current_.text = {};
      return;
    }
    const std::size_t start = position_;
    const char c = text_[position_++];
    if (IsNameStart(c)) {
      // A dot joins the name only when another name start follows: "A.B" is one Name, while "A."
      // gives the Name "A" and then a Bad ".".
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
      // Stays Bad unless a closing quote turns up, so an unterminated string becomes one Bad token
      // that runs to the end of the text.
      current_.kind = TokenKind::Bad;
      while (position_ < text_.size()) {
        if (text_[position_++] != '"') continue;
        // A doubled quote is part of the string: in "a""b" the second quote is followed by a
        // third, both are passed over, and the quote after b closes the literal.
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
      // Takes the longest run that could be a number without checking its digits, so "12ab" is a
      // single Literal. A sign belongs to the run just after an e: "2e-3" is one token, but "1-2"
      // is "1" and then "-2".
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

}  // namespace zrk::host::declaration_lexing
