#!/usr/bin/env bash
# Every test: set-up, format and lint checks, the native suite, the help
# pages in a browser, the sanitizer suites, the Windows x86-64 suite under
# wine, the shipped ARM64 DLL (also run under an emulated Windows on
# ARM64), the shipped Linux libraries' tests (natively and under
# qemu-user), the package, plugin-host installed from its own package, the
# binary checks and the reproducibility check.
# Ends with one "N passed, N failed" line.
set -uo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh test || exit 1

JOBS="${JOBS:-$(nproc)}"
passed=0
failed=0
failures=()

run() {
  local name="$1"; shift
  printf '\n==== %s\n' "$name"
  if "$@"; then
    passed=$((passed + 1)); printf '==== %s: ok\n' "$name"
  else
    failed=$((failed + 1)); failures+=("$name"); printf '==== %s: FAILED\n' "$name"
  fi
}

# The reproducibility check builds in two fresh clones of its own and
# needs nothing the steps below make: it starts first, at the lowest
# priority, so that it takes the cores whenever the other steps leave them
# idle (links, wine and emulator start-ups, a suite's last test), and its
# verdict is read at the end.  Stopped, with its builds, if this is.  A
# session of its own makes it a process group to stop, and where the
# kernel groups the scheduling by session it lowers that group's share too.
repro_log="$(mktemp)"
setsid sh -c 'echo 19 >/proc/self/autogroup 2>/dev/null
  exec nice -n 19 ./scripts/check-reproducible.sh' >"$repro_log" 2>&1 &
repro=$!
trap '[ -z "$repro" ] || kill -- -"$repro" 2>/dev/null; rm -f "$repro_log"' EXIT
trap 'exit 130' INT TERM HUP
reproducible() { wait "$repro"; local status=$?; repro=""; cat "$repro_log"; return "$status"; }

build() { cmake --preset "$1" >/dev/null && cmake --build "build/$1" -j "$JOBS"; }
suite() { build "$1" && ctest --test-dir "build/$1" --output-on-failure -j "$JOBS"; }
# A tree whose build and test presets pick what it builds and runs (tsan:
# the tests that start threads).
picked() { cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$JOBS" && ctest --preset "$1" -j "$JOBS"; }

run "format" ./scripts/check-format.sh
run "linux" suite linux
run "lint" ./scripts/check-lint.sh build/linux
run "help pages in a browser" ./scripts/check-help.sh build/linux
run "asan" suite asan
run "fuzz execution counts" ./scripts/fuzz-counts.sh build/linux build/asan
run "tsan" picked tsan
run "win-x64 under wine" ./scripts/test-win-x64.sh
run "win-arm64" build win-arm64
run "win-arm64 under emulated arm64 wine" ./scripts/test-arm64.sh
run "linux-x64" ./scripts/test-linux-x64.sh
run "linux-arm64 under qemu-user" ./scripts/test-linux-arm64.sh
run "package" ./scripts/build-package.sh
run "plugin-host reads and validates the built package" \
  ctest --test-dir build/linux -R '^plugin_host_(built|validate)_package$' --output-on-failure --no-tests=error
run "plugin-host installed from its .deb" ./scripts/test-installed-host.sh
run "binary checks" ./scripts/check-binaries.sh
run "reproducible build" reproducible

printf '\n'
for f in "${failures[@]}"; do printf 'failed: %s\n' "$f"; done
printf 'checks: %d passed, %d failed\n' "$passed" "$failed"
[ "$failed" -eq 0 ]
