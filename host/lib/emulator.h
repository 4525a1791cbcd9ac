// The host emulator: one process-wide stand-in for the Xojo host.
//
// A test (or the command line) sets a scenario with Reset(), hands
// HostResolver() to a plug-in's REALPluginMain (RunPluginMain does both
// halves for a loaded file), then reads what the host received:
//
//   host::Scenario scenario;
//   scenario.hostVersion = 2019.02;
//   scenario.missing = {"REALinRuntime"};
//   host::Reset(scenario);
//   REALPluginMain(host::HostResolver());
//   for (const host::Registration &r : host::Registrations()) ...
//   EXPECT_TRUE(host::HandlesBalanced());
//
// Every function here may be called from any thread; one lock guards the
// whole state.  Handles stay valid (as records) until the next Reset, so
// a plug-in that releases a handle twice is caught instead of crashing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/lib/entries/host_entry_list.h"
#include "host/lib/entries/neutral_entry_list.h"
#include "host/lib/instances/host_variant.h"
#include "host/lib/records/application_kind.h"
#include "host/lib/records/control_record.h"
#include "host/lib/records/record_decoder.h"
#include "host/lib/result.h"

namespace zrk::host {

using Resolver = void *(*)(const char *name);
using PluginMain = void (*)(Resolver resolver);
using EncodingCode = std::uint32_t;

// The text encodings the emulator can convert between.
namespace encoding {
inline constexpr EncodingCode kMacRoman = 0x00000000;
inline constexpr EncodingCode kUTF16 = 0x00000100;
inline constexpr EncodingCode kISOLatin1 = 0x00000201;
inline constexpr EncodingCode kWindowsLatin1 = 0x00000500;
inline constexpr EncodingCode kASCII = 0x00000600;
inline constexpr EncodingCode kUnknown = 0x0000FFFF;
inline constexpr EncodingCode kUTF8 = 0x08000100;
inline constexpr EncodingCode kUTF32 = 0x0C000100;
}  // namespace encoding

// Every entry name the resolver answers, in the host's own order.
#define ZRK_HOST_ENTRY_NAME(name, ...) #name,
inline constexpr const char *kHostEntryNames[] = {ZRK_HOST_ENTRY_LIST(ZRK_HOST_ENTRY_NAME)};
// The names it answers with a neutral value (neutral_entry_list.h).
inline constexpr const char *kNeutralEntryNames[] = {ZRK_NEUTRAL_ENTRY_LIST(ZRK_HOST_ENTRY_NAME)};
#undef ZRK_HOST_ENTRY_NAME
// A name of either list.
bool IsHostEntryName(std::string_view name);
bool IsNeutralEntryName(std::string_view name);

// An environment variable set (or, without a value, removed) by Reset.
struct EnvironmentSetting {
  std::string name;
  std::optional<std::string> value;
};

// The exception classes PluginNewInstance makes unless refused.
std::vector<std::string> DefaultInstantiableClasses();

// What kind of host the plug-in meets.
struct Scenario {
  std::optional<double> hostVersion = 2021.03;  // none: no "REALGetRBVersion"
  std::vector<std::string> missing;             // names the resolver answers with null
  unsigned char inRuntimeAnswer = 0;            // the byte REALinRuntime gives
  unsigned char setPropertyAnswer = 1;          // the byte the two setters give
  std::vector<EnvironmentSetting> environment;  // applied by Reset, undone by the next
  std::vector<std::string> instantiableClasses = DefaultInstantiableClasses();
  std::vector<std::string> refusedClasses;  // PluginNewInstance gives null for these
  // A build longer than this gives null without reading a byte, as a host
  // out of memory would.
  std::int64_t maxStringBytes = std::int64_t{1} << 26;
  // Every entry that makes something for the plug-in (an instance, an
  // array, a Variant, a string or its data) answers nil or false, as a
  // host out of memory does.
  bool outOfMemory = false;
  // The kind of application: records whose target flags do not fit it
  // are withheld (records/application_kind.h).
  Application application = Application::Desktop;
};

// Forgets everything recorded, frees every handle, clears the debug
// channel (and listens to it), restores the environment the previous
// scenario changed and applies this one's.
void Reset(const Scenario &scenario = Scenario{});
// The scenario in force; valid until the next Reset.
const Scenario &CurrentScenario();

// The function to hand to REALPluginMain.
Resolver HostResolver();

// Listens to the debug channel and calls `main` with HostResolver().
void RunPluginMain(PluginMain main);

// Opens a plug-in file for good (never unloaded: the host keeps pointers
// into it) and gives its REALPluginMain.
Result<PluginMain> LoadPluginFile(const std::string &path);

// ---- what the host received, in order ----

struct ResolverQuery {
  std::string name;
  bool answered = false;
};
std::vector<ResolverQuery> ResolverQueries();

// The SDK versions announced through "RegisterPluginVersion".
std::vector<std::int32_t> AnnouncedSdkVersions();

// One record handed to PluginRegisterClass / ClassExtension / Module:
// the pointer the host keeps and what it read there at that moment.
struct Registration {
  RecordKind kind = RecordKind::Class;
  const void *record = nullptr;
  DecodedClass decodedClass;    // for classes and class extensions
  DecodedModule decodedModule;  // for modules
  // For a control: what the host read of its own record; decodedClass
  // then holds its members, read from the class record made of it.
  std::optional<DecodedControl> decodedControl;
};
std::vector<Registration> Registrations();
// The same records by kind and address only, without copying what the
// host decoded of them.
struct ReceivedRecord {
  RecordKind kind = RecordKind::Class;
  const void *record = nullptr;
};
std::vector<ReceivedRecord> ReceivedRecords();

// What a program can call of the records received (records/
// received_members.h), built once when the start-up ends and shared: the
// same object until more records arrive, Reset or ForgetReceivedRecords.
struct ReceivedMembers;
std::shared_ptr<const ReceivedMembers> CurrentReceivedMembers();

// A fuzzer's host, which judges one input's records and then lets their
// owner free them: forgets every record received so far, kept ones too,
// and the classes and instances made from them, so that nothing stays
// from one input to the next.
void ForgetReceivedRecords();

// Every call of a host entry other than the resolver, one line each, as
//   PluginNewInstance("RuntimeException") -> #2
//   REALSetPropValueString(#2, "Message", #1) -> 1
//   REALUnlockObject(#2)
// Handles print as #id (ids count from 1 after Reset), null as nil.
std::vector<std::string> CallLog();

// What the host shows a person while the plug-in runs, in order: `>`
// for what a program would show (MsgBox text, an event handler called),
// `?` for a question it could not answer (an entry it does not have, a
// framework function or method it cannot find).
struct HostNote {
  char mark = '>';
  std::string text;
};
std::vector<HostNote> HostNotes();

// Misuse by the plug-in: a release of a released or unknown handle, a
// handle of the wrong kind, null bytes with a length, and so on.
std::vector<std::string> Faults();

// ---- handles ----

enum class HandleKind { String, Object, Array };

// The element kind of an array of objects.
inline constexpr std::int32_t kObjectArrayKind = 4;

struct StringValue {
  std::string bytes;
  std::optional<EncodingCode> encoding;  // none: built without one
  bool operator==(const StringValue &) const = default;
};

// An object a host property holds (nil or a handle), with one reference
// of the holder's.
struct HeldObject {
  void *handle = nullptr;
  bool operator==(const HeldObject &) const = default;
};

// A property as set on an object: a nil string, a string, an integer, a
// double, a Boolean, an object.
using PropertyValue =
    std::variant<std::monostate, StringValue, std::int64_t, double, bool, HeldObject>;

struct HandleInfo {
  unsigned id = 0;
  HandleKind kind = HandleKind::String;
  int references = 0;                               // 1 when made; 0 once the plug-in gave it back
  StringValue string;                               // String
  std::string className;                            // Object
  std::map<std::string, PropertyValue> properties;  // Object
  VariantValue variant;                             // Object of class "Variant"
  std::int32_t elementKind = 0;                     // Array
  std::int64_t upperBound = 0;                      // Array
  std::vector<void *> elements;                     // Array of objects, when it holds any
};

// A copy of the handle's state; none for null or a value never handed out.
std::optional<HandleInfo> FindHandle(const void *handle);
std::optional<HandleInfo> FindHandleById(unsigned id);
std::vector<HandleInfo> AllHandles();
std::size_t LiveHandleCount();
// True when every handle was given back exactly and nothing was misused.
bool HandlesBalanced();

// Handles a test makes to hand into plug-in code, and gives back.
void *NewString(std::string_view bytes, std::optional<EncodingCode> encoding);
void *NewObject(const std::string &className);
// A Variant of that value, as a script boxes a value for a Variant parameter.
void *NewVariant(VariantValue value);
// Puts the objects into an array the host made, for the plug-in to read
// (they are not new references).
void SetObjectArrayElements(void *array, std::vector<void *> elements);
void ReleaseHandle(void *handle);

// ---- the pending exception ----

struct RaisedException {
  unsigned handleId = 0;
  std::string className;
  std::map<std::string, PropertyValue> properties;  // as when raised
  // "Message" as a string; none when unset or nil.
  std::optional<StringValue> Message() const;
  bool MessageIsNil() const;  // set, but to a nil string
  // "ErrorNumber"; none when unset.
  std::optional<std::int64_t> ErrorNumber() const;
};

// The exception RuntimeRaiseException left pending, taken as the outcome
// of the call that raised it (and cleared).  A second raise before the
// first is taken replaces it and is recorded as a fault.
std::optional<RaisedException> TakePendingException();

// ---- text ----

// The host's conversion: none when either encoding is one it cannot
// convert.  A string without an encoding is taken as its bytes.
std::optional<std::string> ConvertText(std::string_view bytes, std::optional<EncodingCode> from,
                                       EncodingCode to);

}  // namespace zrk::host
