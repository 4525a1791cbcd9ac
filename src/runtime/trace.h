// The debugger output channel and the debug switch.
//
// Diagnostics ("Error: ", "Warning: ") are written always.  Debug traces
// begin with "ZRK Debug: " and are written only by callers that find the
// switch on, tested afresh before each line:
//
//   if (DebugOn()) DebugTraceDouble("width", width);
#pragma once

#include <atomic>
#include <cstdint>

#include "entries/host_types.h"
#include "platform/export.h"

namespace zrk {

// Only 0 and 1 are stored.  Threads race on it by design, so it is a
// relaxed atomic byte: the same single load a plain byte would cost.
extern constinit ZRK_INTERNAL std::atomic<unsigned char> DebugSwitch;

inline bool DebugOn() { return DebugSwitch.load(std::memory_order_relaxed) != 0; }

// "ZRK Debug: ", handed to every trace format as its first argument.
extern constinit const char *const DebugPrefix;

// Formats into a zeroed 4096-byte stack buffer (longer text is cut to
// 4095 characters) and writes it as one message, without a line end.
// A %s argument must not be null; pass it through Shown().
void ReportMessage(const char *format, ...) __attribute__((format(printf, 1, 2)));

// An absent text renders as "(null)" on every C runtime.
inline const char *Shown(const char *text) { return text != nullptr ? text : "(null)"; }

// None of these tests the switch; callers do.  Null texts show "(null)".
void DebugTrace(const char *text);
void DebugTraceString(const char *label, const char *text);
void DebugTraceStrings(const char *label, const char *text1, const char *text2);
void DebugTraceUnsigned(const char *label, std::uint32_t value);
void DebugTraceDouble(const char *label, double value);
void DebugTracePointer(const char *label, const void *value);
void DebugTraceInt64(const char *label, std::int64_t value);

// The accessors of the hidden shared property "Debugging".
HostBoolean GetDebugging();
void SetDebugging(HostBoolean value);

}  // namespace zrk
