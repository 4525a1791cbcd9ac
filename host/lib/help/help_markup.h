// The pieces of HTML every help page is made of: escaped text, types and
// classes as links (a class, module or interface the plug-in declares to
// its page, an enumeration or a structure to its owner's section, any
// other name to Xojo's online reference), signatures as Xojo code reads them,
// and prose from the descriptions.
#pragma once

#include <string>

#include "host/lib/declarations/declaration.h"
#include "host/lib/help/help_model.h"
#include "host/lib/help/help_page_names.h"

namespace zrk::host {

std::string EscapeHtml(const std::string &text);

// Xojo's online reference, reached by name: its search finds the page of
// a class or type whatever the section it is filed in.
std::string ReferenceUrl(const std::string &name);

class HelpMarkup {
 public:
  HelpMarkup(const HelpModel &model, const HelpPageNames &names) : model_(model), names_(names) {}

  bool Declares(const std::string &name) const { return model_.FindClass(name) != nullptr; }

  // Where a name the plug-in declares is shown: a class's, a module's or
  // an interface's page, the section of its owner's page for an
  // enumeration or a structure ("Fruit" or "Owner.Fruit"); empty for any
  // other name.  The first received of a name wins.
  std::string Href(const std::string &name) const;
  // A name of ours links to where it is shown; any other name is plain code.
  std::string ClassLink(const std::string &name) const;
  // A name of ours to where it is shown, any other to the online reference.
  std::string SeeAlsoLink(const std::string &name) const;
  // The type as Xojo code writes it, a type of ours linked.
  std::string Type(const TypeRef &type) const;
  // `backquotes` mark code, and code that names one of our classes links.
  std::string Prose(const std::string &text) const;

  // name(parameter As Type, ...) As Result, in <code>; the extends
  // parameter of a module method is the object it is called on.
  std::string Signature(const Declaration &d, bool keepExtends = true) const;
  // The assignment form of an accessor pair: name(parameter As Type) = value.
  std::string Assignment(const Declaration &d) const;
  // One parameter as its declaration writes it, without the type.
  static std::string ParameterName(const Parameter &p);

 private:
  const HelpModel &model_;
  const HelpPageNames &names_;
};

}  // namespace zrk::host
