#!/usr/bin/env python3
"""Writes content/maps/target.plist and content/maps/level<N>.tmx from
tools/levels/levels.txt. Levels the file does not describe (up to 120) get a
plain placeholder: an 8 x 8 board and a small collect target, until the level
bot writes them.

    tools/levels/make_levels.py [--out content/maps]
"""
import argparse
import os
import sys

CELL = 78
LEVELS = 120
TOKENS = {".": None, "#": 0, "|": -1, "S1": 66, "S2": 67, "S3": 68, "I1": 76, "I2": 77, "C": 86}
FIELDS = ("type", "witch", "condition", "move", "show", "star")


def parse(path):
    levels, cur = {}, None
    for n, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.strip()
        if not line or line.startswith(";"):
            continue
        words = line.split()
        if words[0] == "level":
            cur = {"rows": [], "line": n}
            levels[int(words[1])] = cur
        elif cur is None:
            continue
        elif words[0] in FIELDS:
            cur[words[0]] = words[1]
        else:
            row = []
            for t in words:
                if t in TOKENS:
                    row.append(TOKENS[t])
                elif t.lstrip("-").isdigit():
                    row.append(int(t))
                else:
                    sys.exit(f"{path}:{n}: unknown cell '{t}'")
            cur["rows"].append(row)
    return levels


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
           f' <layer id="1" name="board" width="{w}" height="{h}">',
           '  <data encoding="csv">']
    lines = []
    for top, row in enumerate(rows):
        cells = []
        for col, code in enumerate(row):
            hole = code is not None and code <= 0
            cells.append("0" if hole else str(1 + (top + col) % 2))
        lines.append(",".join(cells))
    out.append(",\n".join(lines))
    out += ['  </data>', ' </layer>', ' <objectgroup id="2" name="obj">']
    oid = 1
    for top, row in enumerate(rows):
        game_row = h - 1 - top
        for col, code in enumerate(row):
            if code is None:
                continue
            # A tile object: its y is its bottom edge, measured downwards.
            x, y = col * CELL, (h - game_row) * CELL
            out.append(f'  <object id="{oid}" name="{code}" x="{x}" y="{y}" width="{CELL}" height="{CELL}"/>')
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


def placeholder():
    return {"type": "1", "witch": "0", "condition": "0:10", "move": "30", "show": "20:20:20:20:20:0",
            "star": "1000:3000:5000", "rows": [[None] * 8 for _ in range(8)]}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", default=os.path.join(here, "levels.txt"))
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "content", "maps"))
    a = ap.parse_args()
    levels = parse(a.source)
    for n in range(1, LEVELS + 1):
        if n not in levels:
            levels[n] = placeholder()
        missing = [f for f in FIELDS if f not in levels[n]]
        if missing:
            sys.exit(f"level {n}: missing {', '.join(missing)}")
    os.makedirs(a.out, exist_ok=True)
    for n in range(1, LEVELS + 1):
        with open(os.path.join(a.out, f"level{n}.tmx"), "w", encoding="utf-8") as f:
            f.write(tmx(levels[n]["rows"]))
    with open(os.path.join(a.out, "target.plist"), "w", encoding="utf-8") as f:
        f.write(plist(levels))


if __name__ == "__main__":
    main()
