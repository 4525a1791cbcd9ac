#include "runtime/trace.h"

#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"

namespace zrk {

constinit std::atomic<unsigned char> DebugSwitch{0};

constinit const char *const DebugPrefix = "ZRK Debug: ";

void ReportMessage(const char *format, ...) {
  char buffer[4096] = {};
  va_list args;
  va_start(args, format);
  // The result is not looked at: the zeroed buffer is terminated anyway.
  (void)std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // Some C runtimes leave a full buffer unterminated on truncation.
  buffer[sizeof buffer - 1] = '\0';
  platform::WriteDebugMessage(buffer);
}

void DebugTrace(const char *text) { ReportMessage("%s%s", DebugPrefix, TextOrNull(text)); }

void DebugTraceString(const char *label, const char *text) {
  ReportMessage("%s%s %s", DebugPrefix, TextOrNull(label), TextOrNull(text));
}

void DebugTraceStrings(const char *label, const char *text1, const char *text2) {
  ReportMessage("%s%s %s, %s", DebugPrefix, TextOrNull(label), TextOrNull(text1),
                TextOrNull(text2));
}

void DebugTraceUnsigned(const char *label, std::uint32_t value) {
  ReportMessage("%s%s %u", DebugPrefix, TextOrNull(label), static_cast<unsigned>(value));
}

void DebugTraceDouble(const char *label, double value) {
  ReportMessage("%s%s %f", DebugPrefix, TextOrNull(label), value);
}

void DebugTracePointer(const char *label, const void *value) {
  ReportMessage("%s%s %p", DebugPrefix, TextOrNull(label), value);
}

void DebugTraceInt64(const char *label, std::int64_t value) {
  ReportMessage("%s%s %lld", DebugPrefix, TextOrNull(label), static_cast<long long>(value));
}

HostBoolean GetDebugging() { return DebugSwitch.load(std::memory_order_relaxed); }

void SetDebugging(HostBoolean value) {
  DebugSwitch.store(value != 0 ? 1 : 0, std::memory_order_relaxed);
}

}  // namespace zrk
