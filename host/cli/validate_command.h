// `plugin-host validate`: a battery of cases that any plug-in gets
// without a scenario of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zrk::host {

struct ValidateArguments {
  std::string library;
  std::string part;
  int strictness = 5;
  std::optional<std::uint64_t> seed;  // none: one is chosen, and printed
  double timeoutSeconds = 30.0;
  bool inProcess = false;
  std::string junit;                    // the JUnit XML file, if asked for
  std::optional<std::size_t> only;      // --case N: that case alone, here (as a child does)
  std::string without;                  // --without ENTRY: withheld from that case's start
  std::string application = "desktop";  // desktop, console or web: what the member cases play
};

// Prints one line per case and "N passed, N failed"; returns the exit
// status: 0 when every case passed, 1 else.  Throws std::runtime_error
// with one line when the input cannot be used.
int RunValidate(const ValidateArguments &arguments);

}  // namespace zrk::host
