// A host that loads the plug-in, lets it throw and catch an exception,
// unloads it and exits.  A clean exit (status 0) is the test.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: unload_host PLUGIN.dll\n");
    return 2;
  }
  HMODULE plugin = LoadLibraryA(argv[1]);
  if (plugin == nullptr) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 2;
  }
  using Probe = int (*)();
  const auto probe = reinterpret_cast<Probe>(GetProcAddress(plugin, "ZRKTestThrowAndCatch"));
  if (probe == nullptr || probe() != 1) {
    std::fprintf(stderr, "the test entry is missing or failed\n");
    return 2;
  }
  if (!FreeLibrary(plugin)) {
    std::fprintf(stderr, "FreeLibrary failed\n");
    return 2;
  }
  std::printf("unloaded\n");
  return 0;
}
