#!/usr/bin/env bash
# Whole-process benchmark of the headless driver: 100 swaps on a 9 x 9
# level, each followed by `settle`, in one run of allotment-sim. Prints wall
# time, peak memory and turns per second (a turn: one swap until the board
# rests, whether the swap was kept or moved back).
#
#   bench/sim_turns.sh [build dir]      # default build/release
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/release}"
sim="$build/apps/allotment-sim"
[ -x "$sim" ] || { echo "no $sim: build it first (cmake --build --preset release --target allotment-sim)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Swaps over the whole board, right and up in turn, so that some make lines
# and some are moved back.
for i in $(seq 0 99); do
  row=$(( (i * 7) % 8 )); col=$(( (i * 5) % 8 ))
  if (( i % 2 )); then dir=w; else dir=d; fi
  echo "swap $row $col $dir"
  echo "settle"
done > "$work/script.txt"

/usr/bin/time -v "$sim" --content "$here/sim" --level 1 --seed 7 --clock "2026-12-23 12:00:00" \
  --script "$work/script.txt" --trace "$work/trace.jsonl" 2> "$work/time.txt"

wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt")
peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
secs=$(echo "$wall" | awk -F: '{ if (NF == 3) print $1 * 3600 + $2 * 60 + $3; else print $1 * 60 + $2 }')
boards=$(grep -c '"event":"board"' "$work/trace.jsonl")
kept=$(grep '"event":"board"' "$work/trace.jsonl" | sed 's/.*"moves":\([0-9]*\).*/\1/' | tail -1)
virtual=$(tail -1 "$work/trace.jsonl" | sed 's/{"t":\([0-9.]*\),.*/\1/')
echo "command: $sim --content $here/sim --level 1 --seed 7 --clock \"2026-12-23 12:00:00\" --script <100 swaps> --trace <file>"
echo "turns: $boards (swaps kept: $(( 200 - kept )), virtual time: ${virtual} s)"
echo "wall: ${secs} s, peak memory: ${peak} kB"
awk -v n="$boards" -v s="$secs" 'BEGIN { if (s > 0) printf "turns per second: %.0f\n", n / s; else print "turns per second: (too fast to time)" }'
