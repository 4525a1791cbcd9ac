#include "host/lib/scripts/scenario_script.h"

#include <cerrno>
#include <cstdlib>

#include "host/lib/declarations/declaration.h"

namespace zrk::host {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Reads one line of a script, token by token; the first problem wins.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  bool Failed() const { return !error_.empty(); }
  const std::string &Error() const { return error_; }
  void Fail(const std::string &message) {
    if (error_.empty()) error_ = message;
  }

  void SkipBlanks() {
    while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
  }
  bool AtEnd() {
    SkipBlanks();
    return position_ == text_.size();
  }
  std::string_view Rest() {
    SkipBlanks();
    return Trim(text_.substr(position_));
  }

  bool Take(char c) {
    SkipBlanks();
    if (position_ < text_.size() && text_[position_] == c) {
      ++position_;
      return true;
    }
    return false;
  }
  void Expect(char c, const std::string &what) {
    if (!Take(c)) Fail("expected " + what);
  }

  bool PeekWord() {
    SkipBlanks();
    return position_ < text_.size() && IsWordStart(text_[position_]);
  }
  std::string Word(const std::string &what) {
    if (!PeekWord()) {
      Fail("expected " + what);
      return {};
    }
    const std::size_t start = position_;
    while (position_ < text_.size() && IsWordChar(text_[position_])) ++position_;
    return std::string(text_.substr(start, position_ - start));
  }
  // A name that may hold dots, such as an entry or class name.
  std::string Token(const std::string &what) {
    SkipBlanks();
    const std::size_t start = position_;
    while (position_ < text_.size() && !IsBlank(text_[position_])) ++position_;
    if (start == position_) Fail("expected " + what);
    return std::string(text_.substr(start, position_ - start));
  }

  Literal Value() {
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
    } else {
      out.kind = Literal::Kind::Name;
      out.text = word;
    }
    return out;
  }

  // "(value, value, ...)", or nothing.
  bool Arguments(std::vector<Literal> &arguments) {
    if (!Take('(')) return false;
    if (Take(')')) return true;
    do {
      arguments.push_back(Value());
      if (Failed()) return true;
    } while (Take(','));
    Expect(')', "\",\" or \")\" in the argument list");
    return true;
  }

 private:
  Literal String() {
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
  Literal Radix() {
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

  Literal Number() {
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

  std::string_view text_;
  std::size_t position_ = 0;
  std::string error_;
};

void ParseTarget(LineReader &reader, Action &action) {
  action.target = reader.Word("a variable, class or module name");
  reader.Expect('.', "\".\" and a member name after \"" + action.target + "\"");
  action.member = reader.Word("a member name");
  action.hasArguments = reader.Arguments(action.arguments);
}

void ParseAction(LineReader &reader, const std::string &keyword, Action &action) {
  if (SameName(keyword, "host")) {
    if (!SameName(reader.Word("\"version\""), "version")) reader.Fail("expected \"host version\"");
    const std::string version = reader.Token("a version or \"none\"");
    action.kind = ActionKind::HostVersion;
    if (!reader.Failed() && !SameName(version, "none")) {
      char *end = nullptr;
      action.hostVersion = std::strtod(version.c_str(), &end);
      if (end != version.c_str() + version.size()) {
        reader.Fail("\"" + version + "\" is not a version");
      }
    }
  } else if (SameName(keyword, "environment")) {
    action.kind = ActionKind::Environment;
    const std::string setting(reader.Rest());
    const std::size_t equals = setting.find('=');
    action.name = setting.substr(0, equals);
    if (equals != std::string::npos) action.value = setting.substr(equals + 1);
    if (action.name.empty()) reader.Fail("expected NAME=VALUE or NAME");
    return;
  } else if (SameName(keyword, "missing") || SameName(keyword, "refuse")) {
    action.kind = SameName(keyword, "missing") ? ActionKind::Missing : ActionKind::Refuse;
    do {
      action.names.push_back(reader.Token("a name"));
    } while (!reader.Failed() && !reader.AtEnd());
  } else if (SameName(keyword, "runtime")) {
    action.kind = ActionKind::Runtime;
    const Literal value = reader.Value();
    if (value.kind != Literal::Kind::Boolean) reader.Fail("expected True or False");
    action.flag = value.boolean;
  } else if (SameName(keyword, "load")) {
    action.kind = ActionKind::Load;
  } else if (SameName(keyword, "new") || SameName(keyword, "control")) {
    action.kind = SameName(keyword, "new") ? ActionKind::New : ActionKind::Control;
    action.name = reader.Word("the name of a variable");
    reader.Expect('=', "\"=\" after \"" + action.name + "\"");
    action.target = reader.Word("a class name");
    if (action.kind == ActionKind::New) action.hasArguments = reader.Arguments(action.arguments);
  } else if (SameName(keyword, "release")) {
    action.kind = ActionKind::Release;
    action.name = reader.Word("the name of a variable");
  } else if (SameName(keyword, "handles")) {
    action.kind = ActionKind::Handles;
  } else if (SameName(keyword, "call") || SameName(keyword, "read")) {
    action.kind = SameName(keyword, "call") ? ActionKind::Call : ActionKind::Read;
    ParseTarget(reader, action);
  } else if (SameName(keyword, "handle")) {
    action.kind = ActionKind::Handle;
    ParseTarget(reader, action);
    if (!reader.Failed() && !reader.AtEnd()) {
      if (!SameName(reader.Word("\"returns\" and the handler's result"), "returns")) {
        reader.Fail("expected \"returns\" and the handler's result");
      } else {
        action.assigned = reader.Value();
      }
    }
  } else if (SameName(keyword, "assign")) {
    action.kind = ActionKind::Assign;
    ParseTarget(reader, action);
    reader.Expect('=', "\"=\" and the value to assign");
    if (!reader.Failed()) action.assigned = reader.Value();
  } else {
    reader.Fail("unknown action \"" + keyword + "\"");
  }
  if (!reader.Failed() && !reader.AtEnd()) {
    reader.Fail("unexpected \"" + std::string(reader.Rest()) + "\" at the end of the line");
  }
}

}  // namespace

ScriptParse ParseScenarioScript(std::string_view script) {
  ScriptParse out;
  int number = 0;
  while (!script.empty()) {
    const std::size_t end = script.find('\n');
    Action action;
    action.line = ++number;
    action.text = std::string(Trim(script.substr(0, end)));
    script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
    if (!action.text.empty() && action.text.front() != '#') {
      LineReader reader(action.text);
      const std::string keyword = reader.Word("an action");
      if (!reader.Failed()) ParseAction(reader, keyword, action);
      if (reader.Failed()) {
        out.actions.clear();
        out.error = "line " + std::to_string(number) + ": " + reader.Error();
        return out;
      }
    }
    out.actions.push_back(std::move(action));
  }
  return out;
}

}  // namespace zrk::host
