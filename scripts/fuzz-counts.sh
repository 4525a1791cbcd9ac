#!/usr/bin/env bash
# Prints how many inputs each fuzz target executed in the last ctest run
# of the given build folders; fails when a folder shows no fuzz run.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
for build in "$@"; do
  log="$build/Testing/Temporary/LastTest.log"
  counts="$(grep -E '^stat::number_of_executed_units:' "$log" 2>/dev/null | awk '{print $2}')"
  if [ -z "$counts" ]; then
    printf '%s: no fuzz run found\n' "$build"
    status=1
    continue
  fi
  printf '%s: fuzz executions: %s\n' "$build" "$(echo "$counts" | paste -sd' ')"
done
exit "$status"
