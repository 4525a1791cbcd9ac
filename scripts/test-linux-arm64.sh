#!/usr/bin/env bash
# The shipped Linux ARM64 library's tests under qemu-user: the linux-arm64
# preset builds the library and plugin-host (which plays the golden
# scenarios) for ARM64 Linux, and ctest runs each program through
# scripts/qemu-arm64-run with the emulated arm64 root as its C library
# (set up first if missing).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
./scripts/setup-arm64-wine.sh || exit 1
JOBS="${JOBS:-$(nproc)}"
cmake --preset linux-arm64 >/dev/null && cmake --build --preset linux-arm64 -j "$JOBS" || exit 1
ctest --preset linux-arm64 -j "$JOBS"
