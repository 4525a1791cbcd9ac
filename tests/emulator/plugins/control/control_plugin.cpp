// A control plug-in written as a plug-in's author writes one, with its own
// declarations of the host's 64-bit records: a desktop control that counts
// the clicks and keys it gets and keeps where the last one was, and a
// mobile control that only registers.
//
//   Dim d As New DialZRK      ' 120 x 40, its open callback says so
//   d.Hue = &c3366CC
//   d.Reset                   ' back to no clicks
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "platform/export.h"

extern "C" void OutputDebugStringA(const char *text);

namespace {

using Function = void (*)();
using Handle = void *;
using Resolver = void *(*)(const char *name);

struct Method {
  Function function;
  Function setterFunction;
  const char *declaration;
  std::uint32_t flags;
  std::uint32_t reserved;
  std::uint64_t attributeCount;
  void *attributes;
};

struct Property {
  const char *group;
  const char *name;
  const char *type;
  std::uint32_t flags;
  std::uint32_t reserved;
  Function getter;
  Function setter;
  std::int32_t param;
  std::uint32_t reserved2;
  void *editor;
  std::uint64_t enumCount;
  void *enums;
  std::uint64_t attributeCount;
  void *attributes;
};

struct Event {
  const char *declaration;
  std::uint64_t hostOwned;  // the host writes the event's identifier here
  std::uint64_t attributeCount;
  void *attributes;
};

// The desktop behaviour: one slot per callback, null where unset.
struct Behaviour {
  void (*constructorFunction)(Handle);
  void (*destructorFunction)(Handle);
  void (*redrawFunction)(Handle, Handle graphics);
  std::int8_t (*clickFunction)(Handle, int x, int y, int modifiers);
  void (*mouseDragFunction)(Handle, int x, int y);
  void (*mouseUpFunction)(Handle, int x, int y);
  void (*gainedFocusFunction)(Handle);
  void (*lostFocusFunction)(Handle);
  std::int8_t (*keyDownFunction)(Handle, int charCode, int keyCode, int modifiers);
  void (*openFunction)(Handle);
  void (*closeFunction)(Handle);
  void *unused[16];  // background idle ... keyUp, none of which it sets
  void *redrawWithRects;
  void *unfilteredKeyDown;
  void *scaleFactorChanged;
  void *reserved[2];
};

struct MobileBehaviour {
  void (*constructorFunction)(Handle);
  void (*destructorFunction)(Handle);
  void *controlHandleGetter;
  void (*redrawFunction)(Handle, Handle graphics);
  void *pointer[3];
  void *reserved[10];
};

// The control record; the mobile one differs only in its behaviour's type.
template <typename B>
struct Control {
  std::uint32_t version;
  const char *name;
  std::uint64_t dataSize;
  std::uint32_t flags;
  std::uint32_t toolbarPicture, toolbarDownPicture;
  std::uint32_t defaultWidth, defaultHeight;
  Property *properties;
  std::uint64_t propertyCount;
  Method *methods;
  std::uint64_t methodCount;
  Event *events;
  std::uint64_t eventCount;
  B *behaviour;
  std::int64_t forSystemUse;  // the host writes the data block's offset here
  void *eventInstances;
  std::uint64_t eventInstanceCount;
  const char *interfaces;
  void *attributes;
  std::uint64_t attributeCount;
  void *constants;
  std::uint64_t constantCount;
  void *sharedProperties;
  std::uint64_t sharedPropertyCount;
  void *sharedMethods;
  std::uint64_t sharedMethodCount;
  void *delegates;
  std::uint64_t delegateCount;
  void *enums;
  std::uint64_t enumCount;
};

static_assert(sizeof(Behaviour) == 32 * 8 && sizeof(MobileBehaviour) == 17 * 8);
static_assert(sizeof(Control<Behaviour>) == 232 &&
              offsetof(Control<Behaviour>, forSystemUse) == 104);

Resolver resolver = nullptr;

__attribute__((format(printf, 1, 2))) void Say(const char *format, ...) {
  char text[512] = "control: ";
  va_list arguments;
  va_start(arguments, format);
  (void)std::vsnprintf(text + 9, sizeof text - 9, format, arguments);
  va_end(arguments);
  OutputDebugStringA(text);
}

struct DialData {
  std::int64_t clicks;
  std::int64_t keys;
  std::int64_t lastX;
  std::int64_t lastY;
  std::uint32_t hue;
};

Control<Behaviour> dial;  // forward: the callbacks find their data through it

DialData *Data(Handle instance) {
  return reinterpret_cast<DialData *>(static_cast<char *>(instance) + dial.forSystemUse);
}

void DialConstructor(Handle instance) {
  Data(instance)->hue = 0x3366CC;
  Say("DialZRK constructor: data at +%lld", static_cast<long long>(dial.forSystemUse));
}
void DialDestructor(Handle) { Say("DialZRK destructor"); }
void DialOpen(Handle) { Say("DialZRK open"); }
void DialClose(Handle) { Say("DialZRK close"); }
void DialRedraw(Handle instance, Handle graphics) {
  Say("DialZRK redraw: graphics %s, %lld clicks", graphics != nullptr ? "given" : "none",
      static_cast<long long>(Data(instance)->clicks));
}

std::int8_t DialClick(Handle instance, int x, int y, int modifiers) {
  DialData *data = Data(instance);
  ++data->clicks;
  data->lastX = x;
  data->lastY = y;
  Say("DialZRK click at %d,%d (modifiers %d): %lld clicks", x, y, modifiers,
      static_cast<long long>(data->clicks));
  return 1;  // it takes the mouse: drag and up follow
}
void DialMouseDrag(Handle instance, int x, int y) {
  Data(instance)->lastX = x;
  Data(instance)->lastY = y;
  Say("DialZRK drag to %d,%d", x, y);
}
void DialMouseUp(Handle, int x, int y) { Say("DialZRK up at %d,%d", x, y); }
std::int8_t DialKeyDown(Handle instance, int charCode, int keyCode, int modifiers) {
  ++Data(instance)->keys;
  Say("DialZRK key %d (code %d, modifiers %d)", charCode, keyCode, modifiers);
  return charCode == 'q' ? 0 : 1;  // it leaves q to the window
}
void DialGainedFocus(Handle) { Say("DialZRK gained focus"); }
void DialLostFocus(Handle) { Say("DialZRK lost focus"); }

void DialReset(Handle instance) {
  Data(instance)->clicks = 0;
  Data(instance)->keys = 0;
}

Behaviour dialBehaviour = {
    .constructorFunction = DialConstructor,
    .destructorFunction = DialDestructor,
    .redrawFunction = DialRedraw,
    .clickFunction = DialClick,
    .mouseDragFunction = DialMouseDrag,
    .mouseUpFunction = DialMouseUp,
    .gainedFocusFunction = DialGainedFocus,
    .lostFocusFunction = DialLostFocus,
    .keyDownFunction = DialKeyDown,
    .openFunction = DialOpen,
    .closeFunction = DialClose,
    .unused = {},
    .redrawWithRects = nullptr,
    .unfilteredKeyDown = nullptr,
    .scaleFactorChanged = nullptr,
    .reserved = {},
};

Function Standard() { return reinterpret_cast<Function>(~std::uintptr_t{0}); }

Property PropertyRow(const char *name, const char *type, std::int32_t offset) {
  return {.group = nullptr,
          .name = name,
          .type = type,
          .flags = 0,
          .reserved = 0,
          .getter = Standard(),
          .setter = Standard(),
          .param = offset,
          .reserved2 = 0,
          .editor = nullptr,
          .enumCount = 0,
          .enums = nullptr,
          .attributeCount = 0,
          .attributes = nullptr};
}

Property dialProperties[] = {
    PropertyRow("Clicks", "Integer", offsetof(DialData, clicks)),
    PropertyRow("Keys", "Integer", offsetof(DialData, keys)),
    PropertyRow("LastX", "Integer", offsetof(DialData, lastX)),
    PropertyRow("LastY", "Integer", offsetof(DialData, lastY)),
    PropertyRow("Hue", "Color", offsetof(DialData, hue)),
};

Method dialMethods[] = {
    {.function = reinterpret_cast<Function>(DialReset),
     .setterFunction = nullptr,
     .declaration = "Reset",
     .flags = 0,
     .reserved = 0,
     .attributeCount = 0,
     .attributes = nullptr},
};

Event dialEvents[] = {
    {.declaration = "Turned(clicks As Integer)",
     .hostOwned = 0,
     .attributeCount = 0,
     .attributes = nullptr},
};

void PadConstructor(Handle) { Say("PadZRK constructor"); }

MobileBehaviour padBehaviour = {.constructorFunction = PadConstructor,
                                .destructorFunction = nullptr,
                                .controlHandleGetter = nullptr,
                                .redrawFunction = nullptr,
                                .pointer = {},
                                .reserved = {}};

Control<MobileBehaviour> pad;

template <typename Record>
__attribute__((no_sanitize("function"))) void RegisterRecord(const char *entry, Record *record) {
  if (const auto add = reinterpret_cast<void (*)(Record *)>(resolver(entry))) add(record);
}

}  // namespace

extern "C" ZRK_EXPORT void REALPluginMain(Resolver host) {
  resolver = host;
  if (const auto announce =
          reinterpret_cast<void (*)(std::int32_t)>(host("RegisterPluginVersion"))) {
    announce(13);
  }
  dial = {};
  dial.version = 13;
  dial.name = "DialZRK";
  dial.dataSize = sizeof(DialData);
  dial.flags = 0x1;  // it takes the focus
  dial.defaultWidth = 120;
  dial.defaultHeight = 40;
  dial.properties = dialProperties;
  dial.propertyCount = std::size(dialProperties);
  dial.methods = dialMethods;
  dial.methodCount = std::size(dialMethods);
  dial.events = dialEvents;
  dial.eventCount = std::size(dialEvents);
  dial.behaviour = &dialBehaviour;
  RegisterRecord("PluginRegisterControl", &dial);

  pad = {};
  pad.version = 13;
  pad.name = "PadZRK";
  pad.defaultWidth = 64;
  pad.defaultHeight = 64;
  pad.behaviour = &padBehaviour;
  RegisterRecord("PluginRegisterMobileControl", &pad);
}
