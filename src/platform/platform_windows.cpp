// Windows: the real debugger output channel, the global heap, and a
// load-time entry that only turns off thread notifications.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/alloc_faults.h"
#include "platform/platform.h"

namespace zrk::platform {

void WriteDebugMessage(const char *text) { OutputDebugStringA(text); }

void *AllocateZeroed(std::size_t size) {
  if (AllocationShouldFail()) return nullptr;
  void *block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size == 0 ? 1 : size);
  NoteBlockGiven(block);
  return block;
}

void FreeZeroed(void *block) {
  if (block == nullptr) return;
  NoteBlockTakenBack(block);
  GlobalFree(block);
}

// No leak checker runs on Windows builds.
void KeepForever(const void *) {}

bool ReadEnvironment(const char *name, char *buffer, std::size_t capacity) {
  if (capacity == 0) return false;
  SetLastError(0);
  const DWORD got = GetEnvironmentVariableA(name, buffer, static_cast<DWORD>(capacity));
  if (got == 0) {
    // A set but empty variable also gives 0; only "not found" is unset.
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
    buffer[0] = '\0';
    return true;
  }
  return got < capacity;
}

}  // namespace zrk::platform

// At process attach: no thread notifications (the library keeps no
// per-thread state; the answer is not looked at, since a DLL with static
// TLS gets FALSE here by design), and the module is pinned.  Pinning
// keeps the image mapped after FreeLibrary: the host goes on referring to
// the definition records, and the C++ runtime leaves a per-thread
// destructor registered that would otherwise run in an unmapped image at
// process exit.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    HMODULE pinned = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&DllMain), &pinned);
  }
  return TRUE;
}
