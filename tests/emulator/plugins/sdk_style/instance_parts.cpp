// The instance part of the test plug-in: classes with data of their own,
// as Xojo code sees them:
//
//   Class ShapeZRK
//     Filled As Boolean, Layer As Int16, Sides As Int32, Serial As Integer,
//     Name As String, Owner As ShapeZRK    (the host's standard accessor)
//     Sub Describe()                       (writes its data as it finds it)
//     Sub Hold(other As ShapeZRK)          (keeps a reference of its own)
//     Sub Drop()
//     Shared Function ShapesDestroyed() As Integer
//   Class SquareZRK Inherits ShapeZRK
//     Side As Double, Corner As UInt8, Label As String, Weight As UInt64,
//     Tint As Color
//     Sub DescribeSquare()
//     Shared Function SquaresDestroyed() As Integer
//
// Each class finds its block at instance + its record's forSystemUse, as
// the host wrote it; its constructor fills the block and its destructor
// counts.  A standard-accessor property's param is the offset of its
// field in the block, so that the host and the plug-in meet at one byte.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "plugin_records.h"

extern "C" void OutputDebugStringA(const char *text);

namespace sdk_style {

namespace {

__attribute__((format(printf, 1, 2))) void Say(const char *format, ...) {
  char text[512] = "sdk: ";
  va_list arguments;
  va_start(arguments, format);
  (void)std::vsnprintf(text + 5, sizeof text - 5, format, arguments);
  va_end(arguments);
  OutputDebugStringA(text);
}

struct ShapeData {
  std::int64_t serial;
  std::int32_t sides;
  std::int16_t layer;
  std::uint8_t filled;
  Handle name;
  Handle owner;
  Handle held;  // not a property: the plug-in's own reference
};

struct SquareData {
  double side;
  std::uint8_t corner;
  Handle label;
  std::uint64_t weight;
  std::uint32_t tint;
};

extern Class shapeClass;
extern Class squareClass;

template <typename Data>
Data *DataOf(Handle instance, const Class &record) {
  return reinterpret_cast<Data *>(static_cast<unsigned char *>(instance) + record.forSystemUse);
}

std::int64_t serials = 0;
std::int64_t shapesDestroyed = 0;
std::int64_t squaresDestroyed = 0;

__attribute__((no_sanitize("function"))) void LockObject(Handle object) {
  if (const auto lock = Entry<void (*)(Handle)>("REALLockObject")) lock(object);
}
__attribute__((no_sanitize("function"))) void UnlockObject(Handle object) {
  if (const auto unlock = Entry<void (*)(Handle)>("REALUnlockObject")) unlock(object);
}

// ---- ShapeZRK ----

void ShapeConstructor(Handle instance) {
  ShapeData *data = DataOf<ShapeData>(instance, shapeClass);
  data->serial = ++serials;
  data->sides = 3;
  data->layer = -2;
  Say("ShapeZRK constructor %p: serial %lld, data at +%lld", instance,
      static_cast<long long>(data->serial), static_cast<long long>(shapeClass.forSystemUse));
}

void ShapeDestructor(Handle instance) {
  ShapeData *data = DataOf<ShapeData>(instance, shapeClass);
  ++shapesDestroyed;
  Say("ShapeZRK destructor %p: serial %lld", instance, static_cast<long long>(data->serial));
  if (data->held != nullptr) UnlockObject(data->held);
}

void Describe(Handle instance) {
  const ShapeData *data = DataOf<ShapeData>(instance, shapeClass);
  Say("ShapeZRK %p: serial %lld, sides %d, layer %d, filled %u, name %p, owner %p, held %p",
      instance, static_cast<long long>(data->serial), static_cast<int>(data->sides),
      static_cast<int>(data->layer), static_cast<unsigned>(data->filled), data->name, data->owner,
      data->held);
}

void Hold(Handle instance, Handle other) {
  ShapeData *data = DataOf<ShapeData>(instance, shapeClass);
  LockObject(other);
  if (data->held != nullptr) UnlockObject(data->held);
  data->held = other;
}

void Drop(Handle instance) {
  ShapeData *data = DataOf<ShapeData>(instance, shapeClass);
  Handle held = data->held;
  data->held = nullptr;
  if (held != nullptr) UnlockObject(held);
}

std::int64_t ShapesDestroyed() { return shapesDestroyed; }

// ---- SquareZRK ----

void SquareConstructor(Handle instance) {
  SquareData *data = DataOf<SquareData>(instance, squareClass);
  data->side = 1.5;
  data->corner = 4;
  DataOf<ShapeData>(instance, shapeClass)->sides = 4;  // the base's block, by the base's offset
  Say("SquareZRK constructor %p: data at +%lld", instance,
      static_cast<long long>(squareClass.forSystemUse));
}

void SquareDestructor(Handle instance) {
  ++squaresDestroyed;
  Say("SquareZRK destructor %p: side %.3f", instance,
      DataOf<SquareData>(instance, squareClass)->side);
}

void DescribeSquare(Handle instance) {
  const SquareData *data = DataOf<SquareData>(instance, squareClass);
  Say("SquareZRK %p: side %.3f, corner %u, label %p", instance, data->side,
      static_cast<unsigned>(data->corner), data->label);
}

std::int64_t SquaresDestroyed() { return squaresDestroyed; }

// ---- the records ----

Property Stored(const char *name, const char *type, std::size_t param) {
  return PropertyRow(name, type, StandardAccessor(), StandardAccessor(),
                     static_cast<std::int32_t>(param));
}

template <typename F>
Method Member(F *function, const char *declaration) {
  return MethodRow(AsFunction(function), declaration);
}

// clang-format off
Property shapeProperties[] = {
    Stored("Filled", "Boolean",   offsetof(ShapeData, filled)),
    Stored("Layer",  "Int16",     offsetof(ShapeData, layer)),
    Stored("Sides",  "Int32",     offsetof(ShapeData, sides)),
    Stored("Serial", "Integer",   offsetof(ShapeData, serial)),
    Stored("Name",   "String",    offsetof(ShapeData, name)),
    Stored("Owner",  "ShapeZRK",  offsetof(ShapeData, owner)),
};
Method shapeMethods[] = {
    Member(Describe, "Describe()"),
    Member(Hold,     "Hold(other As ShapeZRK)"),
    Member(Drop,     "Drop()"),
};
Method shapeSharedMethods[] = {
    Member(ShapesDestroyed, "ShapesDestroyed() As Integer"),
};

Property squareProperties[] = {
    Stored("Side",   "Double", offsetof(SquareData, side)),
    Stored("Corner", "UInt8",  offsetof(SquareData, corner)),
    Stored("Label",  "String", offsetof(SquareData, label)),
    Stored("Weight", "UInt64", offsetof(SquareData, weight)),
    Stored("Tint",   "Color",  offsetof(SquareData, tint)),
};
Method squareMethods[] = {
    Member(DescribeSquare, "DescribeSquare()"),
};
Method squareSharedMethods[] = {
    Member(SquaresDestroyed, "SquaresDestroyed() As Integer"),
};
// clang-format on

Class MakeClass(const char *name, const char *superName, std::int64_t dataSize,
                void (*constructor)(Handle), void (*destructor)(Handle)) {
  Class c{};
  c.version = 13;
  c.name = name;
  c.superName = superName;
  c.dataSize = dataSize;
  c.constructor = constructor;
  c.destructor = destructor;
  return c;
}

template <std::size_t P, std::size_t M, std::size_t S>
Class WithMembers(Class c, Property (&properties)[P], Method (&methods)[M], Method (&shared)[S]) {
  c.properties = properties;
  c.propertyCount = P;
  c.methods = methods;
  c.methodCount = M;
  c.sharedMethods = shared;
  c.sharedMethodCount = S;
  return c;
}

Class shapeClass = WithMembers(
    MakeClass("ShapeZRK", nullptr, sizeof(ShapeData), ShapeConstructor, ShapeDestructor),
    shapeProperties, shapeMethods, shapeSharedMethods);
// Registered before its super-class: the host lays it out once it has both.
Class squareClass = WithMembers(
    MakeClass("SquareZRK", "ShapeZRK", sizeof(SquareData), SquareConstructor, SquareDestructor),
    squareProperties, squareMethods, squareSharedMethods);

}  // namespace

void RegisterInstanceParts() {
  RegisterRecord("PluginRegisterClass", &squareClass);
  RegisterRecord("PluginRegisterClass", &shapeClass);
}

}  // namespace sdk_style
