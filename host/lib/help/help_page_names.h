// The file names of the help pages.  A page is named after its class (or
// the class its extension extends) in a safe form: letters, digits, '_',
// '-' and a '.' after the first character stay; every other byte becomes
// ~XX (its hex value), as does the first letter of a name Windows keeps
// for a device (CON, NUL, COM1, ...); a long name is cut.  What is left
// is a file name every platform takes, inside the pages' folder:
//
//   "NSControlZRK"  -> NSControlZRK.html       (ordinary names as they are;
//                                               a module's page too)
//   "../../x"       -> ~2E.~2F..~2Fx.html
//   "Control"       -> Control-extension.html  (an extension's page)
//   global methods  -> global-methods.html     (one page for them all)
//
// Names that would still meet (in any letter case, as the file systems of
// Windows and macOS compare them), index.html among them, are told apart
// by -2, -3, ... in the model's order, so no page takes another's place.
#pragma once

#include <map>
#include <string>

#include "host/lib/help/help_model.h"

namespace zrk::host {

// The safe forms alone, before any two are told apart.
std::string ClassPageName(const std::string &className);              // "NSControlZRK.html"
std::string ExtensionPageName(const std::string &extendedClassName);  // "Control-extension.html"

// Every page's name for one model, index.html first, then the classes,
// the extensions, the modules and the interfaces in the model's order,
// then the global methods' page: a plug-in that gains an interface or a
// global method keeps the names of its other pages.
class HelpPageNames {
 public:
  explicit HelpPageNames(const HelpModel &model);

  // For a class or an extension of the model the names were made for.
  const std::string &Of(const HelpClass &c) const { return classes_.at(&c); }
  const std::string &Of(const HelpExtension &e) const { return extensions_.at(&e); }
  const std::string &Of(const HelpModule &m) const { return modules_.at(&m); }
  const std::string &Of(const HelpInterface &i) const { return interfaces_.at(&i); }
  // Empty when the model has no global method.
  const std::string &GlobalMethods() const { return globalMethods_; }

 private:
  std::map<const HelpClass *, std::string> classes_;
  std::map<const HelpExtension *, std::string> extensions_;
  std::map<const HelpModule *, std::string> modules_;
  std::map<const HelpInterface *, std::string> interfaces_;
  std::string globalMethods_;
};

}  // namespace zrk::host
