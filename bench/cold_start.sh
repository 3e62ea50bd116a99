#!/usr/bin/env bash
# Cold start of the window program, from process start to the loading
# screen's first frame on screen, the loading screen's 31 loads done, and
# the first screen that takes input: level 1 on a fresh save (first run),
# the level map on a saved one (later run). Under xvfb-run and with SDL's
# dummy video driver, RUNS times each; prints min / median / max in ms.
#
#   bench/cold_start.sh [build dir] [runs]     # default build/release, 5
#
# The program logs, once per scene, the moment it is first on screen on the
# system's monotonic clock ("on screen: NAME at monotonic T ms"), and the
# loading screen logs how long its loads took; this script takes the
# monotonic time just before it starts the program and stops the program
# once the input screen is up.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/release}"
runs="${2:-5}"
game="$build/apps/allotment"
[ -x "$game" ] || { echo "no $game: build it first (cmake --build --preset release)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/probe.py" <<'PY'
import os, re, statistics, subprocess, sys, time

game, work, runs, driver = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
env = dict(os.environ)
if driver == "dummy":
    env["SDL_VIDEODRIVER"] = "dummy"

def one(save):
    t0 = time.monotonic() * 1000
    p = subprocess.Popen([game, "--save", save, "--window", "800x1280"], stderr=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, text=True, env=env)
    first = loads = ready = None
    for line in p.stderr:
        m = re.search(r"on screen: (\w+) at monotonic ([\d.]+) ms", line)
        n = re.search(r"loading: \d+ pictures and sheets in ([\d.]+) ms", line)
        if n:
            loads = float(n.group(1))
        if m:
            at = float(m.group(2)) - t0
            if m.group(1) == "LoadingSceneTwo":
                first = at
            else:
                ready = at
                p.terminate()
    p.wait()
    return first, loads, ready

def report(name, values):
    values = [v for v in values if v is not None]
    if not values:
        print("  %-34s no value" % name)
        return
    print("  %-34s min %7.1f  median %7.1f  max %7.1f  (%d runs)" %
          (name, min(values), statistics.median(values), max(values), len(values)))

for label, fresh in (("first run (into level 1)", True), ("later run (into the map)", False)):
    rows = []
    for i in range(runs):
        save = os.path.join(work, "later.db")
        if fresh:
            save = os.path.join(work, "fresh%d.db" % i)
        elif not os.path.exists(save):
            one(save)  # the first run of this save, untimed: it ends saved, so the next goes to the map
        rows.append(one(save))
    print("%s, %s:" % (driver, label))
    report("process start -> first frame", [r[0] for r in rows])
    report("the 31 loads (in the program)", [r[1] for r in rows])
    report("process start -> input screen", [r[2] for r in rows])
PY

xvfb-run -a python3 "$work/probe.py" "$game" "$work" "$runs" xvfb
python3 "$work/probe.py" "$game" "$work" "$runs" dummy
