// The types a declaration can name, as the host passes and stores them:
// one table, one row per type name.  Every name not in the table is a
// class (an object handle), and so is every array.
//
//   declared type                    passed in                 width
//   Boolean                          integer register          1 (the low byte)
//   Int8 UInt8 Int16 UInt16          integer register          1, 2
//   Int32 UInt32                     integer register          4
//   Integer Int64 UInt64             integer register          8
//   Currency                         integer register          8 (value times 10,000)
//   Color                            integer register          4
//   Single                           single-precision register 4
//   Double                           double-precision register 8
//   Ptr CString WString              integer register          8 (a pointer)
//   String Text                      integer register          8 (a string handle)
//   Variant Auto Object, classes     integer register          8 (an object handle)
//
// A narrower value travels extended to the whole register (sign-extended
// when signed), and a result is read at its width alone.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/lib/declarations/declaration.h"

namespace zrk::host {

enum class ValueType : unsigned char {
  Boolean,
  Int8,
  UInt8,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Currency,
  Color,
  Single,
  Double,
  Ptr,
  CString,
  WString,
  String,
  Text,
  Variant,
  Auto,
  Object,  // Object itself, any class, any array
};

// The register a value travels in, in every calling convention the
// emulator runs under (x86-64 System V, Windows x64, AArch64).
enum class RegisterClass : unsigned char { Integer, Single, Double };

struct ValueTypeInfo {
  const char *name;  // the declared name, matched in any letter case
  ValueType type;
  RegisterClass passedIn;
  unsigned char width;  // bytes passed, returned and stored
  bool isSigned;        // extended with its sign to the whole register
  Channel channel;      // how the emulator holds such a value
};

// The type a declaration names; classes and arrays are Object.
ValueType TypeOf(const TypeRef &type);
ValueType TypeNamed(std::string_view name);
const ValueTypeInfo &InfoOf(ValueType type);
inline Channel ChannelOfType(ValueType type) { return InfoOf(type).channel; }
const char *TypeName(ValueType type);  // "Int8", ..., "Object"

// Types whose values are handles the host counts (strings, objects, arrays).
inline bool IsHandleType(ValueType type) { return type >= ValueType::String; }

}  // namespace zrk::host
