#include "host/lib/scripts/script_constants.h"

#include <vector>

#include "host/lib/emulator.h"
#include "host/lib/scripts/script_values.h"

namespace zrk::host {

namespace {

const char *TypeImplied(LiteralValue::Kind kind) {
  switch (kind) {
    case LiteralValue::Kind::Integer:
      return "Integer";
    case LiteralValue::Kind::Decimal:
      return "Double";
    case LiteralValue::Kind::Color:
      return "Color";
    case LiteralValue::Kind::String:
      return "String";
    case LiteralValue::Kind::Boolean:
      return "Boolean";
  }
  return "Integer";
}

std::optional<ScriptConstant> InList(const DecodedList<DecodedConstant> &constants,
                                     std::string_view name) {
  for (const DecodedConstant &c : constants.items) {
    if (!c.declaration) continue;
    const Result<Constant> parsed = ParseConstant(*c.declaration);
    if (!parsed || !SameName(parsed->name, name)) continue;
    return ScriptConstant{
        .declaration = *c.declaration,
        .value = LiteralOfDefault(parsed->literal),
        .type = parsed->type.value_or(
            TypeRef{.name = TypeImplied(parsed->literal.kind), .isArray = false, .dimensions = 0}),
    };
  }
  return std::nullopt;
}

}  // namespace

std::optional<ScriptConstant> FindScriptConstant(const ReceivedMembers &members,
                                                 std::string_view owner, std::string_view name) {
  const std::vector<Registration> records = Registrations();
  std::vector<std::string> owners;
  if (const ReceivedClass *type = members.FindClass(owner)) {
    for (const ReceivedClass *c : members.Lineage(*type)) owners.push_back(c->name);
  } else if (const ReceivedModule *module = members.FindModule(owner)) {
    owners.push_back(module->name);
  }
  for (const std::string &o : owners) {
    for (const Registration &r : records) {
      const bool isModule = r.kind == RecordKind::Module;
      if (r.kind == RecordKind::ClassExtension) continue;
      const DecodedText &recordName = isModule ? r.decodedModule.name : r.decodedClass.name;
      if (!recordName || *recordName != o) continue;
      std::optional<ScriptConstant> found =
          InList(isModule ? r.decodedModule.constants : r.decodedClass.constants, name);
      if (found) return found;
    }
  }
  return std::nullopt;
}

}  // namespace zrk::host
