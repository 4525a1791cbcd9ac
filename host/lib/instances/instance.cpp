#include "host/lib/instances/instance.h"

#include <vector>

#include "host/lib/instances/instances.h"

namespace zrk::host {

Creation CreateInstance(const ReceivedClass &type, const ReceivedMethod *constructor,
                        std::span<const Value> arguments) {
  Creation out;
  if (IsRefusedClassRecord(type.record)) {
    out.error = "the host refused the class " + type.name + ": its super-classes form a cycle";
    return out;
  }
  ClassRef received = InstanceClassOfRecord(type.record);
  if (received == nullptr) received = FindInstanceClass(type.name);
  out.instance = NewInstance(received);
  out.exception = TakePendingException();
  if (out.exception || constructor == nullptr) return out;

  std::vector<Value> all{Value(std::in_place_index<3>, out.instance)};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const CallResult called =
      CallMember(constructor->function, MethodShape(constructor->declaration, true), all);
  if (!called.called) out.error = called.error;
  out.exception = TakePendingException();
  return out;
}

}  // namespace zrk::host
