#!/usr/bin/env bash
# The shipped ARM64 build's test programs and golden suite under emulated
# Windows on ARM64.  Sets up the emulation first, and on every way out
# stops the root's wine server and undoes the mounts.
set -uo pipefail
cd "$(dirname "$0")/.."
here="$PWD"
ROOT="${ZRK_ARM64_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/zrk-arm64-root}"
./scripts/setup-arm64-wine.sh || exit 1

cleanup() {
  chroot "$ROOT" /usr/bin/env HOME=/root WINEPREFIX=/root/.wine-zrk /usr/lib/wine/wineserver -k \
    >/dev/null 2>&1 || true
  for m in "$ROOT$here" "$ROOT/dev" "$ROOT/proc"; do
    mountpoint -q "$m" && umount -l "$m"
  done
  return 0
}
trap cleanup EXIT

JOBS="${JOBS:-$(nproc)}"
cmake --preset win-arm64-tests >/dev/null && cmake --build build/win-arm64-tests -j "$JOBS" || exit 1
# A first start makes the wine prefix; it must not race in parallel tests.
./scripts/wine-arm64-run cmd /c exit >/dev/null 2>&1 || true
ctest --test-dir build/win-arm64-tests --output-on-failure -j "$JOBS"
