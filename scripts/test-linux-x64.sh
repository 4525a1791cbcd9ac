#!/usr/bin/env bash
# The shipped Linux x86-64 library's tests.  The part runs on this machine
# as it is, so the native tree's programs (plugin-host, which also plays
# the golden scenarios, and the stderr host) test it: the linux-x64 preset builds the part alone,
# the linux tree (built first if it is not) is told where the part is, and
# ctest runs the part tests against it (label "linux64").
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
JOBS="${JOBS:-$(nproc)}"
part="$PWD/build/linux-x64/libZRKNSControl.Linux64.so"
cmake --preset linux-x64 >/dev/null && cmake --build --preset linux-x64 -j "$JOBS" || exit 1
if [ ! -f build/linux/CMakeCache.txt ]; then
  cmake --preset linux >/dev/null || exit 1
fi
cmake build/linux -DZRK_LINUX64_PART="$part" >/dev/null &&
  cmake --build build/linux -j "$JOBS" --target part_tests || exit 1
ctest --test-dir build/linux -L '^linux64$' -j "$JOBS" --output-on-failure --no-tests=error
