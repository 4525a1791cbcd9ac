#include "host/lib/help/help_markup.h"

namespace zrk::host {

namespace {

// Xojo's documentation site; its search page takes the name as q.
constexpr const char *kReferenceSearch = "https://documentation.xojo.com/search.html?q=";

bool Unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

}  // namespace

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
      const auto byte = static_cast<unsigned char>(c);
      url += '%';
      url += kDigits[byte >> 4];
      url += kDigits[byte & 0xF];
    }
  }
  return url;
}

std::string HelpMarkup::ClassLink(const std::string &name) const {
  std::string code = "<code>" + EscapeHtml(name) + "</code>";
  if (const HelpClass *c = model_.FindClass(name)) {
    return "<a href=\"" + EscapeHtml(names_.Of(*c)) + "\">" + code + "</a>";
  }
  if (const HelpModule *m = model_.FindModule(name)) {
    return "<a href=\"" + EscapeHtml(names_.Of(*m)) + "\">" + code + "</a>";
  }
  return code;
}

std::string HelpMarkup::SeeAlsoLink(const std::string &name) const {
  if (Declares(name) || model_.FindModule(name) != nullptr) return ClassLink(name);
  return "<a href=\"" + EscapeHtml(ReferenceUrl(name)) + "\"><code>" + EscapeHtml(name) +
         "</code></a>";
}

std::string HelpMarkup::Type(const TypeRef &type) const {
  const std::string text = TypeText(TypeRef{.name = type.name, .isArray = false});
  const HelpClass *c = model_.FindClass(type.name);
  std::string out = EscapeHtml(text);
  if (c != nullptr) out = "<a href=\"" + EscapeHtml(names_.Of(*c)) + "\">" + out + "</a>";
  return type.isArray ? out + "()" : out;
}

std::string HelpMarkup::Prose(const std::string &text) const {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('`', at);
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
  if (any || (d.hasParameterList && keepExtends)) out += "(" + list + ")";
  if (d.result) out += " As " + Type(*d.result);
  return out + "</code>";
}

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
