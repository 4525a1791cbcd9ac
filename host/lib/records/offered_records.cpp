#include "host/lib/records/offered_records.h"

#include <algorithm>

namespace zrk::host {
namespace {

template <typename T>
void KeepOffered(DecodedList<T> &list, std::uint32_t ownerFlags, Application application) {
  std::erase_if(list.items,
                [&](const T &item) { return !MemberOffered(item.flags, ownerFlags, application); });
}

template <typename T>
void KeepOffered(std::optional<DecodedList<T>> &list, std::uint32_t ownerFlags,
                 Application application) {
  if (list) KeepOffered(*list, ownerFlags, application);
}

}  // namespace

std::vector<Registration> OfferedRegistrations(const std::vector<Registration> &registrations,
                                               Application application) {
  std::vector<Registration> out;
  for (const Registration &r : registrations) {
    const bool isModule = r.kind == RecordKind::Module;
    const std::uint32_t flags = isModule ? r.decodedModule.flags.value_or(0) : r.decodedClass.flags;
    if (!OwnerOffered(flags, application)) continue;
    Registration copy = r;
    if (isModule) {
      DecodedModule &m = copy.decodedModule;
      KeepOffered(m.methods, flags, application);
      KeepOffered(m.properties, flags, application);
      KeepOffered(m.structures, flags, application);
      KeepOffered(m.enums, flags, application);
      KeepOffered(m.delegates, flags, application);
    } else {
      DecodedClass &c = copy.decodedClass;
      KeepOffered(c.properties, flags, application);
      KeepOffered(c.methods, flags, application);
      KeepOffered(c.events, flags, application);
      KeepOffered(c.sharedProperties, flags, application);
      KeepOffered(c.sharedMethods, flags, application);
      KeepOffered(c.delegates, flags, application);
      KeepOffered(c.enums, flags, application);
    }
    out.push_back(std::move(copy));
  }
  return out;
}

}  // namespace zrk::host
