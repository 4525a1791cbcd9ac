#!/usr/bin/env bash
# Builds every shipped part in its preset's folder (each preset of the
# targets table, cmake/targets.tsv; the library alone, where that tree
# also holds tests), the help pages (build/linux/help) and plugin-host for
# Linux and Windows x86-64, then packs them with scripts/package.sh, which
# gets this script's arguments.  ZRK_HELP_BUILD_TYPE sets the native tree's build type when
# it is configured here (the pages are the same from any build type; a
# Debug tree is built in two thirds of the time).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"
# Each preset of the targets table once, in the table's order.
mapfile -t presets < <(awk -F'\t' '!/^#/ && NF && !seen[$4]++ {print $4}' cmake/targets.tsv)
[ ${#presets[@]} -gt 0 ] || { echo "build-package: no targets in cmake/targets.tsv" >&2; exit 1; }
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build "build/$preset" -j "$JOBS" --target ZRKNSControl
done
# The help pages, made by the native emulator from the native library.
cmake --preset linux ${ZRK_HELP_BUILD_TYPE:+"-DCMAKE_BUILD_TYPE=$ZRK_HELP_BUILD_TYPE"} >/dev/null
cmake --build build/linux -j "$JOBS" --target help_pages
# plugin-host itself, which package.sh packs for plug-in authors (a .deb
# of this tree's, a ZIP of the Windows x86-64 tree's) unless
# ZRK_PACKAGE_PLUGIN_HOST=0.
if [ "${ZRK_PACKAGE_PLUGIN_HOST:-1}" != 0 ]; then
  cmake --build build/linux -j "$JOBS" --target plugin-host
  cmake --build build/win-x64 -j "$JOBS" --target plugin-host
fi
exec ./scripts/package.sh --help-pages build/linux/help "$@"
