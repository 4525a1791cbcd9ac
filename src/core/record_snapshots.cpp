/*
 * Keeps copies of class records and of seven of their member lists in a fixed table, so that tests
 * can undo changes made in place. RememberRecordForTesting has to see a record before anything
 * adapts it, because that first state is what RestoreRecordsForTesting writes back.
 */
#include "core/record_snapshots.h"

#if defined(ZRK_TEST_SEAMS)

#include <cstdlib>
#include <cstring>

namespace zrk {

namespace {

// One member list: where it lives and a copy of its bytes.
struct ListCopy {
  void *where = nullptr;
  void *bytes = nullptr;
  std::size_t size = 0;
};

struct RecordCopy {
  ClassDefinition *where = nullptr;
  ClassDefinition record{};
  ListCopy lists[7];
};

constexpr std::size_t kMaxRecords = 64;
constinit RecordCopy copies[kMaxRecords] = {};
constinit std::size_t copyCount = 0;

// An absent list, a count of 0 or one above 4096 gives a copy with null bytes, which the restore
// loop skips.
ListCopy CopyList(void *where, Count count, std::size_t elementSize) {
  ListCopy copy;
  if (where == nullptr || count == 0 || count > 4096) return copy;
  copy.where = where;
  copy.size = static_cast<std::size_t>(count) * elementSize;
  copy.bytes = std::malloc(copy.size);
  if (copy.bytes != nullptr) std::memcpy(copy.bytes, where, copy.size);
  return copy;
}

}  // namespace

void RememberRecordForTesting(ClassDefinition *definition) {
  if (definition == nullptr) return;
  // A repeated call must not copy again, since the record may have been adapted by then.
  for (std::size_t i = 0; i < copyCount; ++i) {
    if (copies[i].where == definition) return;
  }
  if (copyCount == kMaxRecords) return;
  RecordCopy &copy = copies[copyCount++];
  copy.where = definition;
  copy.record = *definition;
  const ClassDefinition &d = *definition;
  copy.lists[0] = CopyList(d.properties, d.propertyCount, sizeof(PropertyDefinition));
  copy.lists[1] = CopyList(d.methods, d.methodCount, sizeof(MethodDefinition));
  copy.lists[2] = CopyList(d.events, d.eventCount, sizeof(EventDefinition));
  copy.lists[3] = CopyList(d.constants, d.constantCount, sizeof(ConstantDefinition));
  copy.lists[4] = CopyList(d.sharedProperties, d.sharedPropertyCount, sizeof(PropertyDefinition));
  copy.lists[5] = CopyList(d.sharedMethods, d.sharedMethodCount, sizeof(MethodDefinition));
  copy.lists[6] = CopyList(d.delegates, d.delegateCount, sizeof(DelegateDefinition));
}

// The table and its buffers are kept, so the same copies serve after each further start.
void RestoreRecordsForTesting() {
  for (std::size_t i = 0; i < copyCount; ++i) {
    RecordCopy &copy = copies[i];
    *copy.where = copy.record;
    for (const ListCopy &list : copy.lists) {
      if (list.bytes != nullptr) std::memcpy(list.where, list.bytes, list.size);
    }
  }
}

}  // namespace zrk

#endif
