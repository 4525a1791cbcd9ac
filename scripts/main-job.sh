#!/usr/bin/env bash
# The main job: set up the machine, build the shipped ARM64 DLL and the
# native library with the host emulator, then load the native library in
# the emulator as a Xojo 2021.03 host and show what that host receives.
# Extra arguments go to `plugin-host inspect` (for example --json or
# --debug).  Only the report goes to standard output, so that a tool can
# read it (`main-job.sh --json | python3 -m json.tool`); the set-up and
# the builds write to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
exec 3>&1 1>&2
./scripts/setup.sh build
JOBS="${JOBS:-$(nproc)}"

printf '== main job: building the ARM64 DLL (build/win-arm64)\n'
cmake --preset win-arm64 >/dev/null
cmake --build build/win-arm64 -j "$JOBS"
ls -l build/win-arm64/libZRKNSControl.Win64-arm.dll

printf '== main job: building the native library and plugin-host (build/linux)\n'
cmake --preset linux >/dev/null
cmake --build build/linux -j "$JOBS" --target ZRKNSControl plugin-host

printf '== main job: plugin-host inspect build/linux/libZRKNSControl.so --host-version 2021.03\n'
build/linux/host/plugin-host inspect build/linux/libZRKNSControl.so --host-version 2021.03 "$@" >&3
