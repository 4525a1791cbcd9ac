// Windows: OutputDebugStringA raises DBG_PRINTEXCEPTION_C; a vectored
// handler sees it first, takes the text and lets the program go on.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>

#include "host/lib/platform/debug_channel.h"

namespace zrk::host {

namespace {

constexpr DWORD kDebugPrintException = 0x40010006;

LONG CALLBACK OnException(EXCEPTION_POINTERS *info) {
  const EXCEPTION_RECORD *record = info->ExceptionRecord;
  if (record->ExceptionCode != kDebugPrintException || record->NumberParameters < 2) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  ReceiveDebugMessage(reinterpret_cast<const char *>(record->ExceptionInformation[1]));
  return EXCEPTION_CONTINUE_EXECUTION;
}

std::atomic<bool> listening{false};

}  // namespace

void ListenToDebugChannel() {
  if (!listening.exchange(true)) AddVectoredExceptionHandler(1, OnException);
}

}  // namespace zrk::host
