#include "host/lib/records/interface_check.h"

#include "host/lib/declarations/declaration.h"

namespace zrk::host {

namespace {

bool SameType(const TypeRef &a, const TypeRef &b) {
  return SameName(a.name, b.name) && a.isArray == b.isArray && a.dimensions == b.dimensions;
}

// The same signature: parameter types and passing, and result; the
// parameters' names may differ, as in Xojo.
bool SameSignature(const Declaration &a, const Declaration &b) {
  if (a.parameters.size() != b.parameters.size()) return false;
  for (std::size_t i = 0; i < a.parameters.size(); ++i) {
    const Parameter &p = a.parameters[i];
    const Parameter &q = b.parameters[i];
    if (!SameType(p.type, q.type) || p.byRef != q.byRef || p.paramArray != q.paramArray) {
      return false;
    }
  }
  if (a.result.has_value() != b.result.has_value()) return false;
  return !a.result || SameType(*a.result, *b.result);
}

const DecodedClass *ClassNamed(const std::vector<Registration> &registrations,
                               const std::string &name) {
  for (const Registration &r : registrations) {
    if (r.kind == RecordKind::Class && r.decodedClass.name &&
        SameName(*r.decodedClass.name, name)) {
      return &r.decodedClass;
    }
  }
  return nullptr;
}

const DecodedInterface *InterfaceNamed(const std::vector<ReceivedInterface> &interfaces,
                                       const std::string &name) {
  for (const ReceivedInterface &i : interfaces) {
    if (i.decoded.name && SameName(*i.decoded.name, name)) return &i.decoded;
  }
  return nullptr;
}

// Whether the class or a received super-class has a method of that
// signature.  The walk stops at a class not received and never loops.
bool HasMethod(const std::vector<Registration> &registrations, const DecodedClass &start,
               const Declaration &wanted) {
  std::vector<const DecodedClass *> seen;
  for (const DecodedClass *c = &start; c != nullptr;
       c = c->superName ? ClassNamed(registrations, *c->superName) : nullptr) {
    for (const DecodedClass *s : seen) {
      if (s == c) return false;
    }
    seen.push_back(c);
    for (const DecodedMethod &m : c->methods.items) {
      if (!m.declaration) continue;
      const Result<Declaration> offered = ParseDeclaration(*m.declaration);
      if (offered && SameName(offered->name, wanted.name) && SameSignature(*offered, wanted)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> InterfaceFindings(const std::vector<Registration> &registrations,
                                           const std::vector<ReceivedInterface> &interfaces) {
  std::vector<std::string> findings;
  for (const ReceivedInterface &i : interfaces) {
    if (!i.decoded.name || i.decoded.name->empty()) {
      findings.push_back("interface without a name");
      continue;
    }
    for (const DecodedMethod &m : i.decoded.methods.items) {
      if (!m.declaration || !ParseDeclaration(*m.declaration)) {
        findings.push_back("interface " + *i.decoded.name + ": a method declaration \"" +
                           m.declaration.value_or("(none)") + "\" that does not parse");
      }
    }
  }
  for (const Registration &r : registrations) {
    if (r.kind != RecordKind::Class || !r.decodedClass.interfaces) continue;
    const DecodedClass &c = r.decodedClass;
    const std::string className = "class " + c.name.value_or("(none)");
    for (const std::string &name : InterfaceNames(*c.interfaces)) {
      const DecodedInterface *wanted = InterfaceNamed(interfaces, name);
      if (wanted == nullptr) {
        std::string finding = className + ": implements ";
        finding += name;
        finding += ", an interface the host does not know";
        findings.push_back(std::move(finding));
        continue;
      }
      for (const DecodedMethod &m : wanted->methods.items) {
        if (!m.declaration) continue;
        const Result<Declaration> required = ParseDeclaration(*m.declaration);
        if (!required) continue;  // the interface's own finding, not the class's
        if (!HasMethod(registrations, c, *required)) {
          std::string finding = className + ": lacks ";
          finding += name;
          finding += "'s method ";
          finding += *m.declaration;
          findings.push_back(std::move(finding));
        }
      }
    }
  }
  return findings;
}

}  // namespace zrk::host
