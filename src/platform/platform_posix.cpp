// POSIX has no debugger output channel.  A host process that wants the
// messages exports `OutputDebugStringA` itself (the emulator and the test
// programs do); otherwise each message goes to stderr with a newline as
// the separator, in one write so that concurrent messages do not mix.
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

// AddressSanitizer brings LeakSanitizer, which can be told what is kept.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define ZRK_LEAK_CHECKER 1
#endif
#endif

#include "platform/alloc_faults.h"
#include "platform/platform.h"

extern "C" __attribute__((weak)) void OutputDebugStringA(const char *text);

namespace zrk::platform {

void WriteDebugMessage(const char *text) {
  if (OutputDebugStringA != nullptr) {
    OutputDebugStringA(text);
    return;
  }
  char line[4097];
  std::size_t length = std::strlen(text);
  if (length > sizeof line - 1) length = sizeof line - 1;
  // Not zero-terminated on purpose: it ends in the separator.
  std::memcpy(line, text, length);  // NOLINT(bugprone-not-null-terminated-result)
  line[length] = '\n';
  const ssize_t written = write(STDERR_FILENO, line, length + 1);
  (void)written;  // nowhere left to report a failed diagnostic
}

void *AllocateZeroed(std::size_t size) {
  if (AllocationShouldFail()) return nullptr;
  void *block = std::calloc(1, size == 0 ? 1 : size);
  NoteBlockGiven(block);
  return block;
}

void FreeZeroed(void *block) {
  NoteBlockTakenBack(block);
  std::free(block);
}

void KeepForever(const void *block) {
#if defined(ZRK_LEAK_CHECKER)
  __lsan_ignore_object(block);
#else
  (void)block;
#endif
}

bool ReadEnvironment(const char *name, char *buffer, std::size_t capacity) {
  const char *value = std::getenv(name);
  if (value == nullptr) return false;
  const std::size_t length = std::strlen(value);
  if (length + 1 > capacity) return false;
  std::memcpy(buffer, value, length + 1);
  return true;
}

}  // namespace zrk::platform
