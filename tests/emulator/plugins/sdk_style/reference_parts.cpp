// The reference part of the test plug-in: a class that keeps strings and
// objects as the SDK's class example teaches, and one getter that gets it
// wrong.  As Xojo code sees it:
//
//   Class NoteZRK
//     Text As String          (the host's standard accessor)
//     Next As NoteZRK         (the host's standard accessor)
//     Sub Keep(title As String)       (locks the lent string it keeps)
//     Sub Share(from As NoteZRK)      (keeps the other's, locked too)
//     Function Title() As String      (locks what it returns: right)
//     Function Borrowed() As String   (returns it without the lock: wrong)
//     Function Fresh() As String      (a new string each call, kept nowhere)
//
// The destructor unlocks what the data holds, Text and Next included: the
// host locked those when it stored them and leaves them to the class.
// Registered only when the environment holds SDK_STYLE_REFERENCES, so
// that the other parts' transcripts list no class of this one.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "plugin_records.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
extern "C" void OutputDebugStringA(const char *text);
#endif

namespace sdk_style {

namespace {

struct NoteData {
  Handle text;
  Handle next;
  Handle title;
};

extern Class noteClass;

NoteData *Data(Handle instance) {
  return reinterpret_cast<NoteData *>(static_cast<unsigned char *>(instance) +
                                      noteClass.forSystemUse);
}

void LockString(Handle s) {
  if (const auto lock = Entry<void (*)(Handle)>("REALLockString")) lock(s);
}
void UnlockString(Handle s) {
  if (const auto unlock = Entry<void (*)(Handle)>("REALUnlockString")) unlock(s);
}
void UnlockObject(Handle object) {
  if (const auto unlock = Entry<void (*)(Handle)>("REALUnlockObject")) unlock(object);
}

void NoteDestructor(Handle instance) {
  NoteData *data = Data(instance);
  char line[128];
  (void)std::snprintf(line, sizeof line, "sdk: NoteZRK destructor %p: text %p, next %p", instance,
                      data->text, data->next);
  OutputDebugStringA(line);
  if (data->text != nullptr) UnlockString(data->text);
  if (data->title != nullptr) UnlockString(data->title);
  if (data->next != nullptr) UnlockObject(data->next);
  *data = {};
}

void Keep(Handle instance, Handle title) {
  NoteData *data = Data(instance);
  if (title != nullptr) LockString(title);
  if (data->title != nullptr) UnlockString(data->title);
  data->title = title;
}

void Share(Handle instance, Handle from) {
  Keep(instance, from != nullptr ? Data(from)->title : nullptr);
}

Handle Title(Handle instance) {
  Handle title = Data(instance)->title;
  if (title != nullptr) LockString(title);
  return title;
}

Handle Borrowed(Handle instance) { return Data(instance)->title; }

Handle Fresh(Handle) {
  const auto build = Entry<Handle (*)(const char *, int)>("REALBuildString");
  return build != nullptr ? build("fresh", 5) : nullptr;
}

// clang-format off
Property noteProperties[] = {
    PropertyRow("Text", "String",  StandardAccessor(), StandardAccessor(), offsetof(NoteData, text)),
    PropertyRow("Next", "NoteZRK", StandardAccessor(), StandardAccessor(), offsetof(NoteData, next)),
};
Method noteMethods[] = {
    MethodRow(AsFunction(Keep),     "Keep(title As String)"),
    MethodRow(AsFunction(Share),    "Share(from As NoteZRK)"),
    MethodRow(AsFunction(Title),    "Title() As String"),
    MethodRow(AsFunction(Borrowed), "Borrowed() As String"),
    MethodRow(AsFunction(Fresh),    "Fresh() As String"),
};
// clang-format on

Class MakeNoteClass() {
  Class c{};
  c.version = 13;
  c.name = "NoteZRK";
  c.dataSize = sizeof(NoteData);
  c.destructor = NoteDestructor;
  c.properties = noteProperties;
  c.propertyCount = std::size(noteProperties);
  c.methods = noteMethods;
  c.methodCount = std::size(noteMethods);
  return c;
}

Class noteClass = MakeNoteClass();

// The host sets its environment with the system's own call, which a C
// runtime's copy of it does not see on Windows.
bool Wanted() {
#if defined(_WIN32)
  return GetEnvironmentVariableA("SDK_STYLE_REFERENCES", nullptr, 0) > 0;
#else
  return std::getenv("SDK_STYLE_REFERENCES") != nullptr;
#endif
}

}  // namespace

void RegisterReferenceParts() {
  if (Wanted()) {
    RegisterRecord("PluginRegisterClass", &noteClass);
  }
}

}  // namespace sdk_style
