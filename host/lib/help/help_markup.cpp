/*
 * Turns names, types, declarations and prose into HTML. Href decides whether a name is the
 * plug-in's own; ClassLink, SeeAlsoLink and Type build their links on it, and Prose, Signature and
 * Assignment are put together from those. Text is escaped once, at the point where it enters the
 * markup, so results that are already HTML must not be escaped again. HelpMarkup holds references
 * to the model and the page names, and both must outlive it.
 */
#include "host/lib/help/help_markup.h"

#include <algorithm>

namespace zrk::host {

namespace {

// Xojo's documentation site; its search page takes the name as q.
constexpr const char *kReferenceSearch = "https://documentation.xojo.com/search.html?q=";

// The unreserved characters of RFC 3986, which a URL may carry as they are.
bool Unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

}  // namespace

// The result fits in text and in attributes written with double quotes; an apostrophe stays as it
// is. A second pass would spoil it: "&lt;" would become "&amp;lt;".
std::string EscapeHtml(const std::string &text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ReferenceUrl(const std::string &name) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string url = kReferenceSearch;
  for (const char c : name) {
    if (Unreserved(c)) {
      url += c;
    } else {
      // A char may be signed, and a byte above 0x7F would then give a negative index into the
      // digits. A space becomes "%20", and a two-byte UTF-8 letter becomes two such groups.
      const auto byte = static_cast<unsigned char>(c);
      url += '%';
      url += kDigits[byte >> 4];
      url += kDigits[byte & 0xF];
    }
  }
  return url;
}

// Classes, modules and interfaces are tried before nested types, so a class hides an enumeration
// of the same name. The result is not escaped yet; the callers do that.
std::string HelpMarkup::Href(const std::string &name) const {
  if (const HelpClass *c = model_.FindClass(name)) return names_.Of(*c);
  if (const HelpModule *m = model_.FindModule(name)) return names_.Of(*m);
  if (const HelpInterface *i = model_.FindInterface(name)) return names_.Of(*i);
  const auto in = [&name](const std::string &owner, const std::vector<HelpMember> &types) {
    return std::any_of(types.begin(), types.end(), [&](const HelpMember &t) {
      return SameName(t.name, name) || SameName(owner + "." + t.name, name);
    });
  };
  for (const HelpClass &c : model_.classes) {
    if (in(c.name, c.enumerations)) return names_.Of(c) + "#enumerations";
  }
  for (const HelpModule &m : model_.modules) {
    if (in(m.name, m.enumerations)) return names_.Of(m) + "#enumerations";
    if (in(m.name, m.structures)) return names_.Of(m) + "#structures";
  }
  return "";
}

std::string HelpMarkup::ClassLink(const std::string &name) const {
  std::string code = "<code>" + EscapeHtml(name) + "</code>";
  const std::string href = Href(name);
  return href.empty() ? code : "<a href=\"" + EscapeHtml(href) + "\">" + code + "</a>";
}

std::string HelpMarkup::SeeAlsoLink(const std::string &name) const {
  if (!Href(name).empty()) return ClassLink(name);
  return "<a href=\"" + EscapeHtml(ReferenceUrl(name)) + "\"><code>" + EscapeHtml(name) +
         "</code></a>";
}

std::string HelpMarkup::Type(const TypeRef &type) const {
  // The link is built from the bare type, and the "()" of an array follows outside it.
  const std::string text = TypeText(TypeRef{.name = type.name, .isArray = false});
  const std::string href = Href(type.name);
  std::string out = EscapeHtml(text);
  if (!href.empty()) out = "<a href=\"" + EscapeHtml(href) + "\">" + out + "</a>";
  return type.isArray ? out + "()" : out;
}

std::string HelpMarkup::Prose(const std::string &text) const {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('`', at);
    // Without an opening backquote `close` is npos too, so one test covers both plain text and an
    // unpaired backquote, which is then shown as written. In "See `A` now" the pair is at 4 and 6,
    // `A` goes to ClassLink, and the search goes on at 7.
    const std::size_t close = open == std::string::npos ? open : text.find('`', open + 1);
    if (close == std::string::npos) {
      out += EscapeHtml(text.substr(at));
      break;
    }
    out += EscapeHtml(text.substr(at, open - at));
    out += ClassLink(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return out;
}

// Returns plain text that callers must escape. An array's brackets follow the name, as in "ByRef
// values()", which is why Signature and Assignment ask for the type without them.
std::string HelpMarkup::ParameterName(const Parameter &p) {
  std::string out;
  if (p.extends) out += "extends ";
  if (p.assigns) out += "assigns ";
  if (p.byRef) out += "ByRef ";
  if (p.optional) out += "Optional ";
  if (p.paramArray) out += "ParamArray ";
  return out + p.name + (p.type.isArray ? "()" : "");
}

std::string HelpMarkup::Signature(const Declaration &d, bool keepExtends) const {
  std::string out = "<code>" + EscapeHtml(d.name);
  std::string list;
  bool any = false;
  for (const Parameter &p : d.parameters) {
    if (p.extends && !keepExtends) continue;
    if (any) list += ", ";
    any = true;
    list += EscapeHtml(ParameterName(p)) + " As " +
            Type(TypeRef{.name = p.type.name, .isArray = false});
    if (p.defaultValue) list += " = " + EscapeHtml(p.defaultValue->text);
  }
  // With no parameter to show, parentheses appear only if the declaration has a list and the
  // extends parameter is kept: "Count() As Integer" becomes "Count As Integer" in the short form.
  if (any || (d.hasParameterList && keepExtends)) out += "(" + list + ")";
  if (d.result) out += " As " + Type(*d.result);
  return out + "</code>";
}

// Works from the declaration that reads the value: `Item(index As Integer) As String` gives
// `Item(index As Integer) = value As String`. The extends parameter is left out.
std::string HelpMarkup::Assignment(const Declaration &d) const {
  std::string list;
  for (const Parameter &p : d.parameters) {
    if (p.extends) continue;
    list += (list.empty() ? "" : ", ") + EscapeHtml(ParameterName(p)) + " As " +
            Type(TypeRef{.name = p.type.name, .isArray = false});
  }
  std::string out = "<code>" + EscapeHtml(d.name) + (list.empty() ? "" : "(" + list + ")");
  out += " = value";
  if (d.result) out += " As " + Type(*d.result);
  return out + "</code>";
}

}  // namespace zrk::host
