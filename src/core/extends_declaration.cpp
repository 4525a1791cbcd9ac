// Declaration rewriting for extension modules.  Texts are built at their
// real length; an empty parameter list gains no dangling ", ", and the
// assigns parameter goes before the parenthesis that closes the list, so
// that an array parameter's "()" inside it is left alone.
#include <string_view>

#include "core/extension_module.h"
#include "core/heap_text.h"
#include "runtime/trace.h"

namespace zrk {

namespace {

constexpr std::string_view kExtendsRef = "(extends ref as ";

// The parenthesis that closes the first parameter list; the first ")"
// when there is no list or it is never closed; npos when there is none.
std::size_t ParameterListEnd(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open != std::string_view::npos) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
      if (text[i] == '(') ++depth;
      if (text[i] == ')' && --depth == 0) return i;
    }
  }
  return text.find(')');
}

}  // namespace

char *MakeExtendsDeclaration(const char *declaration, const char *className) {
  if (declaration == nullptr || className == nullptr) return nullptr;
  const std::string_view text(declaration);
  const std::size_t at = text.find_first_of("( ");
  if (at == std::string_view::npos) return JoinText({text, kExtendsRef, className, ")"});
  const std::string_view name = text.substr(0, at);
  if (text[at] == ' ') return JoinText({name, kExtendsRef, className, ")", text.substr(at)});
  const std::string_view rest = text.substr(at + 1);
  return JoinText({name, kExtendsRef, className, rest.starts_with(')') ? "" : ", ", rest});
}

char *MakeSetterDeclaration(const char *extendsDeclaration) {
  if (extendsDeclaration == nullptr) return nullptr;
  const std::string_view text(extendsDeclaration);
  if (const std::size_t close = ParameterListEnd(text); close != std::string_view::npos) {
    const bool emptyList = close > 0 && text[close - 1] == '(' && text.find('(') == close - 1;
    return JoinText({text.substr(0, close), emptyList ? "assigns value" : ", assigns value",
                     text.substr(close + 1), ")"});
  }
  if (const std::size_t blank = text.find(' '); blank != std::string_view::npos) {
    return JoinText({text.substr(0, blank), "(assigns value", text.substr(blank), ")"});
  }
  DebugTraceString("Error: Keine Klammer in der Deklaration", extendsDeclaration);
  return nullptr;
}

}  // namespace zrk
