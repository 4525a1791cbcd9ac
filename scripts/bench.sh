#!/usr/bin/env bash
# Every benchmark, and one table of figures and ratios: time (Google
# Benchmark, medians of repetitions in one run), instructions per call and
# for start-up (callgrind), the library's heap blocks, the shipped DLL's
# size against the smallest DLL of the same toolchain that throws and
# catches (built with the same shipping flags: -Os, a section per function
# and datum, unused sections dropped; stripped the same way), and one
# minute of each fuzz target (fuzz/targets.list) from its committed seeds
# on one worker (libFuzzer's final statistics).  Then the emulator's own
# costs: a property read by name on plug-ins of different sizes, and
# scripts of 1,000 to 100,000 `new` lines.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh bench >/dev/null
JOBS="${JOBS:-$(nproc)}"
cmake --preset linux >/dev/null
mapfile -t fuzzers < <(grep -v '^#' fuzz/targets.list | awk 'NF { print $1 }')
cmake --build build/linux -j "$JOBS" --target zrk_bench zrk_host_bench zrk_instructions "${fuzzers[@]}" >/dev/null
cmake --preset win-arm64 >/dev/null
cmake --build build/win-arm64 -j "$JOBS" --target ZRKNSControl zrk_size_floor >/dev/null

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

build/linux/bench/zrk_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out="$out/time.json" --benchmark_out_format=json >/dev/null
build/linux/bench/zrk_host_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out="$out/host.json" --benchmark_out_format=json >/dev/null

(cd "$out" && valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg.%p" \
  "$OLDPWD/build/linux/bench/zrk_instructions" >"$out/instructions.txt" 2>"$out/valgrind.log")

dll=build/win-arm64/libZRKNSControl.Win64-arm.dll
llvm-strip -o "$out/shipped.dll" "$dll"
llvm-strip -o "$out/floor.dll" build/win-arm64/size_floor.dll

# The seeds alone to start from; new inputs go to a corpus of its own.  The
# CPU time it got shows whether the machine's other work slowed it.
while read -r fuzzer max_len _; do
  mkdir "$out/corpus-$fuzzer"
  ASAN_OPTIONS=quarantine_size_mb=32 python3 - "$out" "$fuzzer" "build/linux/fuzz/$fuzzer" \
    -max_total_time=60 -seed=1 -max_len="$max_len" -print_final_stats=1 \
    "$out/corpus-$fuzzer" "fuzz/corpus/$fuzzer" <<'PY'
import os, resource, subprocess, sys
out, fuzzer = sys.argv[1], sys.argv[2]
with open(os.path.join(out, "fuzz-%s.log" % fuzzer), "w") as log:
    subprocess.run(sys.argv[3:], stdout=log, stderr=subprocess.STDOUT)
used = resource.getrusage(resource.RUSAGE_CHILDREN)
open(os.path.join(out, "fuzz-%s.cpu" % fuzzer), "w").write("%f\n" % (used.ru_utime + used.ru_stime))
PY
done < <(grep -v '^#' fuzz/targets.list | grep .)

python3 - "$out" <<'PY'
import glob, json, os, re, sys
out = sys.argv[1]

time = {}
for f in ("time.json", "host.json"):
    for b in json.load(open(os.path.join(out, f)))["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
            time[b["run_name"]] = b["real_time"] * scale  # in ns

facts = {}
for line in open(os.path.join(out, "instructions.txt")):
    k, _, v = line.partition(" ")
    facts[k] = v.strip()
calls = int(facts.get("calls", "1"))

ir = {}
for f in glob.glob(os.path.join(out, "cg.*")):
    text = open(f).read()
    m = re.search(r"^desc: Trigger: Client Request: (\S+)", text, re.M)
    s = re.search(r"^(?:summary|totals): (\d+)", text, re.M)
    if m and s:
        ir[m.group(1)] = int(s.group(1))

rows = []
def ratio(a, b):
    return "%.2f" % (a / b) if b else "-"
def row(what, value, floor, goal, r):
    rows.append((what, value, floor, r, goal))

t = time
row("host entry wrapper vs direct call (ns)", "%.2f" % t["BM_HostEntryWrapper"],
    "%.2f" % t["BM_DirectHostCall"], "<= 1.25x",
    ratio(t["BM_HostEntryWrapper"], t["BM_DirectHostCall"]))
if "BM_TracedGetterTracingOff" in t:
    row("traced getter, tracing off vs empty getter (ns)", "%.2f" % t["BM_TracedGetterTracingOff"],
        "%.2f" % t["BM_EmptyGetter"], "<= 1.25x",
        ratio(t["BM_TracedGetterTracingOff"], t["BM_EmptyGetter"]))
row("one trace line vs bare snprintf (ns)", "%.1f" % t["BM_TraceLine"], "%.1f" % t["BM_BareSnprintf"],
    "-", ratio(t["BM_TraceLine"], t["BM_BareSnprintf"]))

def per_call(name):
    return ir.get(name, 0) / calls
if ir:
    w, d = per_call("wrapper_call"), per_call("direct_call")
    row("host entry wrapper, instructions/call", "%.1f" % w, "%.1f" % d, "<= +3", "+%.1f" % (w - d))
    if "traced_getter_off" in ir:
        g, e = per_call("traced_getter_off"), per_call("empty_getter")
        row("traced getter off, instructions/call", "%.1f" % g, "%.1f" % e, "<= +3", "+%.1f" % (g - e))
    members = int(facts.get("members", "1")) or 1
    s, f = ir.get("startup", 0), ir.get("startup_floor", 0)
    row("start-up 2021.03, instructions", str(s), str(f), "-", ratio(s, f))
    row("start-up, instructions per declared member", "%.0f" % (s / members),
        "%.1f" % (f / members), "-", "%d members" % members)

row("heap blocks: member calls / trace lines", "%s / %s" % (facts.get("member_call_allocations"),
    facts.get("trace_line_allocations")), "0 / 0", "0", "-")
row("heap blocks: start-up", facts.get("startup_allocations", "-"), "-", "printed", "-")

shipped = os.path.getsize(os.path.join(out, "shipped.dll"))
floor = os.path.getsize(os.path.join(out, "floor.dll"))
row("ARM64 DLL stripped vs exception floor, same flags (bytes)", str(shipped), str(floor), "<= 1.2x",
    ratio(shipped, floor))

# Each target's RSS goal is the limit its campaigns run under.
fuzzers = [line.split()[:3] for line in open("fuzz/targets.list")
           if line.strip() and not line.startswith("#")]
for fuzzer, _, rss_limit in fuzzers:
    log = open(os.path.join(out, "fuzz-%s.log" % fuzzer), errors="replace").read()
    fuzz = dict(re.findall(r"^stat::(\w+):\s+(\d+)", log, re.M))
    cpu = float(open(os.path.join(out, "fuzz-%s.cpu" % fuzzer)).read())
    if not fuzz:
        row("%s, 1 min from the seeds" % fuzzer, "no statistics", "-", ">= 1000", "-")
        continue
    runs = int(fuzz["number_of_executed_units"])
    row("%s, 1 min from the seeds: inputs/s" % fuzzer, fuzz["average_exec_per_sec"], "-",
        ">= 1000", "%.0f per CPU s" % (runs / cpu) if cpu else "-")
    row("%s, 1 min: executions / peak RSS (MB)" % fuzzer,
        "%d / %s" % (runs, fuzz["peak_rss_mb"]), "-", "RSS < %s" % rss_limit,
        "stopped by a finding" if re.search(r"ERROR: |broken promise", log) else "-")

read = "BM_PropertyReadByName/classes:%d/members:%d/iterations:200000"
one, many = t[read % (1, 1)], t[read % (100, 300)]
row("property read by name, 100 classes x 300 members vs 1 of 1 (ns)", "%.0f" % many, "%.0f" % one,
    "<= 1.25x", ratio(many, one))
script = "BM_ScriptOfNewLines/lines:%d"
for n in (1000, 10000, 100000):
    row("script of %s new lines (ms)" % format(n, ","), "%.1f" % (t[script % n] / 1e6), "-", "-", "-")
small, large = t[script % 1000] / 1000, t[script % 100000] / 100000
row("script, time per line at 100,000 vs at 1,000 (us)", "%.1f" % (large / 1e3),
    "%.1f" % (small / 1e3), "<= 1.5x", ratio(large, small))

widths = [max(len(str(r[i])) for r in rows + [("figure", "value", "floor", "ratio", "goal")])
          for i in range(5)]
def show(r):
    print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)))
show(("figure", "value", "floor", "ratio", "goal"))
show(tuple("-" * w for w in widths))
for r in rows:
    show(r)
PY
