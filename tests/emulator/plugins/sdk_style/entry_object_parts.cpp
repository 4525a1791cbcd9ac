// The object part of the entry members: instances made by name, by class
// reference and from the plug-in's own record, and properties of other
// instances read and assigned by name.
//
//   Class EntryItemZRK
//     Count As Integer       (the host's storage; the constructor sets 1)
//     Weight As Double       (the host's storage)
//     Label As String        (own accessors; the plug-in keeps the string)
//     Shared Make() As String
//     Shared Copy(source As EntryItemZRK, target As EntryItemZRK) As Integer
//     Shared Total(items() As EntryItemZRK) As Integer
//     Shared Raise(o As EntryItemZRK, delta As Integer) As Integer
//     Event Changed(delta As Integer, note As String) As Integer
//     Event Closed(done As Boolean)
#include <iterator>
#include <string>

#include "plugin_records.h"

namespace sdk_style {

namespace {

struct ItemData {
  std::int64_t count;
  double weight;
  Handle label;
};

Class itemClass{};

ItemData *Data(Handle instance) {
  return reinterpret_cast<ItemData *>(static_cast<char *>(instance) + itemClass.forSystemUse);
}

void ItemConstructor(Handle instance) { Data(instance)->count = 1; }

void ItemDestructor(Handle instance) {
  if (Data(instance)->label == nullptr) return;
  if (const auto unlock = Entry<void (*)(Handle)>("REALUnlockString"))
    unlock(Data(instance)->label);
  Data(instance)->label = nullptr;
}

// The getter lends the string: a caller that keeps it locks it.
// The string stays the instance's: the one returned carries a reference of its own.
Handle GetLabel(Handle instance, std::int32_t) {
  const auto lock = Entry<void (*)(Handle)>("REALLockString");
  if (lock != nullptr && Data(instance)->label != nullptr) lock(Data(instance)->label);
  return Data(instance)->label;
}

void SetLabel(Handle instance, std::int32_t, Handle value) {
  const auto lock = Entry<void (*)(Handle)>("REALLockString");
  const auto unlock = Entry<void (*)(Handle)>("REALUnlockString");
  if (lock == nullptr || unlock == nullptr) return;
  if (value != nullptr) lock(value);
  if (Data(instance)->label != nullptr) unlock(Data(instance)->label);
  Data(instance)->label = value;
}

using Unlock = void (*)(Handle);

Handle BuildUtf8(const std::string &text) {
  const auto build =
      Entry<Handle (*)(const char *, int, std::uint32_t)>("REALBuildStringWithEncoding");
  return build != nullptr ? build(text.data(), static_cast<int>(text.size()), 0x08000100) : nullptr;
}

// Three instances, by name, from the record and by class reference; each
// checked to be an EntryItemZRK (and no EntriesZRK), with the count its
// constructor set; then let go.
Handle Make() {
  const auto byName = Entry<Handle (*)(const char *)>("PluginNewInstance");
  const auto ofRecord = Entry<Handle (*)(Class *)>("PluginNewInstanceOfClass");
  const auto classNamed = Entry<void *(*)(const char *)>("pluginObjectType");
  const auto create = Entry<Handle (*)(void *)>("CreateInstance");
  const auto isa = Entry<unsigned char (*)(Handle, void *)>("RuntimeObjectIsa");
  const auto getInteger =
      Entry<unsigned char (*)(Handle, const char *, std::int64_t *)>("REALGetPropValueInteger");
  const auto unlock = Entry<Unlock>("REALUnlockObject");
  if (byName == nullptr || ofRecord == nullptr || classNamed == nullptr || create == nullptr ||
      isa == nullptr || getInteger == nullptr || unlock == nullptr) {
    return nullptr;
  }
  void *itemType = classNamed("EntryItemZRK");
  void *otherType = classNamed("EntriesZRK");
  const Handle made[] = {byName("EntryItemZRK"), ofRecord(&itemClass), create(itemType)};
  std::string out;
  for (Handle item : made) {
    std::int64_t count = -1;
    const bool found = item != nullptr && getInteger(item, "count", &count) != 0;
    out += std::string(out.empty() ? "" : "; ") + (item == nullptr ? "nil" : "made") +
           (item != nullptr && isa(item, itemType) != 0 ? " isa" : "") +
           (item != nullptr && isa(item, otherType) != 0 ? " wrong class" : "") +
           (found ? " count " + std::to_string(count) : "");
    if (item != nullptr) unlock(item);
  }
  return BuildUtf8(out);
}

// Count + 1, Weight * 2 and Label from source to target, each by name;
// the number of the seven property entries that answered as they must
// (a name the class lacks answers 0).
std::int64_t Copy(Handle source, Handle target) {
  const auto getInteger =
      Entry<unsigned char (*)(Handle, const char *, std::int64_t *)>("REALGetPropValueInteger");
  const auto getDouble = Entry<long (*)(Handle, const char *, double *)>("REALGetPropValueDouble");
  const auto getString = Entry<long (*)(Handle, const char *, Handle *)>("REALGetPropValueString");
  const auto setInteger =
      Entry<unsigned char (*)(Handle, const char *, std::int64_t)>("REALSetPropValueInteger");
  const auto setDouble =
      Entry<unsigned char (*)(Handle, const char *, double)>("REALSetPropValueDouble");
  const auto setString =
      Entry<unsigned char (*)(Handle, const char *, Handle)>("REALSetPropValueString");
  const auto unlock = Entry<Unlock>("REALUnlockString");
  if (getInteger == nullptr || getDouble == nullptr || getString == nullptr ||
      setInteger == nullptr || setDouble == nullptr || setString == nullptr || unlock == nullptr) {
    return -1;
  }
  std::int64_t good = 0;
  std::int64_t count = 0;
  double weight = 0;
  Handle label = nullptr;
  std::int64_t unused = 0;
  good += getInteger(source, "Count", &count) != 0;
  good += getDouble(source, "WEIGHT", &weight) != 0;
  good += getString(source, "label", &label) != 0;
  good += getInteger(source, "Missing", &unused) == 0;
  good += setInteger(target, "Count", count + 1) != 0;
  good += setDouble(target, "Weight", weight * 2) != 0;
  good += setString(target, "Label", label) != 0;
  if (label != nullptr) unlock(label);
  return good;
}

std::int64_t Total(Handle items) {
  const auto uBound = Entry<std::int64_t (*)(Handle)>("RuntimeUBound");
  const auto getProc = Entry<void *(*)(Handle)>("PluginObjectArrayGetProc");
  const auto getInteger =
      Entry<unsigned char (*)(Handle, const char *, std::int64_t *)>("REALGetPropValueInteger");
  if (uBound == nullptr || getProc == nullptr || getInteger == nullptr) return -1;
  const auto element = reinterpret_cast<Handle (*)(Handle, std::int64_t)>(getProc(items));
  std::int64_t total = 0;
  for (std::int64_t i = 0; i <= uBound(items); ++i) {
    std::int64_t count = 0;
    if (getInteger(element(items, i), "Count", &count) != 0) total += count;
  }
  return total;
}

Event events[] = {
    {.declaration = "Changed(delta As Integer, note As String) As Integer",
     .hostOwned = 0,
     .attributeCount = 0,
     .attributes = nullptr},
    {.declaration = "Closed(done As Boolean)",
     .hostOwned = 0,
     .attributeCount = 0,
     .attributes = nullptr},
};

// Raises Changed with a note, as Xojo code would see it, and adds the
// handler's answer to the count (-1 with no handler); then Closed, whose
// handler may be missing.
std::int64_t Raise(Handle o, std::int64_t delta) {
  const auto handlerOf = Entry<void *(*)(Handle, std::int64_t)>("GetEventInstance");
  const auto unlock = Entry<Unlock>("REALUnlockString");
  if (handlerOf == nullptr || unlock == nullptr) return -2;
  const auto changed = reinterpret_cast<std::int64_t (*)(Handle, std::int64_t, Handle)>(
      handlerOf(o, static_cast<std::int64_t>(events[0].hostOwned)));
  std::int64_t answer = -1;
  if (changed != nullptr) {
    Handle note = BuildUtf8("up");
    answer = Data(o)->count + changed(o, delta, note);
    unlock(note);
  }
  const auto closed = reinterpret_cast<void (*)(Handle, unsigned char)>(
      handlerOf(o, static_cast<std::int64_t>(events[1].hostOwned)));
  if (closed != nullptr) closed(o, 1);
  return answer;
}

Property properties[] = {
    PropertyRow("Count", "Integer", StandardAccessor(), StandardAccessor(),
                offsetof(ItemData, count)),
    PropertyRow("Weight", "Double", StandardAccessor(), StandardAccessor(),
                offsetof(ItemData, weight)),
    PropertyRow("Label", "String", AsFunction(GetLabel), AsFunction(SetLabel),
                offsetof(ItemData, label)),
};

Method sharedMethods[] = {
    MethodRow(AsFunction(Make), "Make() As String"),
    MethodRow(AsFunction(Copy), "Copy(source As EntryItemZRK, target As EntryItemZRK) As Integer"),
    MethodRow(AsFunction(Total), "Total(items() As EntryItemZRK) As Integer"),
    MethodRow(AsFunction(Raise), "Raise(o As EntryItemZRK, delta As Integer) As Integer"),
};

}  // namespace

void RegisterEntryObjectParts() {
  itemClass = {
      .version = 13,
      .reserved0 = 0,
      .name = "EntryItemZRK",
      .superName = nullptr,
      .dataSize = sizeof(ItemData),
      .forSystemUse = 0,
      .constructor = ItemConstructor,
      .destructor = ItemDestructor,
      .properties = properties,
      .propertyCount = std::size(properties),
      .methods = nullptr,
      .methodCount = 0,
      .events = events,
      .eventCount = std::size(events),
      .eventInstances = nullptr,
      .eventInstanceCount = 0,
      .reserved1 = nullptr,
      .attributes = nullptr,
      .attributeCount = 0,
      .constants = nullptr,
      .constantCount = 0,
      .flags = 0,
      .reserved2 = 0,
      .sharedProperties = nullptr,
      .sharedPropertyCount = 0,
      .sharedMethods = sharedMethods,
      .sharedMethodCount = std::size(sharedMethods),
      .delegates = nullptr,
      .delegateCount = 0,
      .enums = nullptr,
      .enumCount = 0,
  };
  if (const auto registerClass = Entry<void (*)(Class *)>("PluginRegisterClass")) {
    registerClass(&itemClass);
  }
}

}  // namespace sdk_style
