#!/usr/bin/env python3
"""Plays levels through the headless driver with a simple greedy player, to
show that they can be won. For each level and seed it prints the outcome
(won or lost), the moves left and the score.

    tools/levels/play_levels.py --sim build/debug/apps/allotment-sim --levels 1-12 --seeds 1,2,3

The player looks one swap ahead: it prefers longer lines, special shapes,
lines of the kinds a target still asks for, the shape a shape level asks for
now, and higher grades when sixth-grade vegetables are wanted.
"""
import argparse
import json
import subprocess
import sys


def kind(t):
    return t // 10


def movable(cell):
    return cell[0] is not None and cell[2] is None


def matchable(cell):
    return cell[0] is not None and (cell[2] is None or cell[2] == 86)


class Board:
    def __init__(self, ev):
        self.rows, self.cols = ev["rows"], ev["cols"]
        self.cells = ev["cells"]  # cells[row][col] = [type, grade, obstacle], row 0 at the bottom
        self.ev = ev

    def at(self, r, c):
        if 0 <= r < self.rows and 0 <= c < self.cols:
            return self.cells[r][c]
        return [None, 0, 0]


def runs_through(b, grid, r, c):
    """Lengths of the horizontal and vertical runs of one kind through (r, c),
    and the sum of grades of their vegetables."""
    cell = grid(r, c)
    if not matchable(cell):
        return 0, 0, 0, None
    k = kind(cell[0])

    def same(rr, cc):
        x = grid(rr, cc)
        return matchable(x) and kind(x[0]) == k

    left = right = up = down = 0
    while same(r, c - left - 1):
        left += 1
    while same(r, c + right + 1):
        right += 1
    while same(r - down - 1, c):
        down += 1
    while same(r + up + 1, c):
        up += 1
    h, v = left + right + 1, up + down + 1
    grades = 0
    if h >= 3:
        grades += sum(grid(r, cc)[1] for cc in range(c - left, c + right + 1))
    if v >= 3:
        grades += sum(grid(rr, c)[1] for rr in range(r - down, r + up + 1))
    ends = (left == 0 or right == 0) and (up == 0 or down == 0)
    return h, v, grades, ("L" if ends else "T")


def shape_of(h, v, tl):
    if h >= 3 and v >= 3:
        return 5 if tl == "L" else 3
    n = max(h, v)
    return {3: 1, 4: 2}.get(n, 4 if n >= 5 else 0)


def choose(b, wanted_kinds, want_six, shape):
    best, best_score = None, -1
    for r in range(b.rows):
        for c in range(b.cols):
            for d, (dr, dc) in (("d", (0, 1)), ("w", (1, 0))):
                r2, c2 = r + dr, c + dc
                a, o = b.at(r, c), b.at(r2, c2)
                if not (movable(a) and movable(o)):
                    continue
                if a[0] == 9 or o[0] == 9:  # the catalyst always fires
                    score = 6
                else:
                    def grid(rr, cc, r=r, c=c, r2=r2, c2=c2):
                        if (rr, cc) == (r, c):
                            return b.at(r2, c2)
                        if (rr, cc) == (r2, c2):
                            return b.at(r, c)
                        return b.at(rr, cc)
                    score = 0
                    for (rr, cc) in ((r, c), (r2, c2)):
                        h, v, grades, tl = runs_through(b, grid, rr, cc)
                        if h < 3 and v < 3:
                            continue
                        k = kind(grid(rr, cc)[0])
                        length = (h if h >= 3 else 0) + (v if v >= 3 else 0)
                        s = length * 2 + (6 if max(h, v) >= 4 or (h >= 3 and v >= 3) else 0)
                        if k in wanted_kinds:
                            s += 8
                        if want_six:
                            s += grades
                        if shape is not None:
                            sk, kk = shape
                            if shape_of(h, v, tl) == sk and (kk == 7 or kk == k):
                                s += 30
                        score += s
                    if score == 0:
                        continue
                score += (b.rows - r) * 0.01  # lower on the board: more cascades
                if score > best_score:
                    best, best_score = (r, c, d), score
    return best


def play(sim, level, seed, content):
    cmd = [sim, "--level", str(level), "--seed", str(seed), "--script", "-", "--trace", "-"]
    for d in content:
        cmd[1:1] = ["--content", d]
    p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def send(line):
        p.stdin.write(line + "\n")
        p.stdin.flush()

    def next_board():
        for line in p.stdout:
            ev = json.loads(line)
            if ev.get("event") == "board":
                return ev
        return None

    send("settle")
    ev = next_board()
    refused = set()
    steps = 0
    while ev and ev["running"] and ev["moves"] > 0 and steps < 400:
        steps += 1
        b = Board(ev)
        wanted = set()
        want_six = False
        shape = None
        if ev.get("collect") and "shapes" not in ev:
            for code, n in ev["collect"]:
                if n < 1:
                    continue
                if code <= 5:
                    wanted.add(code)
                elif code < 60:
                    wanted.add(code // 10)
                    want_six = want_six or code % 10 == 6
                elif code == 60:
                    want_six = True
        if ev.get("shapes") and ev.get("shapes_done", 0) < len(ev["shapes"]):
            t = ev["shapes"][ev["shapes_done"]]
            shape = (t // 10, t % 10)
        move = choose(b, wanted, want_six, shape)
        if move is None or (move, ev["moves"]) in refused:
            break
        refused.add((move, ev["moves"]))
        send("swap %d %d %s" % move)
        send("settle 60")
        ev = next_board()
    send("settle 120")
    send("dump")
    last = ev
    try:
        p.stdin.close()
    except BrokenPipeError:
        pass
    for line in p.stdout:
        e = json.loads(line)
        if e.get("event") == "board":
            last = e
    p.wait()
    if last is None:
        return "error", 0, 0
    if last.get("shapes") is not None and "shapes_done" in last and last["shapes"]:
        won = last["shapes_done"] >= len(last["shapes"])
    else:
        won = all(n < 1 for _, n in last.get("collect", []))
    return ("won" if won else "lost"), last["moves"], last["score"]


def numbers(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out += range(int(a), int(b) + 1)
        else:
            out.append(int(part))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sim", required=True)
    ap.add_argument("--levels", default="1-12")
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--content", action="append", default=[])
    a = ap.parse_args()
    lost = 0
    for level in numbers(a.levels):
        results = [play(a.sim, level, s, a.content) for s in numbers(a.seeds)]
        wins = sum(r[0] == "won" for r in results)
        lost += wins == 0
        print("level %3d: won %d of %d  %s" % (level, wins, len(results),
              "  ".join("%s(moves %d, score %d)" % r for r in results)))
        sys.stdout.flush()
    sys.exit(1 if lost else 0)


if __name__ == "__main__":
    main()
