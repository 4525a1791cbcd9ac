// How the emulator shows its values, the same on every platform: in
// transcripts, in the notes of event handlers called and in lines about
// handles.  Results by channel or by declared type, handles by the
// emulator's ids, texts as text/quoted_text.h quotes them.
#pragma once

#include <string>

#include "host/lib/calls/member_call.h"
#include "host/lib/declarations/value_types.h"
#include "host/lib/emulator.h"

namespace zrk::host {

// True, False, or True with the byte when it is neither 0 nor 1.
std::string FormatBoolean(unsigned char value);

// "#3 "text"", "#1 ProbeZRK", "#4 array of kind 4, upper bound -1", "Nil".
std::string DescribeHandle(const void *handle);
std::string DescribeString(const StringValue &value);
// A Variant's kind and value: Int64 5, Double 2.5, Boolean True,
// String "text" (with its encoding), Currency 1.5, Nil.
std::string DescribeVariantValue(const VariantValue &value);

std::string DescribeValue(const Value &value);
// A value as its declared type shows it: 18446744073709551615 for a
// UInt64, 1.5 for a Currency of 15000, &cFF8000 for a Color, the shortest
// text of the float for a Single, CString "text" and WString "text" for
// the bytes a pointer of those types points at.
std::string DescribeValueAs(const Value &value, ValueType type);

// "RuntimeException, Message "boom", ErrorNumber 42".
std::string DescribeException(const RaisedException &exception);

}  // namespace zrk::host
