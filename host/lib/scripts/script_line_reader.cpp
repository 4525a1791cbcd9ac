#include "host/lib/scripts/script_line_reader.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "host/lib/declarations/declaration.h"

namespace zrk::host {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c); }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

void LineReader::SkipBlanks() {
  while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
}

bool LineReader::AtEnd() {
  SkipBlanks();
  return position_ == text_.size();
}

std::string_view LineReader::Rest() {
  SkipBlanks();
  return TrimBlanks(text_.substr(position_));
}

std::string_view LineReader::TakeRest() {
  const std::string_view rest = Rest();
  position_ = text_.size();
  return rest;
}

bool LineReader::Take(char c) {
  SkipBlanks();
  if (position_ < text_.size() && text_[position_] == c) {
    ++position_;
    return true;
  }
  return false;
}

void LineReader::Expect(char c, const std::string &what) {
  if (!Take(c)) Fail("expected " + what);
}

bool LineReader::PeekWord() {
  SkipBlanks();
  return position_ < text_.size() && IsWordStart(text_[position_]);
}

std::string LineReader::Word(const std::string &what) {
  if (!PeekWord()) {
    Fail("expected " + what);
    return {};
  }
  const std::size_t start = position_;
  while (position_ < text_.size() && IsWordChar(text_[position_])) ++position_;
  return std::string(text_.substr(start, position_ - start));
}

std::string LineReader::Token(const std::string &what) {
  SkipBlanks();
  const std::size_t start = position_;
  while (position_ < text_.size() && !IsBlank(text_[position_])) ++position_;
  if (start == position_) Fail("expected " + what);
  return std::string(text_.substr(start, position_ - start));
}

Literal LineReader::Value() {
  Literal out;
  SkipBlanks();
  if (position_ == text_.size()) {
    Fail("expected a value");
    return out;
  }
  const char c = text_[position_];
  if (c == '"') return String();
  if (c == '&') return Radix();
  if (IsDigit(c) || c == '-' || c == '+' || c == '.') return Number();
  const std::string word = Word("a value");
  if (SameName(word, "True") || SameName(word, "False")) {
    out.kind = Literal::Kind::Boolean;
    out.boolean = SameName(word, "True");
  } else if (SameName(word, "Nil")) {
    out.kind = Literal::Kind::Nil;
  } else if (SameName(word, "Array")) {
    out.kind = Literal::Kind::Array;
    Expect('(', "\"(\" after Array");
    if (!Failed() && !Take(')')) {
      do {
        out.elements.push_back(Word("the name of an instance in the array"));
      } while (!Failed() && Take(','));
      Expect(')', "\",\" or \")\" in the array");
    }
  } else if (Take('.')) {
    out.kind = Literal::Kind::Member;
    out.text = word;
    out.member = Word("a member name after \"" + word + ".\"");
    // Each level is a call the runner makes before the outer one.
    if (++memberDepth_ > kMaxMemberDepth) {
      Fail("members given as values nest more than " + std::to_string(kMaxMemberDepth) + " deep");
    } else {
      out.hasArguments = Arguments(out.arguments);
    }
    --memberDepth_;
  } else {
    out.kind = Literal::Kind::Name;
    out.text = word;
  }
  return out;
}

// "(value, value, ...)", or nothing.
bool LineReader::Arguments(std::vector<Literal> &arguments) {
  if (!Take('(')) return false;
  if (Take(')')) return true;
  do {
    arguments.push_back(Value());
    if (Failed()) return true;
  } while (Take(','));
  Expect(')', "\",\" or \")\" in the argument list");
  return true;
}

Literal LineReader::String() {
  Literal out;
  out.kind = Literal::Kind::String;
  ++position_;
  while (position_ < text_.size() && text_[position_] != '"') {
    char c = text_[position_++];
    if (c == '\\' && position_ < text_.size()) c = text_[position_++];
    out.text.push_back(c);
  }
  if (position_ == text_.size()) {
    Fail("the string has no closing quote");
    return out;
  }
  ++position_;
  return out;
}

// &hFF and &b101 (integers of up to 64 bits), &cRRGGBB (a colour).
Literal LineReader::Radix() {
  Literal out;
  const std::size_t start = position_++;
  while (position_ < text_.size() && IsWordChar(text_[position_])) ++position_;
  out.text = std::string(text_.substr(start, position_ - start));
  const char form = out.text.size() > 1 ? static_cast<char>(out.text[1] | 0x20) : '\0';
  const std::string digits = out.text.size() > 2 ? out.text.substr(2) : "";
  const int base = form == 'b' ? 2 : 16;
  const std::size_t most = form == 'b' ? 64 : form == 'h' ? 16 : 6;
  const bool sized = form == 'c' ? digits.size() == 6 : !digits.empty() && digits.size() <= most;
  char *end = nullptr;
  const std::uint64_t bits = sized ? std::strtoull(digits.c_str(), &end, base) : 0;
  if ((form != 'h' && form != 'b' && form != 'c') || !sized ||
      end != digits.c_str() + digits.size() || digits.front() == '-' || digits.front() == '+') {
    Fail("\"" + out.text + "\" is not a number");
    return out;
  }
  out.kind = form == 'c' ? Literal::Kind::Color : Literal::Kind::Integer;
  out.integer = static_cast<std::int64_t>(bits);
  return out;
}

Literal LineReader::Number() {
  Literal out;
  const std::size_t start = position_;
  while (position_ < text_.size() &&
         (IsWordChar(text_[position_]) || text_[position_] == '.' ||
          ((text_[position_] == '-' || text_[position_] == '+') &&
           (position_ == start || text_[position_ - 1] == 'e' || text_[position_ - 1] == 'E')))) {
    ++position_;
  }
  const std::string number(text_.substr(start, position_ - start));
  out.text = number;
  const bool isInteger = number.find_first_of(".eE") == std::string::npos;
  char *end = nullptr;
  errno = 0;
  if (isInteger) {
    out.kind = Literal::Kind::Integer;
    out.integer = std::strtoll(number.c_str(), &end, 10);
    if (errno == ERANGE && number.front() != '-') {
      // Above Int64: the 64-bit pattern of a UInt64.
      errno = 0;
      out.integer = static_cast<std::int64_t>(std::strtoull(number.c_str(), &end, 10));
    }
  } else {
    out.kind = Literal::Kind::Double;
    out.real = std::strtod(number.c_str(), &end);
  }
  if (number.empty() || end != number.c_str() + number.size() || errno == ERANGE) {
    Fail("\"" + number + "\" is not a number");
  }
  return out;
}

}  // namespace zrk::host
