#include "host/lib/instances/instance.h"

#include <vector>

namespace zrk::host {

Creation CreateInstance(const ReceivedMembers &members, const ReceivedClass &type,
                        const ReceivedMethod *constructor, std::span<const Value> arguments) {
  Creation out;
  out.instance = NewObject(type.name);
  const Value self(std::in_place_index<3>, out.instance);
  const CallShape recordConstructor{.arguments = {Channel::Handle}, .result = {}};

  const std::vector<const ReceivedClass *> lineage = members.Lineage(type);
  for (auto c = lineage.rbegin(); c != lineage.rend(); ++c) {
    if ((*c)->constructor == nullptr) continue;
    CallMember((*c)->constructor, recordConstructor, std::span(&self, 1));
    out.exception = TakePendingException();
    if (out.exception) return out;
  }
  if (constructor == nullptr) return out;

  std::vector<Value> all{self};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const CallResult called =
      CallMember(constructor->function, MethodShape(constructor->declaration, true), all);
  if (!called.called) out.error = called.error;
  out.exception = TakePendingException();
  return out;
}

}  // namespace zrk::host
