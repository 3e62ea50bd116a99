#!/usr/bin/env bash
# Start-up cost of the headless driver, which a bot starts thousands of
# times: the CPU time (perf's task-clock) and wall time of one whole run
# that opens a level and plays nothing, and the shared libraries the loader
# maps for it. Each build runs RUNS batches of REPS starts (perf stat -r), the
# builds' batches taking turns so that they meet the same machine load;
# prints min / median / max over the batches' means.
#
#   bench/sim_start.sh [build dir]... [-- RUNS REPS]   # default build/release, 5 x 20
#   bench/sim_start.sh /work/baseline/build/release build/release
#
# Cases: "start" opens level 5 with an empty script; "guide" opens level 1
# and settles once, which shows the first guide's text (and so loads the font
# library); "help" only prints the usage.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
builds=()
while (($#)) && [ "$1" != "--" ]; do builds+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
runs="${1:-5}"
reps="${2:-20}"
((${#builds[@]})) || builds=("$here/../build/release")
command -v perf >/dev/null || { echo "needs perf (linux-perf)" >&2; exit 1; }
for b in "${builds[@]}"; do
  [ -x "$b/apps/allotment-sim" ] || { echo "no $b/apps/allotment-sim: build it first" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo settle > "$work/settle.txt"
clock="2026-12-23 12:00:00"

case_args() {  # case_args CASE: the driver's arguments for that case
  case "$1" in
    start) echo "--level 5 --seed 3 --script /dev/null --trace /dev/null" ;;
    guide) echo "--level 1 --seed 3 --script $work/settle.txt --trace /dev/null" ;;
    help) echo "--help" ;;
  esac
}

for b in "${builds[@]}"; do
  sim="$b/apps/allotment-sim"
  libs=$(ldd "$sim" | grep -vc 'linux-vdso')
  loaded=$(LD_DEBUG=files "$sim" --level 1 --seed 3 --clock "$clock" --script "$work/settle.txt" \
    --trace /dev/null 2>&1 >/dev/null | grep -c 'calling init:' || true)
  echo "$sim: $libs shared libraries at start, $loaded after the guide's text"
done

for c in start guide help; do
  for ((r = 0; r < runs; ++r)); do
    for i in "${!builds[@]}"; do
      # shellcheck disable=SC2046
      perf stat -x, -r "$reps" -e task-clock -o "$work/perf.txt" "${builds[$i]}/apps/allotment-sim" \
        --clock "$clock" $(case_args "$c") >/dev/null 2>&1 || true
      cpu=$(awk -F, '/task-clock/ {print $1; exit}' "$work/perf.txt")
      start=$EPOCHREALTIME
      for ((k = 0; k < reps; ++k)); do
        # shellcheck disable=SC2046
        "${builds[$i]}/apps/allotment-sim" --clock "$clock" $(case_args "$c") >/dev/null 2>&1 || true
      done
      stop=$EPOCHREALTIME
      wall=$(awk -v a="$start" -v b="$stop" -v n="$reps" 'BEGIN { printf "%.3f", (b - a) * 1000 / n }')
      echo "$c $i $cpu $wall" >> "$work/rows.txt"
    done
  done
done

python3 - "$work/rows.txt" "$reps" "${builds[@]}" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1])]
reps, builds = int(sys.argv[2]), sys.argv[3:]
for case in ("start", "guide", "help"):
    print("%s:" % case)
    for i, b in enumerate(builds):
        mine = [r for r in rows if r[0] == case and int(r[1]) == i]
        for col, name in ((2, "cpu ms (task-clock)"), (3, "wall ms")):
            v = [float(r[col]) for r in mine]
            print("  %-40s %-20s min %6.2f  median %6.2f  max %6.2f  (%d batches of %d)" %
                  (b[-40:], name, min(v), statistics.median(v), max(v), len(v), reps))
PY
