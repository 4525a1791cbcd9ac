#!/usr/bin/env bash
# clang-tidy over the library's and the emulator's sources, using the
# compile commands of a configured native build ($1), each translation
# unit once (scripts/lint-units.py): a source compiled alike for several
# targets is checked once, one whose test seams change it twice.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/linux}"
mapfile -t files < <(git ls-files 'src/*.cpp' 'host/*.cpp' | grep -v '_windows\.cpp$')
[ ${#files[@]} -eq 0 ] && exit 0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 scripts/lint-units.py "$build" "$work/units" "${files[@]}" || exit 1
status=0
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 2 clang-tidy -p "$work/units" --quiet >"$work/log" 2>&1 || status=$?
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed|^Use -header-filter' "$work/log" || true
exit "$status"
