#!/usr/bin/env python3
"""Writes content/maps/target.plist, content/maps/level<N>.tmx and the
prepared boards of the guides (a "board NAME" section: content/maps/NAME.tmx)
from tools/levels/levels.txt, which must describe all 120 levels.

    tools/levels/make_levels.py [--out content/maps]
    tools/levels/make_levels.py --import build/release/content/maps/level7.tmx --level 7

    tools/levels/make_levels.py --stars sweep/report.csv

--import takes a map edited in Tiled back into levels.txt (the board of that
level, whose table fields stay as they are) and then writes every map, so
this script stays the one writer of content/maps. --stars sets the star
scores of every level the report of a level sweep covers to the ones the
greedy player's plays suggest (docs/level-sweep.md), then writes every map.
"""
import csv
import argparse
import os
import sys
import xml.etree.ElementTree as ET

CELL = 78
LEVELS = 120
# The marker tiles (tools/contentgen/map_markers.cpp): tile i of
# board_markers.png shows object code i - 4, for codes -4 to 199, 16 a row.
MARKER_FIRST_CODE, MARKER_LAST_CODE, MARKER_COLUMNS = -4, 199, 16
MARKER_COUNT = MARKER_LAST_CODE - MARKER_FIRST_CODE + 1
MARKER_FIRSTGID = 3  # after the two board tiles
TOKENS = {".": None, "#": 0, "|": -1, "S1": 66, "S2": 67, "S3": 68, "I1": 76, "I2": 77, "C": 86}
FIELDS = ("type", "witch", "condition", "move", "show", "star")


def cell(token, path, n):
    """One cell of a board: its object code (None for a random vegetable) and
    the tutorial marks on it ("01+102+112": a tomato marked 102 and 112)."""
    base, *tips = token.split("+")
    if base in TOKENS:
        code = TOKENS[base]
    elif base.lstrip("-").isdigit():
        code = int(base)
    else:
        sys.exit(f"{path}:{n}: unknown cell '{token}'")
    if any(not t.isdigit() or not (100 < int(t) < 200 and int(t) % 10) for t in tips):
        sys.exit(f"{path}:{n}: '{token}': a tutorial mark is a code from 101 to 199 not ending in 0")
    return code, [int(t) for t in tips]


def parse(path):
    """The levels (by number) and the prepared boards (by name) of the source."""
    levels, boards, cur = {}, {}, None
    for n, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.strip()
        if not line or line.startswith(";"):
            continue
        words = line.split()
        if words[0] == "level":
            cur = {"rows": [], "line": n}
            levels[int(words[1])] = cur
        elif words[0] == "board":
            cur = {"rows": [], "line": n}
            boards[words[1]] = cur
        elif cur is None:
            continue
        elif words[0] in FIELDS:
            cur[words[0]] = words[1]
        else:
            cur["rows"].append([cell(t, path, n) for t in words])
    return levels, boards


def tmx(rows):
    h, w = len(rows), len(rows[0])
    if any(len(r) != w for r in rows):
        raise ValueError("rows of different lengths")
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{w}" height="{h}" '
           f'tilewidth="{CELL}" tileheight="{CELL}" infinite="0">',
           f' <tileset firstgid="1" name="board" tilewidth="{CELL}" tileheight="{CELL}" tilecount="2" columns="2">',
           f'  <image source="board_tiles.png" width="{2 * CELL}" height="{CELL}"/>',
           ' </tileset>',
           f' <tileset firstgid="{MARKER_FIRSTGID}" name="markers" tilewidth="{CELL}" tileheight="{CELL}" '
           f'tilecount="{MARKER_COUNT}" columns="{MARKER_COLUMNS}">',
           f'  <image source="board_markers.png" width="{MARKER_COLUMNS * CELL}" '
           f'height="{-(-MARKER_COUNT // MARKER_COLUMNS) * CELL}"/>',
           ' </tileset>',
           f' <layer id="1" name="board" width="{w}" height="{h}">',
           '  <data encoding="csv">']
    lines = []
    for top, row in enumerate(rows):
        cells = []
        for col, (code, _) in enumerate(row):
            hole = code is not None and code <= 0
            cells.append("0" if hole else str(1 + (top + col) % 2))
        lines.append(",".join(cells))
    out.append(",\n".join(lines))
    out += ['  </data>', ' </layer>', ' <objectgroup id="2" name="obj">']
    oid = 1
    for top, row in enumerate(rows):
        game_row = h - 1 - top
        for col, (code, tips) in enumerate(row):
            for c in ([] if code is None else [code]) + tips:
                # A tile object showing its code's marker: its y is its bottom
                # edge, measured downwards, so the editor draws it on its cell.
                if not MARKER_FIRST_CODE <= c <= MARKER_LAST_CODE:
                    raise ValueError(f"object code {c} has no marker tile")
                x, y = col * CELL, (h - game_row) * CELL
                gid = MARKER_FIRSTGID + c - MARKER_FIRST_CODE
                out.append(f'  <object id="{oid}" name="{c}" gid="{gid}" x="{x}" y="{y}" '
                           f'width="{CELL}" height="{CELL}"/>')
                oid += 1
    out += [' </objectgroup>', '</map>', '']
    return "\n".join(out)


def plist(levels):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>']
    for n in range(1, LEVELS + 1):
        e = levels[n]
        cond = e["condition"]
        count = cond.count(",") + 1 if e["type"] == "1" else cond.count(":") + 1
        out += [f'  <key>{n}</key>', '  <dict>',
                f'    <key>type</key><integer>{e["type"]}</integer>',
                f'    <key>witch</key><{"true" if e["witch"] == "1" else "false"}/>',
                f'    <key>conditionnumber</key><integer>{count}</integer>',
                f'    <key>condition</key><string>{cond}</string>',
                f'    <key>move</key><integer>{e["move"]}</integer>',
                f'    <key>show</key><string>{e["show"]}</string>',
                f'    <key>star</key><string>{e["star"]}</string>',
                '  </dict>']
    out += ['</dict>', '</plist>', '']
    return "\n".join(out)


def board_from_tmx(path):
    """The board of a level map as text rows, top row first (one token per cell)."""
    root = ET.parse(path).getroot()
    w, h = int(root.get("width")), int(root.get("height"))
    names = {code: token for token, code in TOKENS.items() if code is not None}
    rows = [["."] * w for _ in range(h)]
    for group in root.iter("objectgroup"):
        if group.get("name") != "obj":
            continue
        for o in group.iter("object"):
            code = int(float(o.get("name", "0")))
            x, y = float(o.get("x", "0")), float(o.get("y", "0"))
            # The game's cell: whole part of x / 78; the row from the upward y.
            col = int(x) // CELL
            y_up = int(h * CELL - y - float(o.get("height", "0")))
            row = int(y_up / CELL) + 1   # truncates towards zero, as the game does
            if not (0 <= row < h and 0 <= col < w):
                sys.exit(f"{path}: object {o.get('id')} (code {code}) lies outside the {w} x {h} map")
            top = h - 1 - row
            if code > 100:
                rows[top][col] += f"+{code}"   # a tutorial mark goes with what the cell holds
                continue
            base, _, tips = rows[top][col].partition("+")
            if base != ".":
                sys.exit(f"{path}: cell ({row}, {col}) has two markers; levels.txt holds one a cell")
            rows[top][col] = names.get(code, str(code)) + (f"+{tips}" if tips else "")
    return [" ".join(r) for r in rows]


def replace_board(source, level, board):
    """Writes `board` as the board of `level` in the levels text file."""
    lines = open(source, encoding="utf-8").read().split("\n")
    start = next((i for i, l in enumerate(lines) if l.split()[:2] == ["level", str(level)]), None)
    if start is None:
        sys.exit(f"{source}: no level {level}; write its table fields there first")
    end = start + 1
    while end < len(lines) and lines[end].strip() and not lines[end].startswith("level "):
        end += 1
    fields = [l for l in lines[start + 1:end] if l.split() and l.split()[0] in FIELDS or l.startswith(";")]
    lines[start:end] = [lines[start]] + fields + board
    with open(source, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def set_stars(source, report):
    """Writes the star scores a sweep report suggests into the levels text."""
    stars = {}
    for row in csv.DictReader(open(report, encoding="utf-8")):
        if row["player"] == "greedy" and int(row["wins"]) > 0:
            stars[int(row["level"])] = ":".join(row[f"star{k}_score"] for k in (1, 2, 3))
    lines = open(source, encoding="utf-8").read().split("\n")
    level = None
    for i, line in enumerate(lines):
        words = line.split()
        if words[:1] == ["level"]:
            level = int(words[1])
        elif words[:1] == ["board"]:
            level = None
        elif words[:1] == ["star"] and level in stars:
            lines[i] = f"star {stars[level]}"
    with open(source, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", default=os.path.join(here, "levels.txt"))
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "content", "maps"))
    ap.add_argument("--import", dest="imported", help="a level map edited in Tiled, taken into the source")
    ap.add_argument("--level", type=int, help="the level --import replaces")
    ap.add_argument("--stars", help="a sweep's report.csv whose suggested star scores the levels take")
    a = ap.parse_args()
    if a.stars:
        set_stars(a.source, a.stars)
    if a.imported:
        if not a.level:
            sys.exit("--import needs --level N")
        replace_board(a.source, a.level, board_from_tmx(a.imported))
    levels, boards = parse(a.source)
    for n in range(1, LEVELS + 1):
        if n not in levels:
            sys.exit(f"{a.source}: level {n} is missing")
        missing = [f for f in FIELDS if f not in levels[n]]
        if missing:
            sys.exit(f"level {n}: missing {', '.join(missing)}")
    os.makedirs(a.out, exist_ok=True)
    for n in range(1, LEVELS + 1):
        with open(os.path.join(a.out, f"level{n}.tmx"), "w", encoding="utf-8") as f:
            f.write(tmx(levels[n]["rows"]))
    for name, board in boards.items():
        with open(os.path.join(a.out, f"{name}.tmx"), "w", encoding="utf-8") as f:
            f.write(tmx(board["rows"]))
    with open(os.path.join(a.out, "target.plist"), "w", encoding="utf-8") as f:
        f.write(plist(levels))


if __name__ == "__main__":
    main()
