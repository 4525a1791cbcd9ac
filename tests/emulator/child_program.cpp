// The child that child_process_test.cpp starts: it does what its first
// argument says.
//   echo ARG...  each argument on a line of stdout, in brackets; "errors"
//                on stderr
//   many N       N bytes on stdout, more than a pipe holds
//   exit N       ends with status N
//   abort        ends by std::abort (POSIX: SIGABRT)
//   hang         sleeps until it is ended
//   stubborn     (POSIX) as hang, ignoring SIGTERM
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

[[noreturn]] void Hang() {
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

}  // namespace

int main(int argc, char **argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "echo") {
    for (int i = 2; i < argc; ++i) std::printf("[%s]\n", argv[i]);
    (void)std::fputs("errors\n", stderr);
    return 0;
  }
  if (command == "many" && argc > 2) {
    const std::string block(1000, 'x');
    for (long left = std::atol(argv[2]); left > 0; left -= 1000) {
      (void)std::fwrite(block.data(), 1, left < 1000 ? left : 1000, stdout);
    }
    return 0;
  }
  if (command == "exit" && argc > 2) return std::atoi(argv[2]);
  if (command == "abort") std::abort();
  if (command == "stubborn") (void)std::signal(SIGTERM, SIG_IGN);
  if (command == "hang" || command == "stubborn") Hang();
  (void)std::fputs("child_program: no such command\n", stderr);
  return 2;
}
