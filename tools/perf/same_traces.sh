#!/usr/bin/env bash
# Checks that two builds of the headless driver play the same games: for
# levels 1 to 12 and two seeds each, a script of 15 swaps, each followed by
# `settle`, and a final `dump` is played by both, and so is the bomb-heavy
# 100-turn game of bench/sim_turns.sh; the traces (and what the driver
# printed on stderr and its exit status) must be byte-identical.
# For changes meant to make things faster without changing what happens.
#
#   tools/perf/same_traces.sh OLD_BUILD_DIR NEW_BUILD_DIR
#
# The scripts are made first with the old build by a small player that asks
# the driver for the board after every turn and picks a swap that makes a
# line (a different one each turn, so the games differ); they are kept in the
# work folder when KEEP=DIR is set.
set -euo pipefail
old="$1/apps/allotment-sim"
new="$2/apps/allotment-sim"
for s in "$old" "$new"; do [ -x "$s" ] || { echo "no $s" >&2; exit 1; }; done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[ -n "${KEEP:-}" ] && trap 'mkdir -p "$KEEP"; cp -r "$work"/. "$KEEP"; rm -rf "$work"' EXIT
clock="2026-12-23 12:00:00"

python3 - "$old" "$work" "$clock" <<'PY'
import json, subprocess, sys
sim, out, clock = sys.argv[1], sys.argv[2], sys.argv[3]

def swaps(b):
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
    found = []
    for r in range(rows):
        for c in range(cols):
            for d, (dr, dc) in (("d", (0, 1)), ("w", (1, 0))):
                r2, c2 = r + dr, c + dc
                if r2 < rows and c2 < cols and movable(r, c) and movable(r2, c2) and (
                        line_at(kind(r, c), r2, c2, (r, c)) or line_at(kind(r2, c2), r, c, (r2, c2))):
                    found.append((r, c, d))
    return found or [(0, 0, "d")]

for level in range(1, 13):
    for seed in (3, 11):
        p = subprocess.Popen([sim, "--level", str(level), "--seed", str(seed), "--clock", clock, "--script", "-"],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True, bufsize=1)
        def board():
            for line in p.stdout:
                e = json.loads(line)
                if e["event"] == "board":
                    return e
                if e["event"] == "error":
                    return None
            return None
        def send(text):
            p.stdin.write(text + "\n")
            p.stdin.flush()
        lines = []
        send("dump")
        b = board()
        for i in range(15):
            if b is None:
                break
            found = swaps(b)
            r, c, d = found[(i * 7 + seed) % len(found)]
            lines += ["swap %d %d %s" % (r, c, d), "settle"]
            send(lines[-2]); send("settle")
            b = board()
        p.stdin.close()
        p.wait()
        lines.append("dump")
        open("%s/l%d_s%d.txt" % (out, level, seed), "w").write("\n".join(lines) + "\n")
PY

# The 100-turn game, its script made by the old build as the benchmark makes it.
KEEP_SCRIPT="$work/turns100.txt" "$(dirname "$0")/../../bench/sim_turns.sh" "$1" > /dev/null
turns_args=(--content "$(dirname "$0")/../../bench/sim" --level 1 --seed 7 --clock "$clock")

differ=0
for side in old new; do
  sim="$old"; [ "$side" = new ] && sim="$new"
  set +e
  "$sim" "${turns_args[@]}" --script "$work/turns100.txt" --trace "$work/turns100.$side.jsonl" > /dev/null \
    2> "$work/turns100.$side.err"
  echo $? > "$work/turns100.$side.rc"
  set -e
done
for ext in jsonl err rc; do
  cmp -s "$work/turns100.old.$ext" "$work/turns100.new.$ext" || { echo "differs: the 100-turn game ($ext)"; differ=1; }
done

for script in "$work"/l*_s*.txt; do
  name="$(basename "$script" .txt)"
  level="${name#l}"; level="${level%_s*}"; seed="${name#*_s}"
  for side in old new; do
    sim="$old"; [ "$side" = new ] && sim="$new"
    set +e
    "$sim" --level "$level" --seed "$seed" --clock "$clock" --script "$script" \
      --trace "$work/$name.$side.jsonl" > /dev/null 2> "$work/$name.$side.err"
    echo $? > "$work/$name.$side.rc"
    set -e
  done
  for ext in jsonl err rc; do
    if ! cmp -s "$work/$name.old.$ext" "$work/$name.new.$ext"; then
      echo "differs: level $level seed $seed ($ext)"
      differ=1
    fi
  done
done
count=$(ls "$work"/l*_s*.txt | wc -l)
[ $differ = 0 ] && echo "same traces: $count games and the 100-turn game" || exit 1
