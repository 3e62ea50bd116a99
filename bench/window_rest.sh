#!/usr/bin/env bash
# What the window program costs while nothing is touched: CPU ticks (user +
# system, every thread of the process, graphics driver threads included) over
# 5 s, read from /proc/<pid>/stat, on level 1 (opened directly) and on the
# level map (a save that has been run once), at 450 x 975 under xvfb-run.
# RUNS times each; prints min / median / max ticks (100 a second is one core).
#
#   bench/window_rest.sh [build dir] [runs]     # default build/release, 3
#
# The measurement starts SETTLE seconds (default 4) after the screen is first
# on screen ("on screen: NAME" in the log), once its opening animations are over.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/release}"
runs="${2:-3}"
game="$build/apps/allotment"
[ -x "$game" ] || { echo "no $game: build it first (cmake --build --preset release)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/probe.py" <<'PY'
import os, re, statistics, subprocess, sys, threading, time

game, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
settle = float(os.environ.get("SETTLE", "4"))

def ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime

def one(save, extra, scene):
    p = subprocess.Popen([game, "--save", save, "--window", "450x975"] + extra, stderr=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, text=True)
    shown = threading.Event()
    def read():
        for line in p.stderr:
            if re.search(r"on screen: %s " % scene, line):
                shown.set()
    threading.Thread(target=read, daemon=True).start()
    if not shown.wait(60):
        p.kill()
        return None
    time.sleep(settle)
    t0 = ticks(p.pid)
    time.sleep(5)
    used = ticks(p.pid) - t0
    p.terminate()
    p.wait()
    return used

def report(name, values):
    values = [v for v in values if v is not None]
    if not values:
        print("  %-30s no value" % name)
        return
    print("  %-30s min %5d  median %5d  max %5d ticks in 5 s  (%d runs)" %
          (name, min(values), statistics.median(values), max(values), len(values)))

later = os.path.join(work, "later.db")
subprocess.run([game, "--save", later, "--screenshot", os.path.join(work, "x.png"), "--after", "8"],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)  # ends saved: the next start opens the map
report("level 1 at rest", [one(os.path.join(work, "l%d.db" % i), ["--level", "1"], "GameScene") for i in range(runs)])
report("level map at rest", [one(later, [], "InterFaceScene") for i in range(runs)])
PY

xvfb-run -a python3 "$work/probe.py" "$game" "$work" "$runs"
