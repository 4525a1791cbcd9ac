// The emulator's implementation of each host entry, with the host's
// shapes: handles are opaque words, Booleans one byte, records pointers.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <iterator>

#include "host/lib/emulator_state.h"

// The record types by name only: a plug-in calls the registration entries
// through pointers to them, and a call through another pointer type is a
// mismatched call (UBSan's function check).  Never read through.
namespace zrk {
struct ClassDefinition;
struct ModuleDefinition;
}  // namespace zrk

namespace zrk::host::internal {

namespace {

using Boolean = unsigned char;

std::string Quoted(const char *text) {
  return text != nullptr ? "\"" + std::string(text) + "\"" : "null";
}

std::string Hex(std::uint32_t value) {
  char text[16];
  (void)std::snprintf(text, sizeof text, "0x%08" PRIX32, value);
  return text;
}

std::string Number(double value) {
  char text[32];
  (void)std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

bool Contains(const std::vector<std::string> &names, const std::string &name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The live object behind `handle`, or null after recording the misuse.
HandleInfo *LiveObject(State &state, const void *handle, const char *entry) {
  HandleInfo *info = Lookup(state, handle);
  if (info == nullptr || info->kind == HandleKind::String || info->references <= 0) {
    state.faults.push_back(std::string(entry) + " on " + Describe(state, handle) +
                           ", not a live object");
    return nullptr;
  }
  return info;
}

HandleInfo *LiveString(State &state, const void *handle, const char *entry) {
  HandleInfo *info = Lookup(state, handle);
  if (info == nullptr || info->kind != HandleKind::String || info->references <= 0) {
    state.faults.push_back(std::string(entry) + " on " + Describe(state, handle) +
                           ", not a live string");
    return nullptr;
  }
  return info;
}

void *BuildString(State &state, const char *bytes, std::int32_t length,
                  std::optional<std::uint32_t> encoding, const char *entry) {
  if (length < 0 || (bytes == nullptr && length > 0)) {
    state.faults.push_back(std::string(entry) + " with " + (bytes == nullptr ? "null bytes" : "") +
                           (length < 0 ? " a negative length" : ""));
    return nullptr;
  }
  if (length > state.scenario.maxStringBytes) return nullptr;
  HandleInfo info;
  info.kind = HandleKind::String;
  info.string = {std::string(bytes != nullptr ? bytes : "", static_cast<std::size_t>(length)),
                 encoding};
  return AddHandle(state, std::move(info));
}

// ---- the entries ----

double REALGetRBVersion() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const double version = state.scenario.hostVersion.value_or(0.0);
  state.calls.push_back("REALGetRBVersion() -> " + Number(version));
  return version;
}

void RegisterPluginVersion(std::int32_t version) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.announced.push_back(version);
  state.calls.push_back("RegisterPluginVersion(" + std::to_string(version) + ")");
}

Boolean REALinRuntime() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const Boolean answer = state.scenario.inRuntimeAnswer;
  state.calls.push_back("REALinRuntime() -> " + std::to_string(answer));
  return answer;
}

// Every record pointer the host was given, kept for good, past Reset and
// past exit, as a real host keeps them: the plug-in never frees a record
// it handed over, so forgetting one would make it a leak.
std::vector<const void *> &KeptRecords() {
  static auto *kept = new std::vector<const void *>;
  return *kept;
}

void Register(RecordKind kind, const void *record, const char *entry) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  KeptRecords().push_back(record);
  if (record == nullptr) {
    state.faults.push_back(std::string(entry) + " of a null record");
    state.calls.push_back(std::string(entry) + "(null)");
    return;
  }
  Registration registration{
      .kind = kind, .record = record, .decodedClass = {}, .decodedModule = {}};
  DecodedText name;
  if (kind == RecordKind::Module) {
    registration.decodedModule = DecodeModule(record);
    name = registration.decodedModule.name;
  } else {
    registration.decodedClass = DecodeClass(record);
    name = registration.decodedClass.name;
  }
  state.registrations.push_back(std::move(registration));
  state.calls.push_back(std::string(entry) + "(" + name.value_or("null") + ")");
}

void PluginRegisterClass(ClassDefinition *record) {
  Register(RecordKind::Class, record, "PluginRegisterClass");
}
void PluginRegisterClassExtension(ClassDefinition *record) {
  Register(RecordKind::ClassExtension, record, "PluginRegisterClassExtension");
}
void PluginRegisterModule(ModuleDefinition *record) {
  Register(RecordKind::Module, record, "PluginRegisterModule");
}

void *PluginNewInstance(const char *className) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *object = nullptr;
  if (className != nullptr && Contains(state.scenario.instantiableClasses, className) &&
      !Contains(state.scenario.refusedClasses, className)) {
    HandleInfo info;
    info.kind = HandleKind::Object;
    info.className = className;
    object = AddHandle(state, std::move(info));
  }
  state.calls.push_back("PluginNewInstance(" + Quoted(className) + ") -> " +
                        Describe(state, object));
  return object;
}

Boolean SetProperty(State &state, void *object, const char *property, PropertyValue value,
                    const std::string &shown, const char *entry) {
  HandleInfo *info = LiveObject(state, object, entry);
  Boolean answer = 0;
  if (info != nullptr && property != nullptr) {
    info->properties[property] = std::move(value);
    answer = state.scenario.setPropertyAnswer;
  } else if (property == nullptr) {
    state.faults.push_back(std::string(entry) + " with a null property name");
  }
  state.calls.push_back(std::string(entry) + "(" + Describe(state, object) + ", " +
                        Quoted(property) + ", " + shown + ") -> " + std::to_string(answer));
  return answer;
}

Boolean REALSetPropValueString(void *object, const char *property, void *string) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  PropertyValue value;
  if (string != nullptr) {
    if (const HandleInfo *text = LiveString(state, string, "REALSetPropValueString")) {
      value = text->string;
    }
  }
  return SetProperty(state, object, property, std::move(value), Describe(state, string),
                     "REALSetPropValueString");
}

Boolean REALSetPropValueInteger(void *object, const char *property, std::int64_t number) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return SetProperty(state, object, property, number, std::to_string(number),
                     "REALSetPropValueInteger");
}

void RuntimeRaiseException(void *exception) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back("RuntimeRaiseException(" + Describe(state, exception) + ")");
  const HandleInfo *info = LiveObject(state, exception, "RuntimeRaiseException");
  if (info == nullptr) return;
  if (state.pending.has_value()) {
    state.faults.push_back("RuntimeRaiseException of #" + std::to_string(info->id) + " while #" +
                           std::to_string(state.pending->handleId) + " is pending");
  }
  state.pending = RaisedException{
      .handleId = info->id, .className = info->className, .properties = info->properties};
}

void REALUnlockObject(void *object) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back("REALUnlockObject(" + Describe(state, object) + ")");
  Release(state, object, HandleKind::Object, "REALUnlockObject");
}

void REALUnlockString(void *string) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back("REALUnlockString(" + Describe(state, string) + ")");
  Release(state, string, HandleKind::String, "REALUnlockString");
}

void *REALBuildString(const char *bytes, std::int32_t length) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *string = BuildString(state, bytes, length, std::nullopt, "REALBuildString");
  state.calls.push_back("REALBuildString(" + std::to_string(length) + " bytes) -> " +
                        Describe(state, string));
  return string;
}

void *REALBuildStringWithEncoding(const char *bytes, std::int32_t length, std::uint32_t code) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *string = BuildString(state, bytes, length, code, "REALBuildStringWithEncoding");
  state.calls.push_back("REALBuildStringWithEncoding(" + std::to_string(length) + " bytes, " +
                        Hex(code) + ") -> " + Describe(state, string));
  return string;
}

void REALSetStringEncoding(void *string, std::uint32_t code) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.calls.push_back("REALSetStringEncoding(" + Describe(state, string) + ", " + Hex(code) +
                        ")");
  if (HandleInfo *info = LiveString(state, string, "REALSetStringEncoding")) {
    info->string.encoding = code;
  }
}

void *REALConvertString(void *string, std::uint32_t code) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  void *converted = nullptr;
  if (string != nullptr) {
    if (const HandleInfo *info = LiveString(state, string, "REALConvertString")) {
      if (auto bytes = ConvertText(info->string.bytes, info->string.encoding, code)) {
        HandleInfo made;
        made.kind = HandleKind::String;
        made.string = {std::move(*bytes), code};
        converted = AddHandle(state, std::move(made));
      }
    }
  }
  state.calls.push_back("REALConvertString(" + Describe(state, string) + ", " + Hex(code) +
                        ") -> " + Describe(state, converted));
  return converted;
}

void *RuntimeArrayCreateSingleDimBoundedArray(std::int32_t elementKind, std::int64_t upperBound) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  HandleInfo info;
  info.kind = HandleKind::Array;
  info.elementKind = elementKind;
  info.upperBound = upperBound;
  void *array = AddHandle(state, std::move(info));
  state.calls.push_back("RuntimeArrayCreateSingleDimBoundedArray(" + std::to_string(elementKind) +
                        ", " + std::to_string(upperBound) + ") -> " + Describe(state, array));
  return array;
}

template <typename Function>
void *Address(Function function) {
  return reinterpret_cast<void *>(function);
}

struct EntryRow {
  const char *name;
  void *address;
};

}  // namespace

void *EntryAddress(std::string_view name) {
  // One row per entry, in the order of kHostEntryNames.
  const EntryRow rows[] = {
      {.name = "REALGetRBVersion", .address = Address(REALGetRBVersion)},
      {.name = "RegisterPluginVersion", .address = Address(RegisterPluginVersion)},
      {.name = "REALinRuntime", .address = Address(REALinRuntime)},
      {.name = "PluginRegisterClass", .address = Address(PluginRegisterClass)},
      {.name = "PluginRegisterClassExtension", .address = Address(PluginRegisterClassExtension)},
      {.name = "PluginRegisterModule", .address = Address(PluginRegisterModule)},
      {.name = "PluginNewInstance", .address = Address(PluginNewInstance)},
      {.name = "REALSetPropValueString", .address = Address(REALSetPropValueString)},
      {.name = "REALSetPropValueInteger", .address = Address(REALSetPropValueInteger)},
      {.name = "RuntimeRaiseException", .address = Address(RuntimeRaiseException)},
      {.name = "REALUnlockObject", .address = Address(REALUnlockObject)},
      {.name = "REALUnlockString", .address = Address(REALUnlockString)},
      {.name = "REALBuildString", .address = Address(REALBuildString)},
      {.name = "REALBuildStringWithEncoding", .address = Address(REALBuildStringWithEncoding)},
      {.name = "REALSetStringEncoding", .address = Address(REALSetStringEncoding)},
      {.name = "REALConvertString", .address = Address(REALConvertString)},
      {.name = "RuntimeArrayCreateSingleDimBoundedArray",
       .address = Address(RuntimeArrayCreateSingleDimBoundedArray)},
  };
  static_assert(sizeof rows / sizeof rows[0] == std::size(kHostEntryNames));
  for (const EntryRow &row : rows) {
    if (name == row.name) return row.address;
  }
  return nullptr;
}

}  // namespace zrk::host::internal
