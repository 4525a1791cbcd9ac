// Loads the plug-in as a host that has no OutputDebugStringA of its own,
// with tracing asked for, and checks what start-up wrote to stderr: each
// message whole, followed by exactly one newline.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double HostVersion() { return 2021.03; }

// A host that answers nothing but its version.
void *Resolve(const char *name) {
  if (std::strcmp(name, "REALGetRBVersion") == 0) return reinterpret_cast<void *>(&HostVersion);
  return nullptr;
}

using PluginMain = void (*)(void *(*)(const char *));

// What the plug-in writes to stderr while `run` runs.
std::string CaptureStderr(PluginMain run) {
  std::FILE *capture = std::tmpfile();
  if (capture == nullptr) return "(no temporary file)";
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(capture), STDERR_FILENO);
  run(&Resolve);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string text;
  std::rewind(capture);
  for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture)) {
    text.push_back(static_cast<char>(c));
  }
  std::fclose(capture);
  return text;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zrk_stderr_host LIBRARY\n");
    return 2;
  }
  setenv("ZRKDEBUG", "1", 1);
  void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 2;
  }
  const auto run = reinterpret_cast<PluginMain>(dlsym(library, "REALPluginMain"));
  if (run == nullptr) {
    std::fprintf(stderr, "no REALPluginMain in %s\n", argv[1]);
    return 2;
  }
  const std::string written = CaptureStderr(run);
  const std::string expected = "Loading NSControl in Xojo 2021.03 and plugin SDK version 13...\n";
  if (written != expected) {
    std::fprintf(stderr, "expected on stderr:\n[%s]\ngot:\n[%s]\n", expected.c_str(),
                 written.c_str());
    return 1;
  }
  std::printf("stderr carried the loading line\n");
  return 0;
}
