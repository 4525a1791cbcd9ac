// One case of `plugin-host validate`: a name that says what it does, and
// either a script of host actions played against the plug-in (in a child
// process of its own, unless the run is in-process) or a check of the
// files that runs none of the plug-in's code.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/lib/result.h"
#include "host/lib/scripts/scenario_script.h"

namespace zrk::host {

// How hard a run looks: 1..10, as --strictness gives it.
inline constexpr int kLowestStrictness = 1;
inline constexpr int kHighestStrictness = 10;
inline constexpr int kDefaultStrictness = 5;
// The levels at which each family of cases starts.
inline constexpr int kEveryHostVersionLevel = 2;  // one load per host version, not one
inline constexpr int kMembersLevel = 4;           // lifetimes, properties, methods
inline constexpr int kEventsAndEntriesLevel = 5;  // events, each entry withheld
inline constexpr int kDrawnArgumentsLevel = 7;    // extremes drawn from the seed
inline constexpr int kOutOfMemoryLevel = 8;       // the host's allocations fail
inline constexpr int kThreadsLevel = 9;           // thread-safe members from several threads
// How many threads call a member marked thread-safe at once.
inline constexpr int kCallThreads = 4;

struct ValidationSettings {
  int strictness = kDefaultStrictness;
  std::uint64_t seed = 0;
  std::string part;  // the package's part being validated, if a package
  // The kind of application the member cases play (--application).
  Application application = Application::Desktop;
};

struct ValidationCase {
  std::string name;
  std::vector<Action> actions;          // played against the plug-in
  std::function<Result<void>()> check;  // or a check of the files
  // The host's strings fail to build beyond this many bytes, as a host
  // out of memory.
  std::optional<std::int64_t> maxStringBytes;
  // Every other thing the host makes for the plug-in fails too.
  bool outOfMemory = false;
  // The load's records must pass the host's checks, and every entry
  // asked for must be one the host knows.
  bool checkRecords = false;
  bool checkEntries = false;
  // An action the host cannot carry out ends the case without failing it
  // (a class that did not register without an entry); crashes and misuse
  // still fail it.
  bool stopAllowed = false;
  // Handles still held at the end fail the case; not when an entry was
  // withheld, which may be the one the plug-in gives them back with.
  bool countHandles = true;
  // A plain start-up: when one fails, the members are not read in the
  // parent (a start-up that crashes would end the run).
  bool startUp = false;
  // The place of an assignment that writes back what the read just before
  // it showed (its value as made is the type's neutral one, kept when the
  // value read is not one a script can write, such as an object).
  std::optional<std::size_t> writeBack;
  // An entry a member asks for only once it runs: the case plays each
  // earlier case in `askedIn` again with the entry withheld.
  std::string withheld;
  // What the case calls ("CounterZRK.Add(Integer)"), shared by the cases
  // that call one member with different values; else the case's name.
  std::string member;
  std::vector<std::size_t> askedIn;
};

}  // namespace zrk::host
