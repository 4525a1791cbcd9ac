#!/usr/bin/env bash
# Prints how many inputs each fuzz target executed in the last ctest run
# of the given build folders, target by target.  Fails when a folder shows
# no fuzz run, when a target's run ended without its final statistics,
# and when the targets run are not those of fuzz/targets.list, which the
# campaign and benchmark scripts go by.
set -uo pipefail
cd "$(dirname "$0")/.."
listed="$(grep -v '^#' fuzz/targets.list | awk 'NF { print $1 }' | sort)"
status=0
for build in "$@"; do
  log="$build/Testing/Temporary/LastTest.log"
  # Each test's section opens with "N/M Testing: NAME"; a fuzz run's ends
  # with libFuzzer's statistics.
  counts="$(awk '
    /^[0-9]+\/[0-9]+ Testing: / { name = $3 ~ /^fuzz_/ ? substr($3, 6) : "" }
    /^[0-9]+\/[0-9]+ Testing: fuzz_/ { runs[name] = "-"; order[++n] = name }
    /^stat::number_of_executed_units:/ && name != "" { runs[name] = $2 }
    END { for (i = 1; i <= n; ++i) printf "%s %s\n", order[i], runs[order[i]] }
  ' "$log" 2>/dev/null)"
  if [ -z "$counts" ]; then
    printf '%s: no fuzz run found\n' "$build"
    status=1
    continue
  fi
  printf '%s: fuzz executions: %s\n' "$build" "$(echo "$counts" | sed 's/ /=/' | paste -sd' ')"
  if echo "$counts" | grep -q ' -$'; then
    printf '%s: a fuzz run ended without its statistics\n' "$build"
    status=1
  fi
  ran="$(echo "$counts" | awk '{ print $1 }' | sort)"
  if [ "$ran" != "$listed" ]; then
    printf '%s: the fuzz runs differ from fuzz/targets.list: %s\n' "$build" \
      "$(diff <(echo "$listed") <(echo "$ran") | grep '^[<>]' | paste -sd' ')"
    status=1
  fi
done
exit "$status"
