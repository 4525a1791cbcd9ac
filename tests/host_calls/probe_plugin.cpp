// A test plug-in with one member of every call shape the host uses.  Each
// function writes one channel line showing exactly what it received and
// answers with a value that depends on its arguments, so that a value in
// the wrong register or of the wrong width shows up as a wrong line or a
// wrong result.  As a Xojo user sees it:
//
//   Class ProbeBaseZRK Inherits ForeignViewZRK      (another plug-in's class)
//     Sub Describe()
//   Class ProbeZRK Inherits ProbeBaseZRK
//     Constructor(); Constructor(seed As Integer)
//     Constructor(left As Double, top As Double, width As Double, height As Double)
//     Sub Ping(); Sub Mark(mask As Integer, local As Boolean); Sub Fail(message As String)
//     Function Echo(n As Integer) As Integer; Function Half(x As Double) As Double
//     Function Flip(flag As Boolean) As Boolean; Function Myself() As ProbeZRK
//     Function Mix(n As Integer, x As Double, flag As Boolean) As Double
//     Function Label(n As Integer) As String; Function Cells() As ProbeZRK()
//     Sub TakeCells(cells() As ProbeZRK); Sub Leak(); Sub Overrelease(text As String)
//     Function Spread(a ... f As Integer) As Integer   (beyond what the host can pass)
//     Weight(index As Integer) As Double (accessor pair); Enabled As Boolean (accessor pair)
//     Count As Integer; Ratio As Double; Visible As Boolean; Partner As ProbeZRK
//     Title As String (read-only); Stored As Integer (the host's standard accessor)
//     Function Pick(n As Integer / x As Double / other As ProbeBaseZRK / cell As ProbeCellZRK)
//     Shared Level As Integer; Shared Debugging As Boolean (Hidden)
//     Shared Function Sum(a As Integer, b As Integer) As Integer
//     Shared Function Scale(x As Double, factor As Integer) As Double
//   Class ProbeCellZRK Inherits ForeignCellZRK: Kind As Integer (read-only), no constructor
//   Control gains: ProbeZRK() As ProbeZRK; Score As Integer (accessor pair)
//   Module ProbeModuleZRK
//     Twice(extends ref As Control, n As Integer) As Integer
//     Tint(extends ref As Control) As Double; Tint(extends ref As Control, assigns value As Double)
//     Version() As Integer; Debugging As Boolean
//
// Values assigned are kept in one slot per member, whatever the instance.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/records.h"
#include "platform/export.h"

extern "C" void OutputDebugStringA(const char *text);

namespace {

using namespace zrk;
using Handle = void *;
using Boolean = unsigned char;

using Resolver = void *(*)(const char *name);
Resolver resolver = nullptr;

template <typename F>
F Entry(const char *name) {
  return resolver != nullptr ? reinterpret_cast<F>(resolver(name)) : nullptr;
}

// What a member returns carries a reference of its own: one it also
// keeps is locked first.
__attribute__((no_sanitize("function"))) Handle Locked(Handle object) {
  const auto lock = Entry<void (*)(Handle)>("REALLockObject");
  if (object != nullptr && lock != nullptr) lock(object);
  return object;
}

__attribute__((format(printf, 1, 2))) void Line(const char *format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  OutputDebugStringA(text);
}

Handle BuildString(const char *text) {
  const auto build = Entry<Handle (*)(const char *, std::int32_t)>("REALBuildString");
  return build != nullptr ? build(text, static_cast<std::int32_t>(std::strlen(text))) : nullptr;
}

// Raises RuntimeException with `message` (not released: the caller's).
void Raise(Handle message, std::int64_t errorNumber) {
  const auto make = Entry<Handle (*)(const char *)>("PluginNewInstance");
  const auto setString = Entry<Boolean (*)(Handle, const char *, Handle)>("REALSetPropValueString");
  const auto setInteger =
      Entry<Boolean (*)(Handle, const char *, std::int64_t)>("REALSetPropValueInteger");
  const auto raise = Entry<void (*)(Handle)>("RuntimeRaiseException");
  const auto unlock = Entry<void (*)(Handle)>("REALUnlockObject");
  Handle exception = make != nullptr ? make("RuntimeException") : nullptr;
  if (exception == nullptr || setString == nullptr || setInteger == nullptr || raise == nullptr ||
      unlock == nullptr) {
    Line("probe: cannot raise");
    if (exception != nullptr && unlock != nullptr) unlock(exception);
    return;
  }
  setString(exception, "Message", message);
  setInteger(exception, "ErrorNumber", errorNumber);
  raise(exception);
  unlock(exception);
}

void RaiseText(const char *text, std::int64_t errorNumber) {
  Handle message = BuildString(text);
  Raise(message, errorNumber);
  const auto unlock = Entry<void (*)(Handle)>("REALUnlockString");
  if (message != nullptr && unlock != nullptr) unlock(message);
}

struct Slots {
  double weight = 0.0;
  Boolean enabled = 0;
  std::int64_t count = 0;
  double ratio = 0.0;
  Boolean visible = 0;
  Handle partner = nullptr;
  std::int64_t level = 0;
  Boolean debugging = 0;
  std::int64_t score = 0;
  double tint = 0.0;
};
Slots slots;

// ---- class-record constructors ----
void ProbeBaseConstructor(Handle self) { Line("probe: ProbeBase constructor %p", self); }
void ProbeConstructor(Handle self) { Line("probe: Probe constructor %p", self); }

// ---- ProbeBaseZRK ----
void Describe(Handle self) { Line("probe: Describe %p", self); }

// ---- ProbeZRK: constructors ----
void ConstructorPlain(Handle self) { Line("probe: Constructor %p", self); }
void ConstructorSeed(Handle self, std::int64_t seed) {
  Line("probe: Constructor %p seed %lld", self, static_cast<long long>(seed));
  if (seed < 0) RaiseText("negative seed", seed);
}
void ConstructorFrame(Handle self, double left, double top, double width, double height) {
  Line("probe: Constructor %p frame %.3f %.3f %.3f %.3f", self, left, top, width, height);
}

// ---- ProbeZRK: methods ----
void Ping(Handle self) { Line("probe: Ping %p", self); }
void Mark(Handle self, std::int64_t mask, Boolean local) {
  Line("probe: Mark %p mask %lld local %u", self, static_cast<long long>(mask),
       static_cast<unsigned>(local));
}
void Fail(Handle self, Handle message) {
  Line("probe: Fail %p message %p", self, message);
  Raise(message, 42);
}
std::int64_t Echo(Handle self, std::int64_t n) {
  Line("probe: Echo %p %lld", self, static_cast<long long>(n));
  return n * 3 + 1;
}
double Half(Handle self, double x) {
  Line("probe: Half %p %.3f", self, x);
  return x / 2;
}
Boolean Flip(Handle self, Boolean flag) {
  Line("probe: Flip %p %u", self, static_cast<unsigned>(flag));
  return flag == 0 ? 1 : 0;
}
Handle Myself(Handle self) {
  Line("probe: Myself %p", self);
  return Locked(self);
}
double Mix(Handle self, std::int64_t n, double x, Boolean flag) {
  Line("probe: Mix %p %lld %.3f %u", self, static_cast<long long>(n), x,
       static_cast<unsigned>(flag));
  return static_cast<double>(n) + x + (flag != 0 ? 0.25 : 0.0);
}
Handle Label(Handle self, std::int64_t n) {
  Line("probe: Label %p %lld", self, static_cast<long long>(n));
  char text[64];
  std::snprintf(text, sizeof text, "label %lld", static_cast<long long>(n));
  return BuildString(text);
}
Handle Cells(Handle self) {
  Line("probe: Cells %p", self);
  const auto create =
      Entry<Handle (*)(std::int32_t, std::int64_t)>("RuntimeArrayCreateSingleDimBoundedArray");
  return create != nullptr ? create(4, -1) : nullptr;
}
void TakeCells(Handle self, Handle cells) { Line("probe: TakeCells %p %p", self, cells); }
// Misbehaviour the host must see: a string built and kept, and a release
// of a string the plug-in does not own.
void Leak(Handle self) {
  Line("probe: Leak %p", self);
  (void)BuildString("kept");
}
void Overrelease(Handle self, Handle text) {
  Line("probe: Overrelease %p %p", self, text);
  const auto unlock = Entry<void (*)(Handle)>("REALUnlockString");
  if (unlock != nullptr) unlock(text);
}

// One argument more than the host can pass: never called.
std::int64_t Spread(Handle, std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                    std::int64_t) {
  return 0;
}

// Overloads: the arguments choose; each answers with its own number.
std::int64_t PickInteger(Handle, std::int64_t) { return 1; }
std::int64_t PickDouble(Handle, double) { return 2; }
std::int64_t PickProbe(Handle, Handle) { return 3; }
std::int64_t PickCell(Handle, Handle) { return 4; }

// ---- ProbeZRK: accessor pairs ----
double GetWeight(Handle self, std::int64_t index) {
  Line("probe: Weight %p %lld", self, static_cast<long long>(index));
  return slots.weight + static_cast<double>(index);
}
void SetWeight(Handle self, std::int64_t index, double value) {
  Line("probe: Weight %p %lld = %.3f", self, static_cast<long long>(index), value);
  slots.weight = value;
}
Boolean GetEnabled(Handle self) {
  Line("probe: Enabled %p", self);
  return slots.enabled;
}
void SetEnabled(Handle self, Boolean value) {
  Line("probe: Enabled %p = %u", self, static_cast<unsigned>(value));
  slots.enabled = value;
}

// ---- ProbeZRK: properties ----
std::int64_t GetCount(Handle self, std::int32_t /*param*/) {
  Line("probe: get Count %p", self);
  return slots.count;
}
void SetCount(Handle self, std::int32_t /*param*/, std::int64_t value) {
  Line("probe: set Count %p %lld", self, static_cast<long long>(value));
  slots.count = value;
}
double GetRatio(Handle self, std::int32_t /*param*/) {
  Line("probe: get Ratio %p", self);
  return slots.ratio;
}
void SetRatio(Handle self, std::int32_t /*param*/, double value) {
  Line("probe: set Ratio %p %.3f", self, value);
  slots.ratio = value;
}
Boolean GetVisible(Handle self, std::int32_t /*param*/) {
  Line("probe: get Visible %p", self);
  return slots.visible;
}
void SetVisible(Handle self, std::int32_t /*param*/, Boolean value) {
  Line("probe: set Visible %p %u", self, static_cast<unsigned>(value));
  slots.visible = value;
}
Handle GetPartner(Handle self, std::int32_t /*param*/) {
  Line("probe: get Partner %p", self);
  return Locked(slots.partner);
}
void SetPartner(Handle self, std::int32_t /*param*/, Handle value) {
  Line("probe: set Partner %p %p", self, value);
  slots.partner = value;
}
Handle GetTitle(Handle self, std::int32_t /*param*/) {
  Line("probe: get Title %p", self);
  return BuildString("probe title");
}

// ---- ProbeZRK: shared members ----
std::int64_t GetLevel() {
  Line("probe: get Level");
  return slots.level;
}
void SetLevel(std::int64_t value) {
  Line("probe: set Level %lld", static_cast<long long>(value));
  slots.level = value;
}
Boolean GetDebugging() { return slots.debugging; }
void SetDebugging(Boolean value) {
  Line("probe: set Debugging %u", static_cast<unsigned>(value));
  slots.debugging = value;
}
std::int64_t Sum(std::int64_t a, std::int64_t b) {
  Line("probe: Sum %lld %lld", static_cast<long long>(a), static_cast<long long>(b));
  return a + b;
}
double Scale(double x, std::int64_t factor) {
  Line("probe: Scale %.3f %lld", x, static_cast<long long>(factor));
  return x * static_cast<double>(factor);
}

// ---- ProbeCellZRK ----
std::int64_t GetKind(Handle self, std::int32_t /*param*/) {
  Line("probe: get Kind %p", self);
  return 7;
}

// ---- the Control extension and the module ----
Handle ControlToProbe(Handle control) {
  Line("probe: ProbeZRK of %p", control);
  return nullptr;
}
std::int64_t GetScore(Handle control) {
  Line("probe: Score of %p", control);
  return slots.score;
}
void SetScore(Handle control, std::int64_t value) {
  Line("probe: Score of %p = %lld", control, static_cast<long long>(value));
  slots.score = value;
}
std::int64_t Twice(Handle ref, std::int64_t n) {
  Line("probe: Twice %p %lld", ref, static_cast<long long>(n));
  return 2 * n;
}
double GetTint(Handle ref) {
  Line("probe: Tint of %p", ref);
  return slots.tint;
}
void SetTint(Handle ref, double value) {
  Line("probe: Tint of %p = %.3f", ref, value);
  slots.tint = value;
}
std::int64_t Version() { return 3; }

// ---- the records ----
template <typename F>
AnyFunction Fn(F function) {
  return reinterpret_cast<AnyFunction>(function);
}

MethodDefinition Method(AnyFunction function, const char *declaration,
                        AnyFunction setter = nullptr) {
  return {.function = function,
          .setterFunction = setter,
          .declaration = declaration,
          .flags = 0x200,
          .padding = 0,
          .attributeCount = 0,
          .attributes = nullptr};
}

PropertyDefinition Property(const char *name, const char *type, AnyFunction getter,
                            AnyFunction setter, AttributeDefinition *attributes = nullptr,
                            Count attributeCount = 0) {
  return {.group = nullptr,
          .name = name,
          .type = type,
          .flags = 0x202,
          .padding = 0,
          .getter = getter,
          .setter = setter,
          .offset = 0,
          .editor = nullptr,
          .enumCount = 0,
          .enums = nullptr,
          .attributeCount = attributeCount,
          .attributes = attributes};
}

ClassDefinition Class(const char *name, const char *superName, void (*constructor)(void *)) {
  ClassDefinition definition{};
  definition.version = kCurrentREALControlVersion;
  definition.name = name;
  definition.superName = superName;
  definition.constructor = constructor;
  definition.flags = 0x200;
  return definition;
}

AttributeDefinition hidden[] = {{.name = "Hidden", .value = ""}};

MethodDefinition baseMethods[] = {
    Method(Fn(Describe), "Describe"),
};

MethodDefinition probeMethods[] = {
    Method(Fn(ConstructorPlain), "Constructor"),
    Method(Fn(ConstructorSeed), "Constructor(seed as Integer)"),
    Method(Fn(ConstructorFrame),
           "Constructor(left as double, top as double, width as double, height as double)"),
    Method(Fn(Ping), "Ping"),
    Method(Fn(Mark), "Mark(mask as integer, local as boolean)"),
    Method(Fn(Fail), "Fail(message as String)"),
    Method(Fn(Echo), "Echo(n as Integer) as Integer"),
    Method(Fn(Half), "Half(x as Double) as Double"),
    Method(Fn(Flip), "Flip(flag as Boolean) as Boolean"),
    Method(Fn(Myself), "Myself as ProbeZRK"),
    Method(Fn(Mix), "Mix(n as Integer, x as Double, flag as Boolean) as Double"),
    Method(Fn(Label), "Label(n as integer) as string"),
    Method(Fn(Cells), "Cells as ProbeZRK()"),
    Method(Fn(TakeCells), "TakeCells(cells() as ProbeZRK)"),
    Method(Fn(Leak), "Leak"),
    Method(Fn(Overrelease), "Overrelease(text as String)"),
    Method(Fn(Spread),
           "Spread(a as Integer, b as Integer, c as Integer, d as Integer, e as Integer, f as "
           "Integer) as Integer"),
    Method(Fn(PickInteger), "Pick(n as Integer) as Integer"),
    Method(Fn(PickDouble), "Pick(x as Double) as Integer"),
    Method(Fn(PickProbe), "Pick(other as ProbeBaseZRK) as Integer"),
    Method(Fn(PickCell), "Pick(cell as ProbeCellZRK) as Integer"),
    Method(Fn(GetWeight), "Weight(index as Integer) as Double", Fn(SetWeight)),
    Method(Fn(GetEnabled), "Enabled as Boolean", Fn(SetEnabled)),
};

PropertyDefinition probeProperties[] = {
    Property("Count", "Integer", Fn(GetCount), Fn(SetCount)),
    Property("Ratio", "Double", Fn(GetRatio), Fn(SetRatio)),
    Property("Visible", "Boolean", Fn(GetVisible), Fn(SetVisible)),
    Property("Partner", "ProbeZRK", Fn(GetPartner), Fn(SetPartner)),
    Property("Title", "String", Fn(GetTitle), nullptr),
    Property("Stored", "Integer", StandardAccessor(), StandardAccessor()),
};

PropertyDefinition probeSharedProperties[] = {
    Property("Level", "Integer", Fn(GetLevel), Fn(SetLevel)),
    Property("Debugging", "Boolean", Fn(GetDebugging), Fn(SetDebugging), hidden, std::size(hidden)),
};

MethodDefinition probeSharedMethods[] = {
    Method(Fn(Sum), "Sum(a as Integer, b as Integer) as Integer"),
    Method(Fn(Scale), "Scale(x as Double, factor as Integer) as Double"),
};

PropertyDefinition cellProperties[] = {
    Property("Kind", "Integer", Fn(GetKind), nullptr),
};

MethodDefinition extensionMethods[] = {
    Method(Fn(ControlToProbe), "ProbeZRK as ProbeZRK"),
    Method(Fn(GetScore), "Score as Integer", Fn(SetScore)),
};

MethodDefinition moduleMethods[] = {
    Method(Fn(Twice), "Twice(extends ref as Control, n as Integer) as Integer"),
    Method(Fn(SetTint), "Tint(extends ref as Control, assigns value as Double)"),
    Method(Fn(GetTint), "Tint(extends ref as Control) as Double"),
    Method(Fn(Version), "Version as Integer"),
};

PropertyDefinition moduleProperties[] = {
    Property("Debugging", "Boolean", Fn(GetDebugging), Fn(SetDebugging), hidden, std::size(hidden)),
};

ClassDefinition MakeBase() {
  ClassDefinition d = Class("ProbeBaseZRK", "ForeignViewZRK", ProbeBaseConstructor);
  d.methods = baseMethods;
  d.methodCount = std::size(baseMethods);
  return d;
}

ClassDefinition MakeProbe() {
  ClassDefinition d = Class("ProbeZRK", "ProbeBaseZRK", ProbeConstructor);
  d.methods = probeMethods;
  d.methodCount = std::size(probeMethods);
  d.properties = probeProperties;
  d.propertyCount = std::size(probeProperties);
  d.sharedProperties = probeSharedProperties;
  d.sharedPropertyCount = std::size(probeSharedProperties);
  d.sharedMethods = probeSharedMethods;
  d.sharedMethodCount = std::size(probeSharedMethods);
  return d;
}

ClassDefinition MakeCell() {
  ClassDefinition d = Class("ProbeCellZRK", "ForeignCellZRK", nullptr);
  d.properties = cellProperties;
  d.propertyCount = std::size(cellProperties);
  return d;
}

ClassDefinition MakeExtension() {
  ClassDefinition d = Class("Control", nullptr, nullptr);
  d.methods = extensionMethods;
  d.methodCount = std::size(extensionMethods);
  return d;
}

ModuleDefinition MakeModule() {
  ModuleDefinition d{};
  d.version = kCurrentREALControlVersion;
  d.name = "ProbeModuleZRK";
  d.methods = moduleMethods;
  d.methodCount = std::size(moduleMethods);
  d.properties = moduleProperties;
  d.propertyCount = std::size(moduleProperties);
  d.flags = 0x4;
  return d;
}

ClassDefinition baseClass = MakeBase();
ClassDefinition probeClass = MakeProbe();
ClassDefinition cellClass = MakeCell();
ClassDefinition controlExtension = MakeExtension();
ModuleDefinition probeModule = MakeModule();

}  // namespace

extern "C" ZRK_EXPORT void REALPluginMain(Resolver hostResolver) {
  resolver = hostResolver;
  slots = Slots{};
  Line("probe: loaded");
  using RegisterClass = void (*)(ClassDefinition *);
  const auto registerClass = Entry<RegisterClass>("PluginRegisterClass");
  const auto registerExtension = Entry<RegisterClass>("PluginRegisterClassExtension");
  const auto registerModule = Entry<void (*)(ModuleDefinition *)>("PluginRegisterModule");
  if (registerClass != nullptr) {
    registerClass(&baseClass);
    registerClass(&probeClass);
    registerClass(&cellClass);
  }
  if (registerExtension != nullptr) registerExtension(&controlExtension);
  if (registerModule != nullptr) registerModule(&probeModule);
}
