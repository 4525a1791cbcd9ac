// How a transcript shows values and channel lines, the same on every
// platform: results by channel, handles by the emulator's ids, and in a
// channel line every pointer the platform's own %p printed for a handle
// the emulator knows, as <#id> (and the null pointer as <nil>).
#pragma once

#include <string>

#include "host/lib/calls/member_call.h"
#include "host/lib/declarations/value_types.h"
#include "host/lib/emulator.h"
#include "host/lib/text/number_format.h"

namespace zrk::host {

// True, False, or True with the byte when it is neither 0 nor 1.
std::string FormatBoolean(unsigned char value);

// "#3 "text"", "#1 ProbeZRK", "#4 array of kind 4, upper bound -1", "Nil".
std::string DescribeHandle(const void *handle);
std::string DescribeString(const StringValue &value);
// A Variant's value: "text" (with its encoding), 5, 2.5, True, Nil.
std::string DescribeVariantValue(const PropertyValue &value);

std::string DescribeValue(const Value &value);
// A value as its declared type shows it: 18446744073709551615 for a
// UInt64, 1.5 for a Currency of 15000, &cFF8000 for a Color, the shortest
// text of the float for a Single, CString "text" and WString "text" for
// the bytes a pointer of those types points at.
std::string DescribeValueAs(const Value &value, ValueType type);

// "RuntimeException, Message "boom", ErrorNumber 42".
std::string DescribeException(const RaisedException &exception);

// The channel line with known handles' pointers replaced.
std::string ShowHandlesIn(const std::string &line);

}  // namespace zrk::host
