// The framework functions REALLoadGlobalMethod hands out, each with the C
// shape its prototype implies: a String is a string handle (a String
// result is a new one that the plug-in owns), an Integer 64 bits, a
// Variant an object handle.  Every one takes the state's lock itself and
// writes one line to the call log.
#pragma once

#include <cstdint>

namespace zrk::host::internal::framework_function {

using Handle = void *;

// strings (framework_string_functions.cpp)
std::int64_t Len(Handle s);
std::int64_t LenB(Handle s);
Handle Left(Handle s, std::int64_t count);
Handle Right(Handle s, std::int64_t count);
Handle Mid(Handle s, std::int64_t start);
Handle MidLength(Handle s, std::int64_t start, std::int64_t length);
std::int64_t InStr(Handle source, Handle find);
std::int64_t InStrFrom(std::int64_t start, Handle source, Handle find);
Handle Replace(Handle source, Handle from, Handle to);
Handle ReplaceAll(Handle source, Handle from, Handle to);
Handle Uppercase(Handle s);
Handle Lowercase(Handle s);
Handle Trim(Handle s);
std::int64_t CountFields(Handle source, Handle delimiter);
Handle NthField(Handle source, Handle delimiter, std::int64_t n);
Handle StrOfDouble(double value);
Handle StrOfInteger(std::int64_t value);
double Val(Handle s);
Handle Format(double value, Handle pattern);
Handle Chr(std::int64_t code);
std::int64_t Asc(Handle s);

// the rest (framework_system_functions.cpp)
std::int64_t VarType(Handle value);
void MsgBox(Handle s);
std::int64_t Ticks();
double Microseconds();

}  // namespace zrk::host::internal::framework_function
