#!/usr/bin/env bash
# A long fuzz campaign of submission_fuzzer, then one summary:
#
#   scripts/fuzz-long.sh HOURS [WORKERS]     e.g. scripts/fuzz-long.sh 1 4
#
# WORKERS libFuzzer jobs (all cores by default) run side by side for HOURS
# (a decimal is fine) on one shared corpus, the committed seeds first;
# each job picks up what the others find.  The campaign works in
# $FUZZ_DIR (default /tmp/zrk-fuzz-long), outside the tree, with its own
# copy of the fuzzer, so that rebuilding meanwhile does not disturb it:
#   corpus/    every input the campaign kept
#   merged/    the same, minimised (-merge=1) at the end
#   findings/  crash-*, leak-*, oom-*, timeout-* inputs, one per finding
#   fuzz-N.log each job's output
# The summary gives executions, inputs a second (per worker and in all,
# and per CPU second, which a busy machine does not lower), the peak RSS
# of any worker, the corpus sizes and the findings; the exit
# status is 1 when there is a finding.  A worker that finds a fault stops
# there and leaves its input in findings/; replay it with
#   build/linux/fuzz/submission_fuzzer $FUZZ_DIR/findings/crash-...
# Worth-keeping inputs go into the seeds with
#   build/linux/fuzz/submission_fuzzer -merge=1 fuzz/corpus/submission_fuzzer $FUZZ_DIR/merged
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 HOURS [WORKERS]" >&2
  exit 2
fi
hours="$1"
workers="${2:-$(nproc)}"
seconds="$(python3 -c 'import sys; print(max(1, round(float(sys.argv[1]) * 3600)))' "$hours")"
dir="${FUZZ_DIR:-/tmp/zrk-fuzz-long}"
seeds="$root/fuzz/corpus/submission_fuzzer"

cmake --preset linux >/dev/null
cmake --build build/linux -j "${JOBS:-$(nproc)}" --target submission_fuzzer >/dev/null

rm -rf "$dir/findings" "$dir/merged" "$dir"/fuzz-*.log "$dir"/jobs.*
mkdir -p "$dir/corpus" "$dir/findings" "$dir/merged"
cp build/linux/fuzz/submission_fuzzer "$dir/submission_fuzzer"
before="$(find "$dir/corpus" -type f | wc -l)"

echo "fuzz-long: $workers workers for $seconds s in $dir"
# A job's RSS above 1 GB, or one input taking over 10 s, is a finding.
# The CPU time all jobs got is kept, to tell the fuzzer's own speed from
# what a busy machine left it.
(cd "$dir" && ASAN_OPTIONS=quarantine_size_mb=32 python3 - ./submission_fuzzer \
  -jobs="$workers" -workers="$workers" -max_total_time="$seconds" -print_final_stats=1 \
  -max_len=4096 -rss_limit_mb=1024 -timeout=10 -artifact_prefix="$dir/findings/" \
  corpus "$seeds" <<'PY'
import resource, subprocess, sys
with open("jobs.log", "w") as log:
    subprocess.run(sys.argv[1:], stdout=log, stderr=subprocess.STDOUT)
used = resource.getrusage(resource.RUSAGE_CHILDREN)
open("jobs.cpu", "w").write("%f\n" % (used.ru_utime + used.ru_stime))
PY
) || true

after="$(find "$dir/corpus" -type f | wc -l)"
(cd "$dir" && ./submission_fuzzer -merge=1 merged corpus "$seeds" >"$dir/merge.log" 2>&1) || true
merged="$(find "$dir/merged" -type f | wc -l)"

python3 - "$dir" "$workers" "$seconds" "$before" "$after" "$merged" <<'PY'
import glob, os, re, sys
d, workers, seconds, before, after, merged = sys.argv[1], *map(int, sys.argv[2:])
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
print("fuzz-long summary: %d workers, %d s" % (workers, seconds))
for label, value in lines:
    print("  %-20s %s" % (label, value))
for f in findings:
    print("    " + f)
sys.exit(1 if findings else 0)
PY
