/*
 * Makes fallback prose and sample code out of the model's declarations, with no state kept between
 * calls. The summary functions return one text, with names put in backquotes by Code. The sample
 * functions return lines of Xojo code without backquotes, built mostly from Placeholder, Call and
 * CallLine, which fill in the arguments a caller has to give. Each sample falls back to a simpler
 * form when there is no member to show, so a result always has at least one line.
 */
#include "host/lib/help/help_generated_text.h"

#include <array>

namespace zrk::host {

namespace {

std::string Code(const std::string &text) { return "`" + text + "`"; }

// "a" or "an" before a type's name, by its first letter.
std::string Article(const std::string &word) {
  // Setting bit 0x20 folds an ASCII capital to lower case ('I', 0x49, becomes 'i', 0x69). An empty
  // word takes the consonant 'x', since front() needs a character to read.
  const char c = word.empty() ? 'x' : static_cast<char>(word.front() | 0x20);
  // "a UInt8": the U reads "you".
  const bool vowel =
      c == 'a' || c == 'e' || c == 'i' || c == 'o' || (c == 'u' && word.rfind("UInt", 0) != 0);
  // The trailing space lets callers append the type's name directly.
  return vowel ? "an " : "a ";
}

// An array of `Integer` reads "an array of `Integer`": the "()" is dropped because the words
// already say it, and because the code inside the backquotes must be a bare type name to be
// linked.
std::string AType(const TypeRef &type) {
  const std::string text = TypeText(type);
  return type.isArray ? "an array of " + Code(TypeText({.name = type.name, .isArray = false}))
                      : Article(text) + Code(text);
}

// A value Xojo code may pass for a parameter of the type.
std::string Placeholder(const TypeRef &type) {
  struct Value {
    const char *type;
    const char *value;
  };
  static constexpr std::array kValues = {
      Value{.type = "Integer", .value = "0"},      Value{.type = "Int8", .value = "0"},
      Value{.type = "Int16", .value = "0"},        Value{.type = "Int32", .value = "0"},
      Value{.type = "Int64", .value = "0"},        Value{.type = "UInt8", .value = "0"},
      Value{.type = "UInt16", .value = "0"},       Value{.type = "UInt32", .value = "0"},
      Value{.type = "UInt64", .value = "0"},       Value{.type = "Double", .value = "0.0"},
      Value{.type = "Single", .value = "0.0"},     Value{.type = "Currency", .value = "0.0"},
      Value{.type = "String", .value = "\"\""},    Value{.type = "Boolean", .value = "False"},
      Value{.type = "Color", .value = "&c000000"},
  };
  // Arrays are settled before the table is searched, because an array of Integer carries the name
  // "Integer" and would get "0".
  if (type.isArray) return "Nil";
  for (const Value &v : kValues) {
    if (SameName(type.name, v.type)) return v.value;
  }
  // A type outside the table, such as Variant or a class, gets Nil.
  return "Nil";
}

// `target.name(arguments)`, the arguments those a caller must give; a
// global method has no target.
std::string Call(const std::string &target, const Declaration &d) {
  // The extends parameter is skipped because the target already stands for it: for parameters
  // (extends c As Control, n As Integer) and the target "c" the result is "c.name(0)". Without
  // arguments the parentheses go too.
  std::string arguments;
  for (const Parameter &p : d.parameters) {
    if (p.extends || p.MayBeLeftOut()) continue;
    arguments += (arguments.empty() ? "" : ", ") + Placeholder(p.type);
  }
  const std::string callee = target.empty() ? d.name : target + "." + d.name;
  return callee + (arguments.empty() ? "" : "(" + arguments + ")");
}

// The line that calls `d` and keeps its result, if any.
std::string CallLine(const std::string &target, const Declaration &d, const std::string &keep) {
  // With a result the line is a declaration, as in "Var result As String = M.Name"; without one it
  // is the bare call.
  const std::string call = Call(target, d);
  return d.result ? "Var " + keep + " As " + TypeText(*d.result) + " = " + call : call;
}

// The first constructor in declaration order, or null. The pointer leads into `c.methods`, so it
// holds only while that list is unchanged.
const HelpMember *FirstConstructor(const HelpClass &c) {
  for (const HelpMember &m : c.methods) {
    if (m.declaration.IsConstructor()) return &m;
  }
  return nullptr;
}

}  // namespace

std::string GeneratedClassSummary(const HelpClass &c) {
  std::string text = "The " + Code(c.name) + " class";
  if (c.superName) text += ", a subclass of " + Code(*c.superName);
  return text + ".";
}

std::string GeneratedExtensionSummary(const HelpExtension &e) {
  return "Methods the plug-in adds to every " + Code(e.extendedClass) + ".";
}

std::string GeneratedModuleSummary(const HelpModule &m) {
  return "The " + Code(m.name) + " module.";
}

std::string GeneratedInterfaceSummary(const HelpInterface &i) {
  return "The " + Code(i.name) + " interface: a class that implements it has each of its methods.";
}

std::string GeneratedGlobalMethodsSummary() {
  return "Methods the plug-in adds to no class or module: Xojo code calls each by its name "
         "alone.";
}

// The order of the tests matters. An empty class name settles the answer before the group is
// looked at, and an accessor pair is caught before the method groups, so that it reads as a
// property.
std::string GeneratedMemberSummary(const std::string &className, const HelpMember &m,
                                   const std::string &group) {
  if (className.empty()) return "A global method.";
  if (group == "enumerations") return "An enumeration of " + Code(className) + ".";
  if (group == "structures") return "A structure of " + Code(className) + ".";
  if (group == "constants") return "A constant of " + Code(className) + ".";
  if (group == "properties" || group == "sharedProperties" || m.accessorPair) {
    // An accessor pair is declared as a method, so its type is the declaration's result; the model
    // fills `type` for properties, not for methods.
    const TypeRef type = m.accessorPair && m.declaration.result ? *m.declaration.result : m.type;
    std::string text = Article(TypeText(type));
    // Clearing bit 0x20 turns the article's 'a' into 'A', giving "An `Integer` that code can
    // read."
    text[0] = static_cast<char>(text[0] & ~0x20);
    text += Code(TypeText(type)) + " that code ";
    text += m.readOnly && !m.accessorPair ? "can read." : "can read and assign.";
    return group == "sharedProperties" ? "Shared: " + text : text;
  }
  if (group == "events") {
    return "An event of " + Code(className) +
           ", which the plug-in raises; a handler receives its parameters.";
  }
  if (group == "delegates") return "A delegate type of " + Code(className) + ".";
  if (m.declaration.IsConstructor()) return "Makes a new " + Code(className) + ".";
  if (group == "sharedMethods") {
    return "A shared method of " + Code(className) + ", called through the class.";
  }
  return "A method of " + Code(className) + ".";
}

// A ByRef Integer gives "An `Integer`, passed by reference: ...". Capitalising leaves "Any number"
// as it is, since its first letter is a capital already.
std::string GeneratedParameterText(const Parameter &p) {
  std::string text = p.paramArray ? "Any number of values, each " + AType(p.type) : AType(p.type);
  text[0] = static_cast<char>(text[0] & ~0x20);
  if (p.byRef) text += ", passed by reference: the call may change the caller's variable";
  // The default is tested first, so a parameter that has one and is also optional gets a single
  // clause, the one that shows the value.
  if (p.defaultValue) {
    text += ", which a caller may leave out (it is then " + Code(p.defaultValue->text) + ")";
  } else if (p.optional) {
    text += ", which a caller may leave out";
  }
  return text + ".";
}

std::vector<std::string> GeneratedClassSample(const HelpClass &c) {
  std::string arguments;
  if (const HelpMember *constructor = FirstConstructor(c)) {
    for (const Parameter &p : constructor->declaration.parameters) {
      // Arguments are positional, so the list ends at the first one a caller may omit.
      if (p.MayBeLeftOut()) break;
      arguments += (arguments.empty() ? "" : ", ") + Placeholder(p.type);
    }
  }
  std::vector<std::string> lines = {"Var instance As New " + c.name +
                                    (arguments.empty() ? "" : "(" + arguments + ")")};
  for (const HelpMember &p : c.properties) {
    if (p.hidden) continue;
    // The property Width gives "Var widthValue As Integer = instance.Width". The suffix keeps the
    // variable's name apart from the property's and guarantees a first character for the test
    // below.
    std::string variable = p.name + "Value";
    // Only A to Z may be changed: the same bit set on '_' (0x5F) would give the control character
    // 0x7F.
    if (variable[0] >= 'A' && variable[0] <= 'Z')
      variable[0] = static_cast<char>(variable[0] | 0x20);
    lines.push_back("Var " + variable + " As " + TypeText(p.type) + " = instance." + p.name);
    break;
  }
  return lines;
}

std::vector<std::string> GeneratedExtensionSample(const HelpExtension &e) {
  std::vector<std::string> lines = {"Sub Convert(c As " + e.extendedClass + ")"};
  // The class extension's methods come before the module's, and only the first method of the first
  // list that has one is called. The parameter `c` is the object the method extends.
  for (const std::vector<HelpMember> *list : {&e.methods, &e.moduleMethods}) {
    if (!list->empty()) {
      lines.push_back("  " + CallLine("c", list->front().declaration, "converted"));
      break;
    }
  }
  lines.emplace_back("End Sub");
  return lines;
}

// Tries a visible method, then a visible property, and ends with a Xojo comment line, which the
// apostrophe opens.
std::vector<std::string> GeneratedModuleSample(const HelpModule &m) {
  for (const HelpMember &method : m.methods) {
    if (!method.hidden) return {CallLine(m.name, method.declaration, "result")};
  }
  for (const HelpMember &p : m.properties) {
    if (!p.hidden) return {"Var value As " + TypeText(p.type) + " = " + m.name + "." + p.name};
  }
  return {"' " + m.name + " has no member to call."};
}

// The parameter has the interface as its type, so the call needs no class that implements it.
// Without a visible method the sample only declares a variable.
std::vector<std::string> GeneratedInterfaceSample(const HelpInterface &i) {
  for (const HelpMember &method : i.methods) {
    if (method.hidden) continue;
    return {"Sub Use(value As " + i.name + ")",
            "  " + CallLine("value", method.declaration, "result"), "End Sub"};
  }
  return {"Var value As " + i.name};
}

std::vector<std::string> GeneratedGlobalMethodsSample(const std::vector<HelpMember> &methods) {
  for (const HelpMember &method : methods) {
    if (!method.hidden) return {CallLine("", method.declaration, "result")};
  }
  return {"' Every global method is hidden."};
}

}  // namespace zrk::host
