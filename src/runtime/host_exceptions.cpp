#include "runtime/host_exceptions.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "runtime/host_strings.h"
#include "runtime/scoped_handles.h"
#include "runtime/trace.h"

namespace zrk {

namespace {

constexpr char kRuntimeException[] = "RuntimeException";
constexpr char kOutOfBoundsException[] = "OutOfBoundsException";

template <typename T>
bool Is(const std::exception &error) {
  return dynamic_cast<const T *>(&error) != nullptr;
}

struct Translation {
  bool (*matches)(const std::exception &error);
  const char *prefix;
  const char *hostClass;
};

// Tested from the top: the first row the dynamic type matches wins, so
// a derived type takes its base's row.  The last row takes the rest.
// clang-format off
constexpr Translation kTranslations[] = {
    {.matches = Is<std::bad_alloc>,       .prefix = "Failed to allocate memory",   .hostClass = "OutOfMemoryException"},
    {.matches = Is<std::range_error>,     .prefix = "C++ reports range error",     .hostClass = kOutOfBoundsException},
    {.matches = Is<std::out_of_range>,    .prefix = "C++ reports range error",     .hostClass = kOutOfBoundsException},
    {.matches = Is<std::overflow_error>,  .prefix = "C++ reports overflow error",  .hostClass = kOutOfBoundsException},
    {.matches = Is<std::underflow_error>, .prefix = "C++ reports underflow error", .hostClass = kOutOfBoundsException},
    {.matches = Is<std::bad_cast>,        .prefix = "C++ Illegal Cast Exception",  .hostClass = "IllegalCastException"},
    {.matches = Is<std::exception>,       .prefix = "C++ Exception",               .hostClass = kRuntimeException},
};
// clang-format on

const Translation &TranslationOf(const std::exception &error) {
  for (const Translation &row : kTranslations) {
    if (row.matches(error)) return row;
  }
  return kTranslations[std::size(kTranslations) - 1];
}

// Used for the message when no block can be had, as when memory has run
// out; a longer description is cut.
constexpr std::size_t kFallbackMessageCapacity = 512;

}  // namespace

void RaiseHostException(const char *className, const char *message, TextEncodingCode) {
  // Built before the instance is asked for; released last.
  const ScopedHostString text(CString2RB(message, kREALTextEncodingUTF8));
  HostObject instance = className != nullptr ? PluginNewInstance(className) : nullptr;
  if (instance == nullptr) instance = PluginNewInstance(kRuntimeException);
  if (instance == nullptr) return;
  const ScopedHostObject exception(instance);
  // The setters' answers tell the plug-in nothing it could act on.
  (void)REALSetPropValueString(instance, "Message", text.get());
  (void)REALSetPropValueInteger(instance, "ErrorNumber", 0);
  RuntimeRaiseException(instance);
}

void RaiseOutOfBoundsException(const char *message) {
  RaiseHostException(kOutOfBoundsException, message, kREALTextEncodingASCII);
}

void TranslateLibraryException(const std::exception &error) {
  // Asked once, before any type test.
  const char *description = error.what();
  const std::size_t length = description != nullptr ? std::strlen(description) : 0;
  const Translation &row = TranslationOf(error);

  const std::size_t prefixLength = std::strlen(row.prefix);
  const std::size_t needed = prefixLength + (length != 0 ? 2 + length : 1) + 1;
  const ZeroedBlock block(static_cast<std::int64_t>(needed));
  char fallback[kFallbackMessageCapacity];
  char *message = block ? static_cast<char *>(block.get()) : fallback;
  const std::size_t capacity = block ? needed : sizeof fallback;
  if (length != 0) {
    (void)std::snprintf(message, capacity, "%s: %s", row.prefix, description);
  } else {
    (void)std::snprintf(message, capacity, "%s.", row.prefix);
  }

  if (row.hostClass == kOutOfBoundsException) {
    RaiseOutOfBoundsException(message);
  } else {
    RaiseHostException(row.hostClass, message, kREALTextEncodingASCII);
  }
}

void RaiseUnnamedException() {
  if (DebugOn()) DebugTrace("Unnamed C++ Exception.");
  RaiseHostException(kRuntimeException, "Sorry, but there was an unnamed C++ Exception.",
                     kREALTextEncodingASCII);
}

}  // namespace zrk
