#!/usr/bin/env bash
# Whole-process benchmark of the headless driver: a script of 100 swaps on a
# 9 x 9 level, each followed by `settle`, in one run of allotment-sim. Prints
# wall time, peak memory and turns per second (a turn: one swap until the
# board rests again, cascades included).
#
#   bench/sim_turns.sh [build dir]      # default build/release
#
# The script is made first, untimed, by a small player that asks the driver
# for the board after every turn and picks a swap that makes a line, so that
# every timed turn is a real one. The same seed gives the same script.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/release}"
sim="$build/apps/allotment-sim"
[ -x "$sim" ] || { echo "no $sim: build it first (cmake --build --preset release --target allotment-sim)" >&2; exit 1; }
args=(--content "$here/sim" --level 1 --seed 7 --clock "2026-12-23 12:00:00")

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[ -n "${KEEP_SCRIPT:-}" ] && trap 'cp "$work/script.txt" "$KEEP_SCRIPT"; rm -rf "$work"' EXIT

python3 - "$sim" "$work/script.txt" "${args[@]}" <<'PY'
import json, subprocess, sys

sim, out_path, args = sys.argv[1], sys.argv[2], sys.argv[3:]
p = subprocess.Popen([sim, *args, "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                     stderr=subprocess.DEVNULL, text=True, bufsize=1)

def board():
    for line in p.stdout:
        e = json.loads(line)
        if e["event"] == "board":
            return e
        if e["event"] == "error":
            sys.exit("driver error: " + e["message"])
    sys.exit("the driver ended early")

def send(text):
    p.stdin.write(text + "\n")
    p.stdin.flush()

def find_swap(b):
    rows, cols, cells = b["rows"], b["cols"], b["cells"]
    kind = lambda r, c: cells[r][c][0] // 10 if cells[r][c][0] is not None else None
    movable = lambda r, c: cells[r][c][0] is not None and cells[r][c][2] is None
    stands = lambda r, c: cells[r][c][0] is not None and (cells[r][c][2] is None or cells[r][c][2] >= 86)
    def line_at(k, r, c, skip):
        def run(dr, dc):
            n, rr, cc = 0, r + dr, c + dc
            while 0 <= rr < rows and 0 <= cc < cols and (rr, cc) != skip and stands(rr, cc) and kind(rr, cc) == k:
                n, rr, cc = n + 1, rr + dr, cc + dc
            return n
        return run(0, 1) + run(0, -1) >= 2 or run(1, 0) + run(-1, 0) >= 2
    for r in range(rows):
        for c in range(cols):
            for d, (dr, dc) in (("d", (0, 1)), ("w", (1, 0))):
                r2, c2 = r + dr, c + dc
                if r2 >= rows or c2 >= cols or not movable(r, c) or not movable(r2, c2):
                    continue
                if line_at(kind(r, c), r2, c2, (r, c)) or line_at(kind(r2, c2), r, c, (r2, c2)):
                    return r, c, d
    return 0, 0, "d"

# The level's target banner takes every touch until it has gone.
lines = ["settle"]
send("settle")
b = board()
for _ in range(100):
    r, c, d = find_swap(b)
    lines += ["swap %d %d %s" % (r, c, d), "settle"]
    send(lines[-2]); send("settle")
    b = board()
p.stdin.close()
p.wait()
open(out_path, "w").write("\n".join(lines) + "\n")
PY

start=$EPOCHREALTIME
/usr/bin/time -v "$sim" "${args[@]}" --script "$work/script.txt" --trace "$work/trace.jsonl" 2> "$work/time.txt"
stop=$EPOCHREALTIME

wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt")
peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
secs=$(awk -v a="$start" -v b="$stop" 'BEGIN { printf "%.4f", b - a }')   # finer than time's 10 ms
turns=$(grep -c '"event":"board"' "$work/trace.jsonl")
moves=$(grep '"event":"board"' "$work/trace.jsonl" | tail -1 | sed 's/.*"moves":\([0-9]*\).*/\1/')
virtual=$(tail -1 "$work/trace.jsonl" | sed 's/{"t":\([0-9.]*\),.*/\1/')
echo "command: $sim ${args[*]} --script <100 swaps> --trace <file>"
echo "turns: $turns (swaps kept: $(( 200 - moves )), virtual time: ${virtual} s)"
echo "wall: ${secs} s (/usr/bin/time: ${wall}), peak memory: ${peak} kB"
awk -v n="$turns" -v s="$secs" 'BEGIN { if (s > 0) printf "turns per second: %.0f\n", n / s; else print "turns per second: (too fast to time)" }'
