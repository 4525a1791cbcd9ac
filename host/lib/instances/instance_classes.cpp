// The classes of instances: the received ones from their records, the
// host's own as met, and the layout of each lineage.
#include <algorithm>
#include <cstring>
#include <optional>

#include "host/lib/declarations/declaration.h"
#include "host/lib/declarations/value_types.h"
#include "host/lib/emulator_state.h"
#include "host/lib/instances/host_classes.h"
#include "host/lib/instances/instance_layer_state.h"
#include "host/lib/records/control_record.h"
#include "host/lib/records/record_layout.h"

namespace zrk::host {

namespace internal {

namespace {

// The host's header at the start of every instance.
constexpr std::int64_t kHeaderSize = 32;
// Every block starts at a multiple of this, as malloc aligns.
constexpr std::int64_t kBlockAlignment = 16;
// What a host class keeps in its instances, opaque to plug-ins.
constexpr std::int64_t kHostBlockSize = 32;
// A dataSize above this is taken as a record fault, not allocated.
constexpr std::int64_t kMaxDataSize = std::int64_t{1} << 24;

std::int64_t Aligned(std::int64_t offset) {
  return (offset + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
}

template <typename T>
T ReadAt(const unsigned char *base, std::size_t offset) {
  T value;
  std::memcpy(&value, base + offset, sizeof value);
  return value;
}

template <typename Function>
Function FunctionAt(const unsigned char *base, std::size_t offset) {
  return reinterpret_cast<Function>(ReadAt<std::uintptr_t>(base, offset));
}

// The standard-accessor properties whose stored value the host locks:
// it stores through the standard setter, and so owns what is stored.
std::vector<StoredHandleSlot> HandleSlotsOf(const unsigned char *record,
                                            const DecodedClass &decoded) {
  namespace p = layout::property;
  std::vector<StoredHandleSlot> slots;
  if (decoded.properties.items.empty()) return slots;
  const auto *array = reinterpret_cast<const unsigned char *>(
      ReadAt<std::uintptr_t>(record, layout::class_record::kProperties));
  for (std::size_t i = 0; i < decoded.properties.items.size(); ++i) {
    const DecodedProperty &property = decoded.properties.items[i];
    if (property.setter != AccessorKind::Standard || !property.type) continue;
    const ValueType type = TypeNamed(*property.type);
    if (!IsHandleType(type)) continue;
    slots.push_back({.param = ReadAt<std::int32_t>(array + i * p::kSize, p::kOffset),
                     .isString = IsStringType(type)});
  }
  return slots;
}

InstanceClass *FindReceived(State &state, std::string_view name) {
  for (const auto &c : state.instances.classes) {
    if (c->record != nullptr && SameName(c->name, name)) return c.get();
  }
  return nullptr;
}

InstanceClass *FindHost(State &state, std::string_view name) {
  for (const auto &c : state.instances.classes) {
    if (c->record == nullptr && SameName(c->name, name)) return c.get();
  }
  return nullptr;
}

InstanceClass *Add(State &state, InstanceClass made) {
  state.instances.classes.push_back(std::make_unique<InstanceClass>(std::move(made)));
  return state.instances.classes.back().get();
}

void Place(InstanceClass &c, const InstanceClass *super) {
  c.super = super;
  c.offset = Aligned(super != nullptr ? super->instanceSize : kHeaderSize);
  c.instanceSize = c.offset + c.dataSize;
  c.laidOut = true;
}

// A host class, laid out at once: its host super-classes come first.
InstanceClass *HostClass(State &state, const std::string &name) {
  if (InstanceClass *known = FindHost(state, name)) return known;
  const std::string superName = HostSuperClassName(name);
  const InstanceClass *super = superName.empty() ? nullptr : HostClass(state, superName);
  InstanceClass made;
  made.name = name;
  if (!superName.empty()) made.superName = superName;
  made.dataSize = kHostBlockSize;
  InstanceClass *added = Add(state, std::move(made));
  Place(*added, super);
  return added;
}

// Lays out a received class once its lineage is known: its super-class
// is none, laid out, or (once registration is over, or for a name the
// host knows) a host class.  Each class is placed once, after its
// super-class, so the super pointers never form a cycle and every walk
// along them ends; a cycle of names is refused at registration, and one
// met here all the same would end at the class met twice.
bool LayOut(State &state, InstanceClass &c, int depth) {
  if (c.laidOut) return true;
  const InstanceClass *super = nullptr;
  if (c.superName && depth < 64) {
    InstanceClass *received = FindReceived(state, *c.superName);
    if (received != nullptr && received != &c) {
      if (!LayOut(state, *received, depth + 1)) return false;
      if (c.laidOut) return true;  // placed further down a cycle
      super = received;
    } else if (received == nullptr) {
      if (!state.instances.registrationOver && !IsHostClassName(*c.superName)) return false;
      super = HostClass(state, *c.superName);
    }
  }
  Place(c, super);
  std::memcpy(c.record + layout::class_record::kForSystemUse, &c.offset, sizeof c.offset);
  if (c.controlRecord != nullptr) {
    std::memcpy(c.controlRecord + layout::control_record::kForSystemUse, &c.offset,
                sizeof c.offset);
  }
  return true;
}

void LayOutWaiting(State &state) {
  // Index by position: laying out may add host classes to the list.
  for (std::size_t i = 0; i < state.instances.classes.size(); ++i) {
    InstanceClass &c = *state.instances.classes[i];
    if (!c.laidOut) (void)LayOut(state, c, 0);
  }
}

// The names from `name` out along its received super-classes, when they
// lead back to it: a record naming them would be its own ancestor.  An
// earlier class of the same name is the one the name finds, so a record
// that repeats a name closes no cycle.
std::optional<std::vector<std::string>> SuperClassCycle(State &state, const std::string &name,
                                                        const std::optional<std::string> &super) {
  if (FindReceived(state, name) != nullptr) return std::nullopt;
  std::vector<std::string> names{name};
  std::optional<std::string> next = super;
  // The received classes form no cycle among themselves: a longer walk
  // cannot come back.
  for (std::size_t step = 0; next && step <= state.instances.classes.size(); ++step) {
    names.push_back(*next);
    if (SameName(*next, name)) return names;
    const InstanceClass *found = FindReceived(state, *next);
    if (found == nullptr) return std::nullopt;
    next = found->superName;
  }
  return std::nullopt;
}

}  // namespace

void NoteClassRecord(State &state, void *record, const DecodedClass &decoded) {
  if (record == nullptr || !decoded.name) return;
  auto *bytes = static_cast<unsigned char *>(record);
  for (const auto &c : state.instances.classes) {
    if (c->record == bytes) return;  // received again: laid out once
  }
  if (const auto cycle = SuperClassCycle(state, *decoded.name, decoded.superName)) {
    std::string chain;
    for (const std::string &n : *cycle) chain += (chain.empty() ? "" : " Inherits ") + n;
    state.faults.push_back("PluginRegisterClass of " + *decoded.name +
                           " refused: its super-classes form a cycle, " + chain);
    state.instances.refused.push_back(bytes);
    return;
  }
  InstanceClass made;
  made.name = *decoded.name;
  made.superName = decoded.superName;
  made.record = bytes;
  made.dataSize = decoded.dataSize;
  if (made.dataSize < 0 || made.dataSize > kMaxDataSize) {
    state.faults.push_back("class " + made.name + " has a dataSize of " +
                           std::to_string(made.dataSize) + "; its instances get no data");
    made.dataSize = 0;
  }
  made.constructor = FunctionAt<void (*)(void *)>(bytes, layout::class_record::kConstructor);
  made.destructor = FunctionAt<void (*)(void *)>(bytes, layout::class_record::kReserved1);
  made.handleSlots = HandleSlotsOf(bytes, decoded);
  Add(state, std::move(made));
  LayOutWaiting(state);
}

void EndRegistration(State &state) {
  state.instances.registrationOver = true;
  LayOutWaiting(state);
}

const InstanceClass *FindClass(State &state, std::string_view name) {
  EndRegistration(state);
  if (const InstanceClass *received = FindReceived(state, name)) return received;
  if (const InstanceClass *host = FindHost(state, name)) return host;
  if (IsHostClassName(name)) return HostClass(state, std::string(name));
  return nullptr;
}

const InstanceClass *ObjectClass(State &state, const std::string &name) {
  if (const InstanceClass *known = FindClass(state, name)) return known;
  return HostClass(state, name);
}

// What the host wrote into records stays: a record may be gone by now
// (a test's), and a host never hands one back.
void ResetInstances(State &state) { state.instances = InstanceState{}; }

}  // namespace internal

using internal::State;
using internal::TheState;

ClassRef FindInstanceClass(std::string_view name) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return internal::FindClass(state, name);
}

ClassRef InstanceClassOfRecord(const void *record) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  internal::EndRegistration(state);
  for (const auto &c : state.instances.classes) {
    if (record != nullptr && c->record == record) return c.get();
  }
  return nullptr;
}

bool IsRefusedClassRecord(const void *record) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const auto &refused = state.instances.refused;
  return record != nullptr && std::find(refused.begin(), refused.end(), record) != refused.end();
}

ClassRef ClassOfInstance(const void *object) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const HandleInfo *info = internal::Lookup(state, object);
  if (info == nullptr) return nullptr;
  const auto found = state.instances.memory.find(info->id);
  return found != state.instances.memory.end() ? found->second.type : nullptr;
}

std::string ClassName(ClassRef type) { return type != nullptr ? type->name : ""; }
bool IsReceivedClass(ClassRef type) { return type != nullptr && type->record != nullptr; }
std::int64_t DataOffsetOf(ClassRef type) { return type != nullptr ? type->offset : 0; }
std::int64_t DataSizeOf(ClassRef type) { return type != nullptr ? type->dataSize : 0; }

std::vector<ClassRef> LineageOf(ClassRef type) {
  std::vector<ClassRef> lineage;
  for (ClassRef c = type; c != nullptr; c = c->super) lineage.push_back(c);
  return lineage;
}

bool IsKindOf(ClassRef type, ClassRef ancestor) {
  for (ClassRef c = type; c != nullptr; c = c->super) {
    if (c == ancestor) return true;
  }
  return false;
}

bool InstanceIsA(const void *object, ClassRef ancestor) {
  return ancestor != nullptr && IsKindOf(ClassOfInstance(object), ancestor);
}

}  // namespace zrk::host
