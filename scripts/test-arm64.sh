#!/usr/bin/env bash
# The shipped ARM64 build's test programs and golden suite under emulated
# Windows on ARM64.  Sets up the emulation first, then runs in a mount
# namespace of its own: the mounts it makes into the shared root are seen
# by this run alone and vanish with it, and another run's mounts stay.
# One wine server serves the whole suite (a server that exits between two
# tests races with the next client): the suite's own prefix, in its build
# folder, whose server is started persistent before the tests and
# stopped on every way out.
set -uo pipefail
cd "$(dirname "$0")/.."
here="$PWD"
ROOT="${ZRK_ARM64_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/zrk-arm64-root}"
if [ -z "${ZRK_ARM64_OWN_MOUNTS:-}" ]; then
  ./scripts/setup-arm64-wine.sh || exit 1
  exec env ZRK_ARM64_OWN_MOUNTS=1 unshare --mount --propagation private "$0" "$@"
fi

JOBS="${JOBS:-$(nproc)}"
# The tests join the shipped DLL's tree (the win-arm64-tests preset shares
# build/win-arm64), so they load the shipped DLL itself and it is built once.
tree=build/win-arm64
export ZRK_ARM64_WINEPREFIX="$here/$tree/wine-prefix"
server() {
  chroot "$ROOT" /usr/bin/env -i HOME=/root WINEPREFIX="$ZRK_ARM64_WINEPREFIX" /usr/lib/wine/wineserver "$@"
}
cleanup() {
  server -k >/dev/null 2>&1 || true
  for m in "$ROOT$here" "$ROOT/dev" "$ROOT/proc"; do
    mountpoint -q "$m" && umount -l "$m"
  done
  return 0
}

cmake --preset win-arm64-tests >/dev/null && cmake --build "$tree" -j "$JOBS" || exit 1
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
# The first start makes the prefix; the server that made it goes before
# the persistent one comes.  Then one more start, its output nowhere,
# leaves wine's own services running for the life of the server: started
# by a test, they would hold that test's output open, and ctest waits.
./scripts/wine-arm64-run cmd /c exit >/dev/null 2>&1 || { echo "arm64 wine cannot start"; exit 1; }
server -w
server -p || { echo "the arm64 wine server did not start"; exit 1; }
./scripts/wine-arm64-run cmd /c exit >/dev/null 2>&1 </dev/null || { echo "wine cannot start with its server"; exit 1; }
rm -f "$tree/arm64-suite-tested.sha256"
ctest --test-dir "$tree" --output-on-failure -j "$JOBS" || exit 1
# What the suite loaded, for the binary checks to compare with what ships.
sha256sum <"$tree/libZRKNSControl.Win64-arm.dll" >"$tree/arm64-suite-tested.sha256"
