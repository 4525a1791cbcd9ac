#!/usr/bin/env bash
# Builds the shipped ARM64 DLL, then runs the main job in the host emulator.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
JOBS="${JOBS:-$(nproc)}"
cmake --preset win-arm64 >/dev/null && cmake --build build/win-arm64 -j "$JOBS"
cmake --preset linux >/dev/null && cmake --build build/linux -j "$JOBS"
ls -l build/win-arm64/libZRKNSControl.Win64-arm.dll
