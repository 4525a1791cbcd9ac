// Inside the emulator: the one state behind its lock, shared by the
// queries (emulator.cpp) and the host entries (entries/).
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "host/lib/controls/control_state.h"
#include "host/lib/database/database_state.h"
#include "host/lib/emulator.h"
#include "host/lib/entries/event_handlers.h"
#include "host/lib/instances/instance_layer_state.h"
#include "host/lib/records/interface_record.h"

namespace zrk::host {
struct ReceivedMembers;  // records/received_members.h
}  // namespace zrk::host

namespace zrk::host::internal {

struct State {
  std::mutex lock;
  Scenario scenario;
  std::vector<EnvironmentSetting> environmentToRestore;
  std::vector<ResolverQuery> queries;
  std::vector<std::int32_t> announced;
  std::vector<Registration> registrations;
  // What a program can call of them, built once when the start-up ends
  // (or at the first ask, for a test that calls REALPluginMain itself) and
  // again only when more records arrive; null after Reset.
  std::shared_ptr<const ReceivedMembers> members;
  std::size_t membersFrom = 0;  // how many registrations it was built from
  // Interfaces (each at a fixed address: its class reference) and global
  // methods, as received.
  std::vector<std::unique_ptr<ReceivedInterface>> interfaces;
  std::vector<ReceivedGlobalMethod> globalMethods;
  // Every record pointer the host was given, kept past Reset and past exit
  // as a real host keeps them: the plug-in never frees a record it handed
  // over, so forgetting one would make it a leak.  Only
  // ForgetReceivedRecords lets go of them.
  std::vector<const void *> keptRecords;
  std::vector<std::string> calls;
  std::vector<std::string> faults;
  std::vector<HostNote> notes;
  std::vector<std::string> notEmulated;           // the neutral entries named so far
  std::chrono::steady_clock::time_point started;  // at Reset: the framework's clock
  // Handles live until Reset, released or not, so that the address of a
  // released handle is never handed out again.
  std::vector<std::unique_ptr<HandleInfo>> handles;
  std::unordered_map<const void *, HandleInfo *> byAddress;
  // The exception each thread raised and has not taken yet: a program's
  // threads each have their own, as the runtime keeps them.
  std::map<std::thread::id, RaisedException> pending;
  // The bytes of each Variant made from a structure, by its handle.
  std::unordered_map<const void *, std::vector<unsigned char>> structureVariants;
  InstanceState instances;
  EventState events;
  DatabaseState database;
  ControlState controls;
};

State &TheState();

// With the state's lock held:
// A new handle with one reference.  An object is an instance, its handle
// the address of its memory: of `type`, or of the class its name gives.
void *AddHandle(State &state, HandleInfo info, const InstanceClass *type = nullptr);
HandleInfo *Lookup(State &state, const void *handle);
// The received members of the registrations so far; never null.
const std::shared_ptr<const ReceivedMembers> &Members(State &state);
// "#3", or "nil"; a value never handed out prints as "?".
std::string Describe(State &state, const void *handle);
// Gives back one reference of `handle`, which must be of `kind`.
void Release(State &state, const void *handle, HandleKind kind, const char *entry);

// The address of the emulator's own implementation of a host entry.
void *EntryAddress(std::string_view name);

}  // namespace zrk::host::internal
