/*
 * Gives each help page a file name of its own. A model name becomes a stem of letters, digits and
 * a few marks, with other bytes written as ~XX, and a suffix is added; the constructor then passes
 * the result through Unused, which numbers names already taken. Names are compared with ASCII case
 * folded, so two pages do not collide where the file system ignores case.
 */
#include "host/lib/help/help_page_names.h"

#include <set>
#include <string_view>

namespace zrk::host {

namespace {

constexpr const char *kPageSuffix = ".html";
constexpr const char *kExtensionSuffix = "-extension.html";
constexpr const char *kIndexPage = "index.html";
constexpr const char *kGlobalMethodsPage = "global-methods.html";
// Room for the suffixes and a -N within the 255 bytes a file name may
// have everywhere.
constexpr std::size_t kMaxStem = 200;

// Names Windows gives to devices, whatever follows them after a dot.
constexpr std::string_view kDeviceNames[] = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM0", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT0", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view text) {
  std::string out(text);
  for (char &c : out) c = Lower(c);
  return out;
}

bool Kept(char c, bool first) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || (c == '.' && !first);
}

void AppendEscaped(std::string &out, char c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // A plain char may be signed, and a negative value would index outside kDigits.
  const auto byte = static_cast<unsigned char>(c);
  out += '~';
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

bool IsDeviceName(std::string_view fileName) {
  const std::string base = Folded(fileName.substr(0, fileName.find('.')));
  for (const std::string_view device : kDeviceNames) {
    if (base == Folded(device)) return true;
  }
  return false;
}

// The safe form of `name` followed by `suffix`.
std::string SafeName(const std::string &name, const char *suffix) {
  std::string stem;
  // The length is tested before a byte is added, so an escape at 199 characters still takes the
  // stem to 202; kMaxStem leaves room for that.
  for (std::size_t i = 0; i < name.size() && stem.size() < kMaxStem; ++i) {
    if (Kept(name[i], i == 0)) {
      stem += name[i];
    } else {
      AppendEscaped(stem, name[i]);
    }
  }
  if (stem.empty()) stem = "~";
  // The suffix matters here: "CON" becomes "~43ON.html", while "CON-extension.html" has no device
  // name before its dot and stays as it is.
  if (IsDeviceName(stem + suffix)) {
    const char first = stem.front();
    stem.erase(0, 1);
    std::string escaped;
    AppendEscaped(escaped, first);
    stem.insert(0, escaped);
  }
  return stem + suffix;
}

// `wanted`, or the first of wanted-2, wanted-3, ... no page has yet.
std::string Unused(const std::string &wanted, const char *suffix, std::set<std::string> &used) {
  // With "Item.html" taken, "item.html" becomes "item-2.html". The number goes before the suffix,
  // so `wanted` must end in `suffix` or the stem is cut in the wrong place.
  std::string name = wanted;
  const std::string stem = wanted.substr(0, wanted.size() - std::string_view(suffix).size());
  for (int n = 2; !used.insert(Folded(name)).second; ++n) {
    name = stem + "-" + std::to_string(n) + suffix;
  }
  return name;
}

}  // namespace

std::string ClassPageName(const std::string &className) { return SafeName(className, kPageSuffix); }

std::string ExtensionPageName(const std::string &extendedClassName) {
  return SafeName(extendedClassName, kExtensionSuffix);
}

HelpPageNames::HelpPageNames(const HelpModel &model) {
  // The index is reserved first, so a class named Index gets "Index-2.html". After that the order
  // of the loops decides: a class keeps the plain name and a module of the same name is numbered.
  std::set<std::string> used{kIndexPage};
  for (const HelpClass &c : model.classes) {
    classes_[&c] = Unused(ClassPageName(c.name), kPageSuffix, used);
  }
  for (const HelpExtension &e : model.extensions) {
    extensions_[&e] = Unused(ExtensionPageName(e.extendedClass), kExtensionSuffix, used);
  }
  for (const HelpModule &m : model.modules) {
    modules_[&m] = Unused(ClassPageName(m.name), kPageSuffix, used);
  }
  for (const HelpInterface &i : model.interfaces) {
    interfaces_[&i] = Unused(ClassPageName(i.name), kPageSuffix, used);
  }
  if (!model.globalMethods.empty()) globalMethods_ = Unused(kGlobalMethodsPage, kPageSuffix, used);
}

}  // namespace zrk::host
