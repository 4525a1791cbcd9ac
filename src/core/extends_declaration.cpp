// Declaration rewriting for extension modules.  Texts are built at their
// real length; an empty parameter list gains no dangling ", ", and the
// assigns parameter goes before the parenthesis that closes the list, so
// that an array parameter's "()" inside it is left alone.  A parameter
// list that is opened and never closed declares nothing: such a text is
// refused with the setter rule's line, on either side of an accessor pair.
#include <string_view>

#include "core/extension_module.h"
#include "core/heap_text.h"
#include "runtime/trace.h"
#include "runtime/zeroed_blocks.h"

namespace zrk {

namespace {

constexpr std::string_view kExtendsRef = "(extends ref as ";
constexpr std::string_view::size_type kNone = std::string_view::npos;
constexpr std::string_view::size_type kUnclosed = kNone - 1;

// The parenthesis that closes the first parameter list, kUnclosed when
// that list is never closed; without a list the first ")", or kNone.
std::size_t ParameterListEnd(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open == kNone) return text.find(')');
  std::size_t depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i;
  }
  return kUnclosed;
}

// The setter rule's failure: its line, and no text.
char *Refuse(const char *text) {
  DebugTraceString("Error: Keine Klammer in der Deklaration", text);
  return nullptr;
}

char *JoinExtends(std::string_view text, const char *className) {
  const std::size_t at = text.find_first_of("( ");
  if (at == kNone) return JoinText({text, kExtendsRef, className, ")"});
  const std::string_view name = text.substr(0, at);
  if (text[at] == ' ') return JoinText({name, kExtendsRef, className, ")", text.substr(at)});
  const std::string_view rest = text.substr(at + 1);
  return JoinText({name, kExtendsRef, className, rest.starts_with(')') ? "" : ", ", rest});
}

}  // namespace

char *MakeExtendsDeclaration(const char *declaration, const char *className) {
  if (declaration == nullptr || className == nullptr) return nullptr;
  char *extends = JoinExtends(declaration, className);
  if (extends != nullptr && ParameterListEnd(extends) == kUnclosed) {
    Refuse(extends);
    FreeBlock(extends);
    return nullptr;
  }
  return extends;
}

char *MakeSetterDeclaration(const char *extendsDeclaration) {
  if (extendsDeclaration == nullptr) return nullptr;
  const std::string_view text(extendsDeclaration);
  const std::size_t close = ParameterListEnd(text);
  if (close == kUnclosed) return Refuse(extendsDeclaration);
  if (close != kNone) {
    const bool emptyList = close > 0 && text[close - 1] == '(' && text.find('(') == close - 1;
    return JoinText({text.substr(0, close), emptyList ? "assigns value" : ", assigns value",
                     text.substr(close + 1), ")"});
  }
  if (const std::size_t blank = text.find(' '); blank != kNone) {
    return JoinText({text.substr(0, blank), "(assigns value", text.substr(blank), ")"});
  }
  return Refuse(extendsDeclaration);
}

}  // namespace zrk
