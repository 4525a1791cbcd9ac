// Kinds of host the plug-in may meet, and what it is to do on each: which
// records the host receives, in which form and order, which lines start-up
// writes, and what a constructor of a control class raises there.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/lib/emulator.h"

namespace zrk::host {
// The text and its encoding tag, for failure messages.
void PrintTo(const StringValue &value, std::ostream *out);
}  // namespace zrk::host

namespace zrk::faults {

struct HostKind {
  std::optional<double> version;     // none: no "REALGetRBVersion"
  std::vector<std::string> missing;  // entries the resolver answers with null
  std::vector<std::string> refused;  // classes PluginNewInstance cannot make
  bool debug = false;                // "ZRKDEBUG" set to 1
  bool Lacks(const std::string &entry) const;
};

host::Scenario ScenarioOf(const HostKind &kind);

// The version the plug-in learns (0 without "REALGetRBVersion") and the
// SDK version it then announces.
double LearntVersion(const HostKind &kind);
std::int32_t ExpectedSdkVersion(const HostKind &kind);

struct ExpectedRecord {
  host::RecordKind kind = host::RecordKind::Class;
  std::string name;
  std::string moduleMethod;  // the extends declaration of a module's one method
};
std::vector<ExpectedRecord> ExpectedRegistrations(const HostKind &kind);

// With the switch on, the loading line; nothing else on any host.
std::vector<std::string> ExpectedStartupLines(const HostKind &kind);

// What a constructor of NSControlZRK, NSPathControlZRK or
// NSSegmentedControlZRK leaves pending; none when nothing can be raised.
struct ExpectedRaise {
  std::string className;
  std::optional<host::StringValue> message;  // none: "Message" is not set
  bool messageNil = false;                   // set, to a nil string
  std::optional<std::int64_t> errorNumber;   // none: not set
};
std::optional<ExpectedRaise> ExpectedConstructorRaise(const HostKind &kind);
bool ConstructorsRaise(const std::string &className);

// Resets the library as at load and the host to `kind`, then starts up,
// the `failAllocation`-th allocation of the library failing (0: none).
void StartUp(const HostKind &kind, std::uint64_t failAllocation = 0);

// One line per registration: kind, name, version, flags and every member
// the host can see, so that two registrations compare as text.
std::string Describe(const host::Registration &registration);
std::vector<std::string> DescribeAll(const std::vector<host::Registration> &registrations);

// A trace with the pointer that ends it ("0x7f..", "(nil)", or the bare
// hex digits of another C runtime) replaced by "<pointer>": instances
// differ from run to run, the line does not.
std::string WithoutPointer(const std::string &line);

// A list for failure messages, one item on a line.
std::string Lines(const std::vector<std::string> &lines);

}  // namespace zrk::faults
