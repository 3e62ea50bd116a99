#!/usr/bin/env bash
# The turn benchmarks of two builds side by side: RUNS rounds, each running
# every benchmark on the old build and then on the new one, so that both
# meet the same machine load; prints min / median / max per build.
#
#   bench/compare.sh OLD_BUILD NEW_BUILD [RUNS]   # default 3 rounds
#
# Rows: the board-only turn (BM_Turn, 9 x 9, 1/60 s frames, k turns/s), the
# board + rules turn (BM_RulesTurn, k turns/s), the worst frame of the
# ten-bomb chain (ms) and the whole headless game (bench/sim_turns.sh,
# turns/s).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
old="$1"; new="$2"; runs="${3:-3}"
for b in "$old" "$new"; do
  [ -x "$b/bench/bench_board" ] || { echo "no $b/bench/bench_board: build the release preset first" >&2; exit 1; }
done
stats() { sort -n | awk '{a[NR]=$1} END {printf "%s / %s / %s", a[1], a[int((NR+1)/2)], a[NR]}'; }
declare -A seen
for _ in $(seq 1 "$runs"); do
  for side in old new; do
    b="$old"; [ "$side" = new ] && b="$new"
    seen[$side.turn]+="$("$b/bench/bench_board" --benchmark_filter='BM_Turn/n:9/frames60:1$' 2>/dev/null |
      grep -o 'turns/s=[0-9.]*k' | tr -dc '0-9.') "
    seen[$side.rules]+="$("$b/bench/bench_rules" --benchmark_filter='BM_RulesTurn/thief:0/worst:0' 2>/dev/null |
      grep -o 'turns/s=[0-9.]*k' | tr -dc '0-9.') "
    seen[$side.worst]+="$("$b/bench/bench_rules" --benchmark_filter='BM_TenBombChain/worst:1' 2>/dev/null |
      grep -o 'worst frame ms=[0-9.]*' | sed 's/.*=//') "
    seen[$side.sim]+="$("$here/sim_turns.sh" "$b" | awk '/turns per second/ {print $4}') "
  done
done
for row in "turn k turns/s" "rules k turns/s" "worst ms" "sim turns/s"; do
  key="${row%% *}"
  for side in old new; do
    b="$old"; [ "$side" = new ] && b="$new"
    printf "%-6s %-12s %-40s %s\n" "$key" "${row#* }" "$b" "$(echo ${seen[$side.$key]} | tr ' ' '\n' | stats)"
  done
done
