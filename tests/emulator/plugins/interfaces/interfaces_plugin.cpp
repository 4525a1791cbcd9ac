// A test plug-in written as a third-party plug-in would be, with its own
// record declarations: an interface and the classes that implement it
// (one whole, one by inheritance, one that names it and lacks its method,
// and names an interface nobody registered), a global method, a delegate,
// a version-13 module that holds a class, an interface and a module, and
// enumerations and a structure for the help pages to show.
//
//   Interface ShapeIF
//     Function Area() As Double
//   Class SquareIF Implements ShapeIF          Area = 4
//     Enum CornerIF: Sharp, Round = &h10, Cut
//   Class BigSquareIF Inherits SquareIF        Area from SquareIF
//   Class BlobIF Implements ShapeIF, SolidIF   no Area; SolidIF unknown
//   Class ProbeIF
//     Shared Function Describe(o As Object) As String
//     Shared Function NilDelegate() As Boolean
//     Shared Function InvokerOf(o As Object) As Boolean
//     Delegate Transform(x As Integer) As Integer
//   Function TwiceIF(x As Integer) As Integer
//   Module OuterIF: Class InnerClassIF, Interface InnerShapeIF, Module InnerIF
//     Enum SidesIF As Int8: Three = 3, Four
//     Structure SizeIF: Width As Int32, Height As Int32
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "platform/export.h"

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

struct Delegate {
  const char *declaration;
  std::uint64_t reserved;
  std::uint64_t attributeCount;
  void *attributes;
};

struct Interface {
  std::int32_t version;
  std::uint32_t reserved0;
  const char *name;
  Method *methods;
  std::uint64_t methodCount;
  void *attributes;
  std::uint64_t attributeCount;
};

struct Enumeration {
  const char *name;
  const char *type;  // null: Integer
  std::uint32_t flags;
  std::uint32_t reserved;
  const char **fields;
  std::uint64_t fieldCount;
  std::uint64_t attributeCount;
  void *attributes;
};

struct Structure {
  const char *name;
  std::uint32_t flags;
  std::uint32_t reserved;
  const char **fields;
  std::uint64_t fieldCount;
  std::uint64_t attributeCount;
  void *attributes;
};

struct Class {
  std::int32_t version;
  std::uint32_t reserved0;
  const char *name;
  const char *superName;
  std::int64_t dataSize;
  std::int64_t forSystemUse;
  Function constructor;
  Function destructor;
  void *properties;
  std::uint64_t propertyCount;
  Method *methods;
  std::uint64_t methodCount;
  void *events;
  std::uint64_t eventCount;
  void *eventInstances;
  std::uint64_t eventInstanceCount;
  const char *interfaces;  // comma-separated
  void *attributes;
  std::uint64_t attributeCount;
  void *constants;
  std::uint64_t constantCount;
  std::uint32_t flags;
  std::uint32_t reserved2;
  void *sharedProperties;
  std::uint64_t sharedPropertyCount;
  Method *sharedMethods;
  std::uint64_t sharedMethodCount;
  Delegate *delegates;
  std::uint64_t delegateCount;
  Enumeration *enums;
  std::uint64_t enumCount;
};

// As of version 13: the module's namespace, and no flags word.
struct Module13 {
  std::int32_t version;
  std::uint32_t reserved0;
  const char *name;
  Method *methods;
  std::uint64_t methodCount;
  void *constants;
  std::uint64_t constantCount;
  void *properties;
  std::uint64_t propertyCount;
  Structure *structures;
  std::uint64_t structureCount;
  Enumeration *enums;
  std::uint64_t enumCount;
  void *attributes;
  std::uint64_t attributeCount;
  Delegate *delegates;
  std::uint64_t delegateCount;
  Class **classes;
  std::uint64_t classCount;
  Interface *interfaces;  // the records themselves, not pointers
  std::uint64_t interfaceCount;
  Module13 **modules;
  std::uint64_t moduleCount;
  void **controls;
  std::uint64_t controlCount;
};

static_assert(sizeof(Method) == 48 && sizeof(Interface) == 48 && sizeof(Class) == 232);
static_assert(sizeof(Enumeration) == 56 && sizeof(Structure) == 48);
static_assert(sizeof(Module13) == 192);

Resolver resolver = nullptr;

template <typename Shape>
Shape Entry(const char *name) {
  return reinterpret_cast<Shape>(resolver(name));
}

template <typename F>
Function AsFunction(F *f) {
  return reinterpret_cast<Function>(f);
}

Method MethodRow(Function function, const char *declaration) {
  return {function, nullptr, declaration, 0, 0, 0, nullptr};
}

// ---- the members ----

double SquareArea(Handle) { return 4.0; }

Handle MakeString(const char *text, int length) {
  const auto build =
      Entry<Handle (*)(const char *, int, std::uint32_t)>("REALBuildStringWithEncoding");
  return build != nullptr ? build(text, length, 0x08000100) : nullptr;
}

// Whether `o` is a ShapeIF, and its Area through the interface.
__attribute__((no_sanitize("function"))) Handle Describe(Handle o) {
  const auto type = Entry<void *(*)(const char *)>("pluginObjectType");
  const auto isa = Entry<unsigned char (*)(Handle, void *)>("RuntimeObjectIsa");
  const auto routine =
      Entry<Function (*)(Handle, const char *, const char *)>("GetInterfaceRoutine");
  if (type == nullptr || isa == nullptr || routine == nullptr) return MakeString("no entries", 10);
  const int is = isa(o, type("ShapeIF"));
  const auto area = reinterpret_cast<double (*)(Handle)>(routine(o, "ShapeIF", "Area"));
  char text[64];
  const int length = area != nullptr ? std::snprintf(text, sizeof text, "isa %d, area %d", is,
                                                     static_cast<int>(area(o)))
                                     : std::snprintf(text, sizeof text, "isa %d, no Area", is);
  return MakeString(text, length);
}

// A Nil delegate has no invoker.
unsigned char NilDelegate() {
  const auto invoker = Entry<void *(*)(Handle)>("PluginGetDelegateInvoker");
  return invoker != nullptr && invoker(nullptr) == nullptr ? 1 : 0;
}

// A value that is no delegate: the host answers null, never crashes.
unsigned char InvokerOf(Handle o) {
  const auto invoker = Entry<void *(*)(Handle)>("PluginGetDelegateInvoker");
  return invoker != nullptr && invoker(o) != nullptr ? 1 : 0;
}

std::int64_t Twice(std::int64_t x) { return 2 * x; }
std::int64_t InnerAnswer() { return 42; }

// ---- the records ----

Method shapeMethods[] = {MethodRow(nullptr, "Area() As Double")};
Interface shapeInterface = {13, 0, "ShapeIF", shapeMethods, 1, nullptr, 0};

Method squareMethods[] = {MethodRow(AsFunction(SquareArea), "Area() As Double")};
Method probeShared[] = {
    MethodRow(AsFunction(Describe), "Describe(o As Object) As String"),
    MethodRow(AsFunction(NilDelegate), "NilDelegate() As Boolean"),
    MethodRow(AsFunction(InvokerOf), "InvokerOf(o As Object) As Boolean"),
};
Delegate probeDelegates[] = {{"Transform(x As Integer) As Integer", 0, 0, nullptr}};

Class ClassRow(const char *name, const char *superName, const char *interfaces) {
  Class c{};
  c.version = 13;
  c.name = name;
  c.superName = superName;
  c.interfaces = interfaces;
  return c;
}

const char *cornerFields[] = {"Sharp", "Round = &h10", "Cut"};
Enumeration squareEnums[] = {
    {"CornerIF", nullptr, 0, 0, cornerFields, std::size(cornerFields), 0, nullptr}};

Class square = [] {
  Class c = ClassRow("SquareIF", nullptr, "ShapeIF");
  c.methods = squareMethods;
  c.methodCount = 1;
  c.enums = squareEnums;
  c.enumCount = std::size(squareEnums);
  return c;
}();
Class bigSquare = ClassRow("BigSquareIF", "SquareIF", nullptr);
Class blob = ClassRow("BlobIF", nullptr, "ShapeIF, SolidIF");
Class probe = [] {
  Class c = ClassRow("ProbeIF", nullptr, nullptr);
  c.sharedMethods = probeShared;
  c.sharedMethodCount = std::size(probeShared);
  c.delegates = probeDelegates;
  c.delegateCount = 1;
  return c;
}();

Method globalTwice = MethodRow(AsFunction(Twice), "TwiceIF(x As Integer) As Integer");

// The module's namespace.
Method innerShapeMethods[] = {MethodRow(nullptr, "Sides() As Integer")};
Interface innerInterfaces[] = {{13, 0, "InnerShapeIF", innerShapeMethods, 1, nullptr, 0}};
Method innerClassMethods[] = {MethodRow(AsFunction(InnerAnswer), "Answer() As Integer")};
Class innerClass = [] {
  Class c = ClassRow("InnerClassIF", nullptr, nullptr);
  c.methods = innerClassMethods;
  c.methodCount = 1;
  return c;
}();
Class *innerClasses[] = {&innerClass};
Method innerModuleMethods[] = {MethodRow(AsFunction(InnerAnswer), "Answer() As Integer")};
Module13 innerModule = [] {
  Module13 m{};
  m.version = 13;
  m.name = "InnerIF";
  m.methods = innerModuleMethods;
  m.methodCount = 1;
  return m;
}();
Module13 *innerModules[] = {&innerModule};
Delegate outerDelegates[] = {{"Callback(text As String)", 0, 0, nullptr}};
const char *sidesFields[] = {"Three = 3", "Four"};
Enumeration outerEnums[] = {
    {"SidesIF", "Int8", 0, 0, sidesFields, std::size(sidesFields), 0, nullptr}};
const char *sizeFields[] = {"Width As Int32", "Height As Int32"};
Structure outerStructures[] = {{"SizeIF", 0, 0, sizeFields, std::size(sizeFields), 0, nullptr}};
Module13 outer = [] {
  Module13 m{};
  m.version = 13;
  m.name = "OuterIF";
  m.delegates = outerDelegates;
  m.delegateCount = 1;
  m.enums = outerEnums;
  m.enumCount = std::size(outerEnums);
  m.structures = outerStructures;
  m.structureCount = std::size(outerStructures);
  m.classes = innerClasses;
  m.classCount = 1;
  m.interfaces = innerInterfaces;
  m.interfaceCount = 1;
  m.modules = innerModules;
  m.moduleCount = 1;
  return m;
}();

// Host entries are foreign C functions to a plug-in: no UBSan function
// check, which compares C++ types no plug-in shares with its host.
template <typename Record>
__attribute__((no_sanitize("function"))) void Register(const char *entry, Record *record) {
  if (const auto add = Entry<void (*)(Record *)>(entry)) add(record);
}

}  // namespace

extern "C" ZRK_EXPORT void REALPluginMain(Resolver host) {
  resolver = host;
  if (const auto announce = Entry<void (*)(std::int32_t)>("RegisterPluginVersion")) announce(13);
  Register("PluginRegisterInterface", &shapeInterface);
  Register("PluginRegisterClass", &square);
  Register("PluginRegisterClass", &bigSquare);
  Register("PluginRegisterClass", &blob);
  Register("PluginRegisterClass", &probe);
  Register("PluginRegisterMethod", &globalTwice);
  Register("PluginRegisterModule", &outer);
}
