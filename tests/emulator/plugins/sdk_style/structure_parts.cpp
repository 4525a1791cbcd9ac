// The structure part of the test plug-in: structures of mixed field
// widths, a fixed string and one of 272 bytes, passed ByRef and by value
// and returned, and enumerations of a module and of a class.  Each
// by-value member answers with the argument after its structures, so a
// structure given the wrong registers shifts that argument and shows.
// As Xojo code sees it:
//
//   Module StructuresModule
//     Structure TestStructure: Name As String * 256, Id As Int64, Count As Int32, Flag As Boolean
//     Structure Mixed: Kind As UInt8, Title As String * 12, Area As Int32, Ratio As Double,
//                      Tag As Int16, Values(2) As Int16, Fruit As Fruit
//     Structure Point: X As Int32, Y As Int32
//     Structure Pair: A As Single, B As Single
//     Structure Span: Start As Int64, Length As Double
//     Structure Broken: Name As String            ' no size: cannot be laid out
//     Enum Fruit As UInt8: Apple, Pear = 12, Plum
//     Sub Fill(ByRef t As TestStructure, id As Int64)
//     Sub Stamp(ByRef m As Mixed, fruit As UInt8)
//     Sub Mirror(ByRef p As Point)
//     Function Measure(p As Point, s As Span, after As Int32) As Int64
//     Function Spread(q As Pair, after As Double) As Double
//     Function Origin(x As Int32, y As Int32) As Point
//     Function Blank(id As Int64) As TestStructure
//     Function Total(t As TestStructure, after As Int64) As Int64
//     Sub Take(b As Broken)
//     Function Next(f As Fruit) As Fruit
//     Sub Turn(ByRef d As StructuresZRK.Direction, by As Int32)
//   Class StructuresZRK
//     Enum Direction: North, East = 90, South = &hB4, West
//     Property Heading As Direction           ' an Integer to its accessors
//     Shared Property Corner As Point         ' no property of a structure is read
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "plugin_records.h"

namespace sdk_style {

namespace {

// The C layouts the host must match, field for field.
struct TestStructure {
  unsigned char name[256];  // String * 256: a length byte, then the bytes
  std::int64_t id;
  std::int32_t count;
  unsigned char flag;
};
static_assert(sizeof(TestStructure) == 272 && offsetof(TestStructure, flag) == 268);

struct Mixed {
  std::uint8_t kind;
  unsigned char title[12];
  std::int32_t area;
  double ratio;
  std::int16_t tag;
  std::int16_t values[3];
  std::uint8_t fruit;
};
static_assert(sizeof(Mixed) == 48 && offsetof(Mixed, area) == 16 && offsetof(Mixed, fruit) == 40);

struct Point {
  std::int32_t x;
  std::int32_t y;
};
struct Pair {
  float a;
  float b;
};
struct Span {
  std::int64_t start;
  double length;
};

// Writes a length-prefixed text into a String * N field.
template <std::size_t N>
void PutText(unsigned char (&field)[N], const char *text) {
  const std::size_t length = std::strlen(text);
  field[0] = static_cast<unsigned char>(length);
  std::memcpy(field + 1, text, length);
}

// Every one of the 272 bytes: a slot of any other size would be overrun.
void Fill(TestStructure *t, std::int64_t id) {
  std::memset(t, 0, sizeof *t);
  PutText(t->name, "filled");
  t->id = id;
  t->count = static_cast<std::int32_t>(sizeof *t);
  t->flag = 1;
}

void Stamp(Mixed *m, std::uint8_t fruit) {
  m->kind = 7;
  PutText(m->title, "stamped");
  m->area = -5;
  m->ratio = 2.5;
  m->tag = 300;
  m->values[0] = 1;
  m->values[1] = -2;
  m->values[2] = 3;
  m->fruit = fruit;
}

void Mirror(Point *p) {
  const std::int32_t x = p->x;
  p->x = -p->y - 1;
  p->y = x + 2;
}

std::int64_t Measure(Point p, Span s, std::int32_t after) {
  return p.x + p.y + s.start + static_cast<std::int64_t>(s.length) + after;
}

double Spread(Pair q, double after) { return q.a + q.b + after; }

Point Origin(std::int32_t x, std::int32_t y) { return {.x = x, .y = y}; }

TestStructure Blank(std::int64_t id) {
  TestStructure t;
  Fill(&t, id);
  PutText(t.name, "blank");
  return t;
}

std::int64_t Total(TestStructure t, std::int64_t after) { return t.id + t.count + after; }

void Take(const char *) {}

// An enumeration travels as its type: Fruit as a UInt8, Direction as an
// Integer.
std::uint8_t Next(std::uint8_t f) { return static_cast<std::uint8_t>(f + 1); }
void Turn(std::int64_t *d, std::int32_t by) { *d = (*d + by) % 360; }

std::int64_t heading = 0;
std::int64_t GetHeading(Handle, std::int32_t) { return heading; }
void SetHeading(Handle, std::int32_t, std::int64_t value) { heading = value % 360; }
Point GetCorner() { return {.x = 1, .y = 2}; }

// ---- the records ----

const char *testFields[] = {"Name As String * 256", "Id As Int64", "Count As Int32",
                            "Flag As Boolean"};
const char *mixedFields[] = {"Kind As UInt8",   "Title As String * 12", "Area As Int32",
                             "Ratio As Double", "Tag As Int16",         "Values(2) As Int16",
                             "Fruit As Fruit"};
const char *pointFields[] = {"X As Int32", "Y As Int32"};
const char *pairFields[] = {"A As Single", "B As Single"};
const char *spanFields[] = {"Start As Int64", "Length As Double"};
const char *brokenFields[] = {"Name As String"};

Structure StructureRow(const char *name, const char **fields, std::size_t count) {
  return {.name = name,
          .flags = 0,
          .reserved = 0,
          .fields = fields,
          .fieldCount = count,
          .attributeCount = 0,
          .attributes = nullptr};
}

// clang-format off
Structure structures[] = {
    StructureRow("TestStructure", testFields,   std::size(testFields)),
    StructureRow("Mixed",         mixedFields,  std::size(mixedFields)),
    StructureRow("Point",         pointFields,  std::size(pointFields)),
    StructureRow("Pair",          pairFields,   std::size(pairFields)),
    StructureRow("Span",          spanFields,   std::size(spanFields)),
    StructureRow("Broken",        brokenFields, std::size(brokenFields)),
};

const char *fruitFields[] = {"Apple", "Pear = 12", "Plum"};
const char *directionFields[] = {"North", "East = 90", "South = &hB4", "West"};

Enumeration moduleEnums[] = {
    {.name = "Fruit", .type = "UInt8", .flags = 0, .reserved = 0, .fields = fruitFields,
     .fieldCount = std::size(fruitFields), .attributeCount = 0, .attributes = nullptr},
};
Enumeration classEnums[] = {
    {.name = "Direction", .type = nullptr, .flags = 0, .reserved = 0, .fields = directionFields,
     .fieldCount = std::size(directionFields), .attributeCount = 0, .attributes = nullptr},
};

Method methods[] = {
    MethodRow(AsFunction(&Fill),    "Fill(ByRef t As TestStructure, id As Int64)"),
    MethodRow(AsFunction(&Stamp),   "Stamp(ByRef m As Mixed, fruit As UInt8)"),
    MethodRow(AsFunction(&Mirror),  "Mirror(ByRef p As Point)"),
    MethodRow(AsFunction(&Measure), "Measure(p As Point, s As Span, after As Int32) As Int64"),
    MethodRow(AsFunction(&Spread),  "Spread(q As Pair, after As Double) As Double"),
    MethodRow(AsFunction(&Origin),  "Origin(x As Int32, y As Int32) As Point"),
    MethodRow(AsFunction(&Blank),   "Blank(id As Int64) As TestStructure"),
    MethodRow(AsFunction(&Total),   "Total(t As TestStructure, after As Int64) As Int64"),
    MethodRow(AsFunction(&Take),    "Take(b As Broken)"),
    MethodRow(AsFunction(&Next),    "Next(f As Fruit) As Fruit"),
    MethodRow(AsFunction(&Turn),    "Turn(ByRef d As StructuresZRK.Direction, by As Int32)"),
};
// clang-format on

Property classProperties[] = {
    PropertyRow("Heading", "Direction", AsFunction(&GetHeading), AsFunction(&SetHeading), 0),
};
Property classSharedProperties[] = {
    PropertyRow("Corner", "StructuresModule.Point", AsFunction(&GetCorner), nullptr, 0),
};

Module13 module = {
    .version = 13,
    .reserved0 = 0,
    .name = "StructuresModule",
    .methods = methods,
    .methodCount = std::size(methods),
    .constants = nullptr,
    .constantCount = 0,
    .properties = nullptr,
    .propertyCount = 0,
    .structures = structures,
    .structureCount = std::size(structures),
    .enums = moduleEnums,
    .enumCount = std::size(moduleEnums),
    .attributes = nullptr,
    .attributeCount = 0,
    .delegates = nullptr,
    .delegateCount = 0,
    .namespaceMembers = {},
};

Class structuresClass = {
    .version = 13,
    .reserved0 = 0,
    .name = "StructuresZRK",
    .superName = nullptr,
    .dataSize = 0,
    .forSystemUse = 0,
    .constructor = nullptr,
    .destructor = nullptr,
    .properties = classProperties,
    .propertyCount = std::size(classProperties),
    .methods = nullptr,
    .methodCount = 0,
    .events = nullptr,
    .eventCount = 0,
    .eventInstances = nullptr,
    .eventInstanceCount = 0,
    .reserved1 = nullptr,
    .attributes = nullptr,
    .attributeCount = 0,
    .constants = nullptr,
    .constantCount = 0,
    .flags = 0,
    .reserved2 = 0,
    .sharedProperties = classSharedProperties,
    .sharedPropertyCount = std::size(classSharedProperties),
    .sharedMethods = nullptr,
    .sharedMethodCount = 0,
    .delegates = nullptr,
    .delegateCount = 0,
    .enums = classEnums,
    .enumCount = std::size(classEnums),
};

}  // namespace

void RegisterStructureParts() {
  heading = 0;
  RegisterRecord("PluginRegisterModule", &module);
  RegisterRecord("PluginRegisterClass", &structuresClass);
}

}  // namespace sdk_style
