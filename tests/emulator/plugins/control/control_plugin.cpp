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
#include <cstring>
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
  void *backgroundIdleFunction;
  void *drawOffscreenFunction;
  void *setSpecialBackground;
  void *constantChanging;
  void *droppedNewInstance;
  void (*mouseEnterFunction)(Handle);
  void (*mouseExitFunction)(Handle);
  void (*mouseMoveFunction)(Handle, int x, int y);
  void (*stateChangedFunction)(Handle, std::uint32_t changed);
  void *actionEventFunction;
  void *controlHandleGetter;
  std::int8_t (*mouseWheelFunction)(Handle, int x, int y, int delta);
  void *enableMenuItemsFunction;
  void *menuItemActionFunction;
  void *controlAcceptFocus;
  std::int8_t (*keyUpFunction)(Handle, int charCode, int keyCode, int modifiers);
  void *redrawWithRectsFunction;
  void *unfilteredKeyDownFunction;
  void *scaleFactorChangedFunction;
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

// A class record, for a subclass of the control.
struct Class {
  std::uint32_t version;
  const char *name;
  const char *superName;
  std::uint64_t dataSize;
  std::int64_t forSystemUse;
  void (*constructor)(Handle);
  void (*destructor)(Handle);
  void *lists[13];  // properties ... constants and their counts, unused here
  std::uint32_t flags;
  void *more[8];  // shared members, delegates, enumerations
};

static_assert(sizeof(Behaviour) == std::size_t{32} * 8 &&
              sizeof(MobileBehaviour) == std::size_t{17} * 8);
static_assert(sizeof(Class) == 232 && sizeof(Control<Behaviour>) == 232 &&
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
  std::uint32_t hue;  // &hAARRGGBB: the face's colour
};

Control<Behaviour> dial;  // the callbacks find their data through it

DialData *Data(Handle instance) {
  return reinterpret_cast<DialData *>(static_cast<char *>(instance) + dial.forSystemUse);
}

// Host entries by name, null when the host lacks one.
template <typename Shape>
Shape Entry(const char *name) {
  return reinterpret_cast<Shape>(resolver(name));
}

struct Rect {
  std::int16_t top, left, bottom, right;
};

void Refresh(Handle instance) {
  if (const auto refresh = Entry<void (*)(Handle)>("REALInvalidateControl")) refresh(instance);
}

// The Graphics's methods by prototype and its colour by name, as a plug-in
// reaches them; a method the host lacks is skipped.
void Call4(Handle g, const char *prototype, double a, double b, double c, double d) {
  const auto load = Entry<void *(*)(Handle, const char *)>("REALLoadObjectMethod");
  if (load == nullptr) return;
  if (const auto method =
          reinterpret_cast<void (*)(Handle, double, double, double, double)>(load(g, prototype))) {
    method(g, a, b, c, d);
  }
}

void SetColor(Handle g, std::uint32_t color) {
  if (const auto set =
          Entry<std::int8_t (*)(Handle, const char *, std::uint32_t)>("REALSetPropValueColor")) {
    (void)set(g, "DrawingColor", color);
  }
}

void DrawText(Handle g, const char *text, double x, double y) {
  const auto load = Entry<void *(*)(Handle, const char *)>("REALLoadObjectMethod");
  const auto build =
      Entry<Handle (*)(const char *, int, std::uint32_t)>("REALBuildStringWithEncoding");
  const auto unlock = Entry<void (*)(Handle)>("REALUnlockString");
  if (load == nullptr || build == nullptr || unlock == nullptr) return;
  const auto method = reinterpret_cast<void (*)(Handle, Handle, double, double)>(
      load(g, "DrawText(text As String, x As Double, y As Double)"));
  if (method == nullptr) return;
  Handle string = build(text, static_cast<int>(std::strlen(text)), 0x08000100);
  method(g, string, x, y);
  unlock(string);
}

void DialConstructor(Handle instance) {
  Data(instance)->hue = 0x003366CC;
  Say("DialZRK constructor: data at +%lld", static_cast<long long>(dial.forSystemUse));
}
void DialDestructor(Handle) { Say("DialZRK destructor"); }

void DialOpen(Handle instance) {
  Rect bounds{};
  if (const auto get = Entry<void (*)(Handle, Rect *)>("GetControlBounds")) get(instance, &bounds);
  Say("DialZRK open at %d,%d to %d,%d", bounds.left, bounds.top, bounds.right, bounds.bottom);
}
void DialClose(Handle) { Say("DialZRK close"); }

// The face: its background, a frame, a dot where the last click was, a
// line across and the count as text.
void DialRedraw(Handle instance, Handle g) {
  const DialData *data = Data(instance);
  const auto width = Entry<std::int64_t (*)(Handle, std::int64_t)>("ctlPosGetter");
  const double w = width != nullptr ? static_cast<double>(width(instance, 2)) : 0;
  const double h = width != nullptr ? static_cast<double>(width(instance, 3)) : 0;
  Say("DialZRK redraw %.0f x %.0f: %lld clicks", w, h, static_cast<long long>(data->clicks));
  if (g == nullptr) return;
  SetColor(g, 0x00FFFFFF);
  Call4(g, "FillRectangle(x As Double, y As Double, width As Double, height As Double)", 0, 0, w,
        h);
  SetColor(g, data->hue);
  Call4(g, "DrawRectangle(x As Double, y As Double, width As Double, height As Double)", 2, 2,
        w - 4, h - 4);
  SetColor(g, 0x00CC3333);
  Call4(g, "FillOval(x As Double, y As Double, width As Double, height As Double)",
        static_cast<double>(data->lastX) - 4, static_cast<double>(data->lastY) - 4, 8, 8);
  SetColor(g, 0x00339933);
  Call4(g, "DrawLine(x1 As Double, y1 As Double, x2 As Double, y2 As Double)", 0, h - 1, w, h - 1);
  char count[32];
  (void)std::snprintf(count, sizeof count, "%lld", static_cast<long long>(data->clicks));
  SetColor(g, 0x00000000);
  DrawText(g, count, 8, h / 2);
}

std::int8_t DialClick(Handle instance, int x, int y, int modifiers) {
  DialData *data = Data(instance);
  ++data->clicks;
  data->lastX = x;
  data->lastY = y;
  Say("DialZRK click at %d,%d (modifiers %d): %lld clicks", x, y, modifiers,
      static_cast<long long>(data->clicks));
  Refresh(instance);
  return (modifiers & 2) == 0 ? 1 : 0;  // it takes the mouse (drag and up follow) but with bit 2
}
void DialMouseDrag(Handle instance, int x, int y) {
  Data(instance)->lastX = x;
  Data(instance)->lastY = y;
  Say("DialZRK drag to %d,%d", x, y);
}
void DialMouseUp(Handle, int x, int y) { Say("DialZRK up at %d,%d", x, y); }
void DialMouseEnter(Handle) { Say("DialZRK mouse enters"); }
void DialMouseExit(Handle) { Say("DialZRK mouse exits"); }
void DialMouseMove(Handle, int x, int y) { Say("DialZRK mouse at %d,%d", x, y); }
std::int8_t DialMouseWheel(Handle, int x, int y, int delta) {
  Say("DialZRK wheel at %d,%d by %d", x, y, delta);
  return delta < 0 ? 1 : 0;  // it turns one way only
}

std::int8_t DialKeyDown(Handle instance, int charCode, int keyCode, int modifiers) {
  ++Data(instance)->keys;
  Say("DialZRK key %d (code %d, modifiers %d)", charCode, keyCode, modifiers);
  if (const auto invalidate =
          Entry<void (*)(Handle, int, int, int, int)>("REALInvalidateControlRect")) {
    invalidate(instance, 0, 0, 16, 16);
  }
  return charCode == 'q' ? 0 : 1;  // it leaves q to the window
}
std::int8_t DialKeyUp(Handle, int charCode, int, int) {
  Say("DialZRK key %d up", charCode);
  return 0;
}
void DialGainedFocus(Handle) { Say("DialZRK gained focus"); }
void DialLostFocus(Handle) { Say("DialZRK lost focus"); }

void DialStateChanged(Handle instance, std::uint32_t changed) {
  const auto enabled = Entry<std::int8_t (*)(Handle)>("REALGetControlEnabled");
  const auto visible = Entry<std::int8_t (*)(Handle)>("GetControlVisible");
  Say("DialZRK state changed %u: enabled %d, visible %d", changed,
      enabled != nullptr ? enabled(instance) : -1, visible != nullptr ? visible(instance) : -1);
}

void DialReset(Handle instance) {
  Data(instance)->clicks = 0;
  Data(instance)->keys = 0;
  Refresh(instance);
}

// What the host says of the control, through its entries.
void DialDescribe(Handle instance) {
  const auto position = Entry<std::int64_t (*)(Handle, std::int64_t)>("ctlPosGetter");
  const auto focus = Entry<std::int8_t (*)(Handle)>("REALGetControlFocus");
  const auto name = Entry<Handle (*)(Handle)>("REALGetControlName");
  const auto text = Entry<const char *(*)(Handle)>("StringGetCString");
  const auto unlock = Entry<void (*)(Handle)>("REALUnlockString");
  const auto parent = Entry<Handle (*)(Handle)>("REALGetControlParent");
  const auto window = Entry<Handle (*)(Handle)>("getControlWindow");
  if (position == nullptr || focus == nullptr || name == nullptr || text == nullptr ||
      unlock == nullptr || parent == nullptr || window == nullptr) {
    return;
  }
  Handle named = name(instance);
  Say("DialZRK %s at %lld,%lld, %lld x %lld, focus %d, parent %s, window %s", text(named),
      static_cast<long long>(position(instance, 0)), static_cast<long long>(position(instance, 1)),
      static_cast<long long>(position(instance, 2)), static_cast<long long>(position(instance, 3)),
      focus(instance), parent(instance) != nullptr ? "set" : "none",
      window(instance) != nullptr ? "set" : "none");
  unlock(named);
}

// Moves it by the host's setter, and takes the focus.
void DialMoveTo(Handle instance, std::int64_t left, std::int64_t top) {
  if (const auto set = Entry<void (*)(Handle, std::int64_t, std::int64_t)>("ctlPosSetter")) {
    set(instance, 0, left);
    set(instance, 1, top);
  }
  if (const auto focus = Entry<void (*)(Handle, std::int8_t)>("REALSetControlFocus")) {
    focus(instance, 1);
  }
}

void DialHide(Handle instance) {
  if (const auto set = Entry<void (*)(Handle, std::int8_t)>("SetControlVisible")) set(instance, 0);
  if (const auto set = Entry<void (*)(Handle, std::int64_t, std::int8_t)>("controlEnabledSetter")) {
    set(instance, 0, 0);
  }
}

// A fault on purpose: it unlocks itself, a reference it never took.
void DialLetGo(Handle instance) {
  if (const auto unlock = Entry<void (*)(Handle)>("REALUnlockObject")) unlock(instance);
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
    .backgroundIdleFunction = nullptr,
    .drawOffscreenFunction = nullptr,
    .setSpecialBackground = nullptr,
    .constantChanging = nullptr,
    .droppedNewInstance = nullptr,
    .mouseEnterFunction = DialMouseEnter,
    .mouseExitFunction = DialMouseExit,
    .mouseMoveFunction = DialMouseMove,
    .stateChangedFunction = DialStateChanged,
    .actionEventFunction = nullptr,
    .controlHandleGetter = nullptr,
    .mouseWheelFunction = DialMouseWheel,
    .enableMenuItemsFunction = nullptr,
    .menuItemActionFunction = nullptr,
    .controlAcceptFocus = nullptr,
    .keyUpFunction = DialKeyUp,
    .redrawWithRectsFunction = nullptr,
    .unfilteredKeyDownFunction = nullptr,
    .scaleFactorChangedFunction = nullptr,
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

Method MethodRow(Function function, const char *declaration) {
  return {.function = function,
          .setterFunction = nullptr,
          .declaration = declaration,
          .flags = 0,
          .reserved = 0,
          .attributeCount = 0,
          .attributes = nullptr};
}

Method dialMethods[] = {
    MethodRow(reinterpret_cast<Function>(DialReset), "Reset"),
    MethodRow(reinterpret_cast<Function>(DialDescribe), "Describe"),
    MethodRow(reinterpret_cast<Function>(DialMoveTo), "MoveTo(left As Integer, top As Integer)"),
    MethodRow(reinterpret_cast<Function>(DialHide), "Hide"),
    MethodRow(reinterpret_cast<Function>(DialLetGo), "LetGo"),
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

// KnobZRK Inherits DialZRK: the host's window takes it as the dial it is.
void KnobConstructor(Handle) { Say("KnobZRK constructor"); }

Class knob;

// A module of version 13 whose namespace holds a control: the host
// receives GaugesZRK.GaugeZRK as it receives any control.
struct Module {
  std::uint32_t version;
  const char *name;
  void *methods;
  std::uint64_t methodCount;
  void *constants;
  std::uint64_t constantCount;
  void *properties;
  std::uint64_t propertyCount;
  void *structures;
  std::uint64_t structureCount;
  void *enums;
  std::uint64_t enumCount;
  void *attributes;
  std::uint64_t attributeCount;
  void *delegates;
  std::uint64_t delegateCount;
  void **classes;
  std::uint64_t classCount;
  void *interfaces;
  std::uint64_t interfaceCount;
  void **modules;
  std::uint64_t moduleCount;
  void **controls;
  std::uint64_t controlCount;
};
static_assert(sizeof(Module) == 192);

Control<Behaviour> gauge;
void *gaugesControls[] = {&gauge};
Module gauges;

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

  knob = {};
  knob.version = 13;
  knob.name = "KnobZRK";
  knob.superName = "DialZRK";
  knob.constructor = KnobConstructor;
  RegisterRecord("PluginRegisterClass", &knob);

  gauge = {};
  gauge.version = 13;
  gauge.name = "GaugeZRK";
  gauge.defaultWidth = 32;
  gauge.defaultHeight = 16;
  gauges = {};
  gauges.version = 13;
  gauges.name = "GaugesZRK";
  gauges.controls = gaugesControls;
  gauges.controlCount = std::size(gaugesControls);
  RegisterRecord("PluginRegisterModule", &gauges);
}
