#!/usr/bin/env bash
# clang-tidy over the library's and the emulator's sources, using the
# compile commands of a configured native build ($1).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/linux}"
mapfile -t files < <(git ls-files 'src/*.cpp' 'host/*.cpp' | grep -v '_windows\.cpp$')
[ ${#files[@]} -eq 0 ] && exit 0
log="$(mktemp)"
status=0
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet >"$log" 2>&1 || status=$?
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed|^Use -header-filter' "$log" || true
rm -f "$log"
exit "$status"
