#!/usr/bin/env bash
# Two clean builds of the same sources in two different folders must give
# the same parts and the same package, byte for byte.  The folders'
# names differ in length too, so that a build path that slipped into the
# binary shows up even where it would only shift other bytes.
set -uo pipefail
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"
work="$(mktemp -d "${TMPDIR:-/tmp}/zrk-repro.XXXXXX")"
[ -n "${KEEP_REPRO:-}" ] || trap 'rm -rf "$work"' EXIT

# The sources as a fresh clone of this tree would have them: tracked and
# new files, without what git ignores (build folders, the toolchain).
copy_sources() {
  mkdir -p "$1"
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$1"
  # The toolchain itself is shared; it is not what is being compared.
  rm -rf "$1/tools/zig/node_modules"
  ln -s "$(readlink -f tools/zig/node_modules)" "$1/tools/zig/node_modules"
}

build_in() {
  copy_sources "$1" &&
    (cd "$1" && JOBS="$JOBS" ./scripts/build-package.sh >/dev/null)
}

first="$work/a"
second="$work/second-build-folder"
build_in "$first" || { echo "FAILED: the build in $first"; exit 1; }
build_in "$second" || { echo "FAILED: the build in $second"; exit 1; }

status=0
for file in win-arm64/libZRKNSControl.Win64-arm.dll win-x64/libZRKNSControl.Win64.dll \
  linux-x64/libZRKNSControl.Linux64.so linux-arm64/libZRKNSControl.LinuxARM64.so ZRKNSControl.xojo_plugin; do
  if cmp -s "$first/build/$file" "$second/build/$file"; then
    printf 'ok: %s is the same in both builds\n' "$file"
  else
    printf 'FAILED: %s differs between the builds\n' "$file"
    cmp -l "$first/build/$file" "$second/build/$file" | head -n 5
    status=1
  fi
done
exit "$status"
