#!/usr/bin/env bash
# A long fuzz campaign of one fuzz target, or of each in turn, then one
# summary a target:
#
#   scripts/fuzz-long.sh [TARGET|all] HOURS [WORKERS]   e.g. scripts/fuzz-long.sh package_fuzzer 1 2
#
# TARGET is one of the targets in fuzz/targets.list (submission_fuzzer
# when left out), with the longest input and RSS limit it gives there;
# "all" runs every one, one after another, each for HOURS.  WORKERS
# libFuzzer jobs (all cores by default) run side by side for HOURS (a
# decimal is fine) on one shared corpus, the committed seeds first; each
# job picks up what the others find.  The campaign of a target works in
# $FUZZ_DIR/TARGET (default /tmp/zrk-fuzz-long/TARGET), outside the tree,
# with its own copy of the fuzzer (and of the plug-in it loads, if any),
# so that rebuilding meanwhile does not disturb it:
#   corpus/    every input the campaign kept
#   merged/    the same, minimised (-merge=1) at the end
#   findings/  crash-*, leak-*, oom-*, timeout-* inputs, one per finding
#   fuzz-N.log each job's output
# The summary gives executions, inputs a second (per worker and in all,
# and per CPU second, which a busy machine does not lower), the peak RSS
# of any worker, the corpus sizes and the findings; the exit status is 1
# when there is a finding.  A worker that finds a fault stops there and
# leaves its input in findings/; replay it with
#   build/linux/fuzz/TARGET $FUZZ_DIR/TARGET/findings/crash-...
# Worth-keeping inputs go into the seeds with
#   build/linux/fuzz/TARGET -merge=1 fuzz/corpus/TARGET $FUZZ_DIR/TARGET/merged
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

# Each target's longest input, RSS limit and companion file (fuzz/targets.list).
declare -A max_len rss_limit_mb companion
targets=()
while read -r name len rss beside; do
  targets+=("$name")
  max_len[$name]="$len"
  rss_limit_mb[$name]="$rss"
  if [ "$beside" != - ]; then companion[$name]="$beside"; fi
done < <(grep -v '^#' fuzz/targets.list | grep .)

usage() {
  echo "usage: $0 [TARGET|all] HOURS [WORKERS]; TARGET: ${targets[*]}" >&2
  exit 2
}
chosen=(submission_fuzzer)
if [ $# -ge 1 ] && ! [[ "$1" =~ ^[0-9.]+$ ]]; then
  if [ "$1" = all ]; then
    chosen=("${targets[@]}")
  elif [ -n "${max_len[$1]:-}" ]; then
    chosen=("$1")
  else
    usage
  fi
  shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then usage; fi
hours="$1"
workers="${2:-$(nproc)}"
seconds="$(python3 -c 'import sys; print(max(1, round(float(sys.argv[1]) * 3600)))' "$hours")"
top="${FUZZ_DIR:-/tmp/zrk-fuzz-long}"

cmake --preset linux >/dev/null
cmake --build build/linux -j "${JOBS:-$(nproc)}" --target "${chosen[@]}" >/dev/null

# campaign TARGET: one campaign and its summary; status 1 on a finding.
campaign() {
  local target="$1"
  local dir="$top/$target"
  local seeds="$root/fuzz/corpus/$target"
  mkdir -p "$dir"
  # One campaign a folder: a second would delete the first's logs and
  # findings and mix its figures into its own.
  exec 9>"$dir/campaign.lock"
  if ! flock -n 9; then
    echo "fuzz-long: another campaign works in $dir; set FUZZ_DIR to another folder" >&2
    return 1
  fi
  rm -rf "$dir/findings" "$dir/merged" "$dir"/fuzz-*.log "$dir"/jobs.*
  mkdir -p "$dir/corpus" "$dir/findings" "$dir/merged"
  cp "build/linux/fuzz/$target" "$dir/$target"
  if [ -n "${companion[$target]:-}" ]; then cp "build/linux/fuzz/${companion[$target]}" "$dir/"; fi
  local before
  before="$(find "$dir/corpus" -type f | wc -l)"

  echo "fuzz-long: $target, $workers workers for $seconds s in $dir"
  # A job's RSS above the target's limit, or one input taking over 10 s,
  # is a finding.  The CPU time all jobs got is kept, to tell the fuzzer's
  # own speed from what a busy machine left it.
  (cd "$dir" && ASAN_OPTIONS=quarantine_size_mb=32 python3 - "./$target" \
    -jobs="$workers" -workers="$workers" -max_total_time="$seconds" -print_final_stats=1 \
    -max_len="${max_len[$target]}" -rss_limit_mb="${rss_limit_mb[$target]}" -timeout=10 \
    -artifact_prefix="$dir/findings/" corpus "$seeds" <<'PY'
import resource, subprocess, sys
with open("jobs.log", "w") as log:
    subprocess.run(sys.argv[1:], stdout=log, stderr=subprocess.STDOUT)
used = resource.getrusage(resource.RUSAGE_CHILDREN)
open("jobs.cpu", "w").write("%f\n" % (used.ru_utime + used.ru_stime))
PY
  ) || true

  local after merged
  after="$(find "$dir/corpus" -type f | wc -l)"
  (cd "$dir" && "./$target" -merge=1 -max_len="${max_len[$target]}" merged corpus "$seeds" \
    >"$dir/merge.log" 2>&1) || true
  merged="$(find "$dir/merged" -type f | wc -l)"

  python3 - "$target" "$dir" "$workers" "$seconds" "$before" "$after" "$merged" <<'PY'
import glob, os, re, sys
target, d = sys.argv[1], sys.argv[2]
workers, seconds, before, after, merged = map(int, sys.argv[3:])
executions, rates, rss, added, unfinished = 0, [], 0, 0, 0
for log in sorted(glob.glob(os.path.join(d, "fuzz-*.log"))):
    stats = dict(re.findall(r"^stat::(\w+):\s+(\d+)", open(log, errors="replace").read(), re.M))
    if "number_of_executed_units" not in stats:
        unfinished += 1
        continue
    executions += int(stats["number_of_executed_units"])
    rates.append(int(stats["average_exec_per_sec"]))
    rss = max(rss, int(stats["peak_rss_mb"]))
    added += int(stats["new_units_added"])
findings = sorted(os.path.basename(f) for f in glob.glob(os.path.join(d, "findings", "*")))
lines = [("executions", "%d" % executions)]
if rates:
    lines.append(("inputs/s per worker", "%d on average, %d at the lowest" %
                  (sum(rates) / len(rates), min(rates))))
    lines.append(("inputs/s in all", "%d" % (executions / seconds)))
    cpu = float(open(os.path.join(d, "jobs.cpu")).read())
    if cpu:
        lines.append(("inputs per CPU s", "%d, the workers having had %d%% of a core each" %
                      (executions / cpu, 100 * cpu / (workers * seconds))))
lines.append(("peak RSS", "%d MB (the most of any worker)" % rss))
lines.append(("corpus", "%d -> %d inputs (%d new); %d once merged with the seeds" %
              (before, after, added, merged)))
if unfinished:
    lines.append(("stopped early", "%d workers without final statistics" % unfinished))
lines.append(("findings", "%d" % len(findings)))
print("fuzz-long summary: %s, %d workers, %d s" % (target, workers, seconds))
for label, value in lines:
    print("  %-20s %s" % (label, value))
for f in findings:
    print("    " + f)
sys.exit(1 if findings else 0)
PY
  local found=$?
  exec 9>&-
  return "$found"
}

status=0
for target in "${chosen[@]}"; do
  campaign "$target" || status=1
done
exit "$status"
