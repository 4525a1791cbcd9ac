#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "host/lib/platform/library_image.h"
#include "host/lib/platform/plugin_file.h"

namespace zrk::host {

namespace {

#if defined(_M_ARM64) || defined(__aarch64__)
constexpr std::uint16_t kOwnMachine = kPeMachineArm64;
#else
constexpr std::uint16_t kOwnMachine = kPeMachineAmd64;
#endif

Result<void> CheckFile(const std::string &file) {
  std::error_code failure;
  const std::uintmax_t size = std::filesystem::file_size(file, failure);
  std::ifstream in(file, std::ios::binary);
  if (failure || !in) return Failure("cannot open the file");
  std::vector<unsigned char> head(size < kLibraryHeadBytes ? static_cast<std::size_t>(size)
                                                           : kLibraryHeadBytes);
  in.read(reinterpret_cast<char *>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return CheckPluginImage(head, size);
}

std::string Reason(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_MOD_NOT_FOUND:
      return "no such file, or a library it needs is missing";
    case ERROR_BAD_EXE_FORMAT:
      return "not a library for this machine";
    default:
      return "error " + std::to_string(code);
  }
}

}  // namespace

Result<void> CheckPluginImage(std::span<const unsigned char> head, std::uint64_t size) {
  return CheckPeImage(head, size, kOwnMachine);
}

Result<void *> OpenPluginMain(const std::string &file) {
  if (const Result<void> checked = CheckFile(file); !checked) return checked.Error();
  // No dialog box for a file that is not a library.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE library = LoadLibraryA(file.c_str());
  const DWORD code = GetLastError();
  SetErrorMode(previous);
  if (library == nullptr) return Failure(Reason(code));
  void *main = reinterpret_cast<void *>(GetProcAddress(library, "REALPluginMain"));
  if (main == nullptr) return Failure("no REALPluginMain in it");
  return main;
}

}  // namespace zrk::host
