#!/usr/bin/env bash
# The Windows x86-64 build's test programs and golden suite under wine.
# One wine server serves the whole suite: a server that exits a few
# seconds after its last client races with the next one ("recvmsg:
# Connection reset by peer").  So the suite has a prefix of its own, in
# its build folder (another suite's server is never stopped), whose server
# is started persistent before the tests and stopped on every way out.
set -uo pipefail
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"
export WINEPREFIX="$PWD/build/win-x64/wine-prefix" WINEDEBUG=-all
server=/usr/lib/wine/wineserver

cmake --preset win-x64 >/dev/null && cmake --build build/win-x64 -j "$JOBS" || exit 1

trap '"$server" -k >/dev/null 2>&1 || true' EXIT
trap 'exit 130' INT TERM HUP
# The first start makes the prefix; the server that made it goes before
# the persistent one comes.  Then one more start, its output nowhere,
# leaves wine's own services running for the life of the server: started
# by a test, they would hold that test's output open, and ctest waits.
./scripts/wine-run cmd /c exit >/dev/null 2>&1 || { echo "wine cannot start in $WINEPREFIX"; exit 1; }
"$server" -w
"$server" -p || { echo "the wine server did not start"; exit 1; }
./scripts/wine-run cmd /c exit >/dev/null 2>&1 </dev/null || { echo "wine cannot start with its server"; exit 1; }
ctest --test-dir build/win-x64 --output-on-failure -j "$JOBS"
