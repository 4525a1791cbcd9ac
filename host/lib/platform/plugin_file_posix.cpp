#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "host/lib/platform/fault_report.h"
#include "host/lib/platform/library_image.h"
#include "host/lib/platform/plugin_file.h"

namespace zrk::host {

namespace {

#if defined(__x86_64__)
constexpr std::uint16_t kOwnMachine = kElfMachineX86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kOwnMachine = kElfMachineAArch64;
#else
#error "plugin-host knows the ELF machine of x86-64 and ARM64 only"
#endif

// Opened without blocking (a FIFO would wait for a writer) and judged by
// what the descriptor is, so that what is read is what was judged.
Result<void> CheckFile(const std::string &file) {
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failure("cannot open the file");
  struct stat info {};
  Result<void> checked;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    checked = Failure("not a file");
  } else {
    const auto size = static_cast<std::uint64_t>(info.st_size);
    std::vector<unsigned char> head(size < kLibraryHeadBytes ? size : kLibraryHeadBytes);
    std::size_t got = 0;
    while (got < head.size()) {
      const ssize_t n = pread(fd, head.data() + got, head.size() - got, static_cast<off_t>(got));
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    head.resize(got);
    checked = CheckPluginImage(head, size);
  }
  (void)close(fd);
  return checked;
}

}  // namespace

Result<void> CheckPluginImage(std::span<const unsigned char> head, std::uint64_t size) {
  return CheckElfImage(head, size, kOwnMachine);
}

Result<void *> OpenPluginMain(const std::string &file) {
  if (const Result<void> checked = CheckFile(file); !checked) return checked.Error();
  void *library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror names the file first; the caller names it already.
    const char *said = dlerror();
    std::string reason = said != nullptr ? said : "not a library";
    if (reason.rfind(file + ": ", 0) == 0) reason.erase(0, file.size() + 2);
    return Failure(reason);
  }
  // Mapped: a package's private copy is no longer needed on disk.
  LoadedFaultCleanupFile(file);
  void *main = dlsym(library, "REALPluginMain");
  if (main == nullptr) return Failure("no REALPluginMain in it");
  return main;
}

}  // namespace zrk::host
