/*
 * Runs a plug-in's main function against an emulated host and records what happens, for a caller
 * to inspect afterwards. Reset applies a scenario and clears the results of the last run,
 * LoadPluginFile turns a path into a main function, and RunPluginMain calls it with a resolver
 * that hands out entry addresses by name. Handles sit in a list in order of creation and in a map
 * by the address given out. All of this is one process-wide State behind a non-recursive mutex:
 * the helpers that take a State rely on their caller for the lock, while the public functions take
 * it themselves and must not be called with it held.
 */
#include "host/lib/emulator.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "host/lib/emulator_state.h"
#include "host/lib/platform/debug_channel.h"
#include "host/lib/platform/environment.h"
#include "host/lib/platform/fault_report.h"
#include "host/lib/platform/plugin_file.h"
#include "host/lib/records/received_members.h"

namespace zrk::host {

namespace internal {

// Never destroyed: a host keeps every record it was handed, and the
// plug-in's own blocks behind them, for the life of the process.
State &TheState() {
  static State *const state = new State;
  PrepareThreadForFaults();  // every entry passes here, from any thread
  return *state;
}

// Stores the record and returns the address that stands for it, with one reference that belongs to
// the caller. The id is the 1-based place in the list, which FindHandleById relies on, so records
// must not be removed one by one. An object's address is its instance memory and not the record,
// hence the map from address to record. The list holds pointers, so records stay where they are
// when it grows.
void *AddHandle(State &state, HandleInfo info, const InstanceClass *type) {
  info.id = static_cast<unsigned>(state.handles.size() + 1);
  info.references = 1;
  state.handles.push_back(std::make_unique<HandleInfo>(std::move(info)));
  HandleInfo *stored = state.handles.back().get();
  void *address = stored;
  if (stored->kind == HandleKind::Object) {
    if (type == nullptr) type = ObjectClass(state, stored->className);
    address = NewInstanceMemory(state, type, stored->id);
  }
  state.byAddress.emplace(address, stored);
  return address;
}

// Compares the address without reading through it, so a value that is no handle is fine to ask
// about and gives null. Released handles are still found, since their records stay until Reset.
HandleInfo *Lookup(State &state, const void *handle) {
  const auto found = state.byAddress.find(handle);
  return found != state.byAddress.end() ? found->second : nullptr;
}

// Gives "nil" for null, "#3" for the handle with id 3 and "?" for an address that is no known
// handle.
std::string Describe(State &state, const void *handle) {
  if (handle == nullptr) return "nil";
  const HandleInfo *info = Lookup(state, handle);
  return info != nullptr ? "#" + std::to_string(info->id) : "?";
}

// Builds the members on first use and again once the number of registrations differs from the
// number they were built from. Code that empties the registrations must also reset the cache, or a
// later run with the same count would get the old members. A caller that keeps the shared pointer
// keeps its own snapshot through a rebuild.
const std::shared_ptr<const ReceivedMembers> &Members(State &state) {
  if (state.members == nullptr || state.membersFrom != state.registrations.size()) {
    state.members = std::make_shared<const ReceivedMembers>(
        ReadReceivedMembers(state.registrations, state.globalMethods, state.scenario.application));
    state.membersFrom = state.registrations.size();
  }
  return state.members;
}

namespace {
const char *KindName(HandleKind kind) {
  switch (kind) {
    case HandleKind::String:
      return "string";
    case HandleKind::Object:
      return "object";
    case HandleKind::Array:
      return "array";
  }
  return "handle";
}
}  // namespace

// Lowers the count by one, or records a fault and leaves the count alone. The kind test tells
// strings from everything else, so an array may be released as an object, but a string may not.
// Null is ignored. The record survives a count of zero, which is how a second release can still be
// reported by its id.
void Release(State &state, const void *handle, HandleKind kind, const char *entry) {
  if (handle == nullptr) return;
  HandleInfo *info = Lookup(state, handle);
  const std::string what = std::string(entry) + " of ";
  if (info == nullptr) {
    state.faults.push_back(what + "a value that is no handle");
  } else if ((kind == HandleKind::String) != (info->kind == HandleKind::String)) {
    state.faults.push_back(what + "#" + std::to_string(info->id) + ", a " + KindName(info->kind));
  } else if (info->references <= 0) {
    state.faults.push_back(what + "#" + std::to_string(info->id) + ", already released" +
                           ReturnedByNote(state, info->id));
  } else {
    --info->references;
  }
}

}  // namespace internal

using internal::State;
using internal::TheState;

bool IsNeutralEntryName(std::string_view name) {
  return std::find(std::begin(kNeutralEntryNames), std::end(kNeutralEntryNames), name) !=
         std::end(kNeutralEntryNames);
}

bool IsHostEntryName(std::string_view name) {
  return std::find(std::begin(kHostEntryNames), std::end(kHostEntryNames), name) !=
             std::end(kHostEntryNames) ||
         IsNeutralEntryName(name);
}

std::vector<std::string> DefaultInstantiableClasses() {
  return {"RuntimeException", "PlatformNotSupportedException", "OutOfMemoryException",
          "OutOfBoundsException", "IllegalCastException"};
}

// Puts the emulator into the starting state for a scenario. The environment left by the last
// scenario is undone before the new one is applied, so that the values saved now are the process's
// own. The kept records are not cleared here; ForgetReceivedRecords does that.
void Reset(const Scenario &scenario) {
  State &state = TheState();
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    // Undone last to first, because a scenario may set one name twice. With A at 0 and settings
    // A=1 and A=2, the saved values are 0 and 1; restoring 1 and then 0 ends at the right one.
    for (auto it = state.environmentToRestore.rbegin(); it != state.environmentToRestore.rend();
         ++it) {
      SetEnvironment(it->name, it->value);
    }
    state.environmentToRestore.clear();
    for (const EnvironmentSetting &setting : scenario.environment) {
      state.environmentToRestore.push_back({setting.name, GetEnvironment(setting.name)});
      SetEnvironment(setting.name, setting.value);
    }
    state.scenario = scenario;
    state.queries.clear();
    state.announced.clear();
    state.registrations.clear();
    state.interfaces.clear();
    state.globalMethods.clear();
    state.members.reset();
    state.calls.clear();
    state.faults.clear();
    ResetInstances(state);
    state.notes.clear();
    state.notEmulated.clear();
    state.events = {};
    state.database = {};
    state.controls.window = {};
    state.started = std::chrono::steady_clock::now();
    state.byAddress.clear();
    state.handles.clear();
    state.pending.clear();
    state.structureVariants.clear();
    ForgetEntriesNotGiven();
  }
  ListenToDebugChannel();
  ClearDebugMessages();
}

// Refers to the stored scenario itself, so the next Reset changes what the caller sees. Copy it to
// keep it.
const Scenario &CurrentScenario() { return TheState().scenario; }

namespace {

// Answers one query by name; a null name counts as an empty one. An entry the scenario withholds
// and an entry that does not exist both give null and are logged as queries, but just the second
// adds a note.
void *Resolve(const char *name) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const std::string asked = name != nullptr ? name : "";
  const auto &missing = state.scenario.missing;
  void *address = nullptr;
  const bool withheld = std::find(missing.begin(), missing.end(), asked) != missing.end() ||
                        (asked == "REALGetRBVersion" && !state.scenario.hostVersion.has_value());
  if (!withheld) {
    address = internal::EntryAddress(asked);
    if (address == nullptr) {
      state.notes.push_back(
          {.mark = '?', .text = "asked for \"" + asked + "\", an entry this host does not have"});
    }
  }
  state.queries.push_back({asked, address != nullptr});
  if (address == nullptr) NoteEntryNotGiven(asked);
  return address;
}

}  // namespace

Resolver HostResolver() { return Resolve; }

// The main function runs without the lock, because it calls Resolve, which takes the same mutex
// and would deadlock. An exception is noted and passed on, and in that case registration is not
// ended.
void RunPluginMain(PluginMain main) {
  ListenToDebugChannel();
  try {
    if (main != nullptr) main(HostResolver());
  } catch (...) {
    NoteEscapedException();
    throw;
  }
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  internal::EndRegistration(state);
  // Called for its effect: it builds the members now, from the finished registrations, and leaves
  // them cached.
  internal::Members(state);
}

namespace {

// The libraries this process has opened, by the name they were opened
// by.  A package's private copy is gone from the disk once mapped, yet a
// second load of it (the validator's case after the start-up it read the
// members from) must find it: it gets the library already mapped, as the
// system loader gives it again for a name it has open.
struct OpenedLibraries {
  std::mutex lock;
  std::map<std::string, PluginMain, std::less<>> mains;
};
OpenedLibraries &Opened() {
  static OpenedLibraries opened;
  return opened;
}

}  // namespace

// Gives the main function of the library at this path and opens it at most once for each spelling
// of the path. The lock is held throughout, so two threads asking for the same path can't both
// open it. Failures are not remembered, and a later call tries again.
Result<PluginMain> LoadPluginFile(const std::string &path) {
  OpenedLibraries &opened = Opened();
  const std::lock_guard<std::mutex> hold(opened.lock);
  if (const auto found = opened.mains.find(path); found != opened.mains.end()) {
    return found->second;
  }
  // The system loaders search elsewhere (or give the program itself) for
  // a name that is no file here; a host opens exactly the file named.
  std::error_code failure;
  // The error_code forms report trouble through their result instead of throwing. A directory
  // fails here but exists, which gives "not a file".
  if (!std::filesystem::is_regular_file(path, failure)) {
    const bool exists = std::filesystem::exists(path, failure);
    return Failure("cannot load " + path + (exists ? ": not a file" : ": no such file"));
  }
  // Makes a bare name such as "plugin.so" a full path, so that the loader has no reason to search
  // its own directories for it.
  const std::string file = std::filesystem::absolute(path, failure).string();
  const Result<void *> main = OpenPluginMain(file);
  if (!main) return Failure("cannot load " + path + ": " + main.Error());
  const auto pluginMain = reinterpret_cast<PluginMain>(*main);
  opened.mains.emplace(path, pluginMain);
  return pluginMain;
}

std::vector<ResolverQuery> ResolverQueries() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.queries;
}

std::vector<std::int32_t> AnnouncedSdkVersions() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.announced;
}

std::vector<Registration> Registrations() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.registrations;
}

std::vector<ReceivedRecord> ReceivedRecords() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  std::vector<ReceivedRecord> records;
  records.reserve(state.registrations.size());
  for (const Registration &r : state.registrations) records.push_back({r.kind, r.record});
  return records;
}

std::shared_ptr<const ReceivedMembers> CurrentReceivedMembers() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return internal::Members(state);
}

// Drops the records together with whatever was built from them, since a remaining pointer into
// them would dangle. Handles, notes, calls and faults are kept.
void ForgetReceivedRecords() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.registrations.clear();
  state.interfaces.clear();
  state.globalMethods.clear();
  state.members.reset();
  state.keptRecords.clear();
  // clear leaves the capacity allocated; this asks for that memory back as well.
  state.keptRecords.shrink_to_fit();
  state.database = {};    // it points into the records too
  ResetInstances(state);  // its classes point into the records
}

std::vector<std::string> CallLog() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.calls;
}

std::vector<HostNote> HostNotes() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.notes;
}

std::vector<std::string> Faults() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.faults;
}

// Returns a copy, which can be read without the lock and does not follow later changes. A released
// handle is found too, with a count of zero.
std::optional<HandleInfo> FindHandle(const void *handle) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const HandleInfo *info = internal::Lookup(state, handle);
  if (info == nullptr) return std::nullopt;
  return *info;
}

std::optional<HandleInfo> FindHandleById(unsigned id) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  // Ids start at 1; without the test for 0, the index id - 1 would wrap around to the largest
  // unsigned value.
  if (id == 0 || id > state.handles.size()) return std::nullopt;
  return *state.handles[id - 1];
}

std::vector<HandleInfo> AllHandles() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  std::vector<HandleInfo> all;
  all.reserve(state.handles.size());
  for (const auto &handle : state.handles) all.push_back(*handle);
  return all;
}

std::size_t LiveHandleCount() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  return static_cast<std::size_t>(
      std::count_if(state.handles.begin(), state.handles.end(),
                    [](const auto &handle) { return handle->references > 0; }));
}

// Both halves are needed: a handle released twice leaves no live handle but does leave a fault.
// The two calls lock separately, so the answer is meaningful once no other thread is using the
// emulator.
bool HandlesBalanced() { return LiveHandleCount() == 0 && Faults().empty(); }

// Copies the bytes, so the view may end after the call. The caller owns the one reference.
void *NewString(std::string_view bytes, std::optional<EncodingCode> encoding) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  HandleInfo info;
  info.kind = HandleKind::String;
  info.string = {std::string(bytes), encoding};
  return internal::AddHandle(state, std::move(info));
}

void *NewObject(const std::string &className) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  HandleInfo info;
  info.kind = HandleKind::Object;
  info.className = className;
  return internal::AddHandle(state, std::move(info));
}

// Replaces the whole list and leaves the elements' reference counts as they are. An unknown
// address is ignored without a fault.
void SetObjectArrayElements(void *array, std::vector<void *> elements) {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  if (HandleInfo *info = internal::Lookup(state, array)) info->elements = std::move(elements);
}

// Objects go to UnlockObject, after the inner block has let go of the lock. Strings and arrays are
// released here under their own kind, so the kind test in Release can't fail for them. An unknown
// address goes the same way and is recorded as a fault.
void ReleaseHandle(void *handle) {
  State &state = TheState();
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    const HandleInfo *info = internal::Lookup(state, handle);
    if (info == nullptr || info->kind != HandleKind::Object) {
      const HandleKind kind = info != nullptr ? info->kind : HandleKind::Object;
      internal::Release(state, handle, kind, "ReleaseHandle");
      return;
    }
  }
  UnlockObject(handle, "ReleaseHandle");
}

// Gives nothing when the property is absent, nil or not a string; MessageIsNil singles out the nil
// case.
std::optional<StringValue> RaisedException::Message() const {
  const auto found = properties.find("Message");
  if (found == properties.end()) return std::nullopt;
  if (const auto *text = std::get_if<StringValue>(&found->second)) return *text;
  return std::nullopt;
}

bool RaisedException::MessageIsNil() const {
  const auto found = properties.find("Message");
  return found != properties.end() && std::holds_alternative<std::monostate>(found->second);
}

std::optional<std::int64_t> RaisedException::ErrorNumber() const {
  const auto found = properties.find("ErrorNumber");
  if (found == properties.end()) return std::nullopt;
  if (const auto *number = std::get_if<std::int64_t>(&found->second)) return *number;
  return std::nullopt;
}

// Exceptions are kept by thread, so a caller gets what was raised on its own thread. Taking one
// removes it, and a second call gives nothing.
std::optional<RaisedException> TakePendingException() {
  State &state = TheState();
  const std::lock_guard<std::mutex> hold(state.lock);
  const auto found = state.pending.find(std::this_thread::get_id());
  if (found == state.pending.end()) return std::nullopt;
  // Moved out before the erase, which destroys the stored exception.
  std::optional<RaisedException> taken = std::move(found->second);
  state.pending.erase(found);
  return taken;
}

}  // namespace zrk::host
