#!/usr/bin/env python3
"""Compares two dumps of tools/dump_outputs.cpp and says what moved.

    tools/compare_dumps.py before.txt after.txt [--show N] [--names names.txt]

(tools/dump.sh <dir> writes logp_opera.txt, logd74.txt and names.txt.)

Prints, per kind of line (H, W, C0..C5, S:<preset>, D), how many molecules
differ, and for D which descriptor slots moved and in how many molecules;
--show N lists the first N differing rows of each kind; --names gives a file
of the registry's names, one a line, to name the slots.
"""
import argparse
import collections


def read(path):
    lines = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            row, kind, text = line.rstrip("\n").split("\t", 2)
            lines[(int(row), kind)] = text
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--show", type=int, default=0)
    parser.add_argument("--names")
    args = parser.parse_args()
    a, b = read(args.before), read(args.after)
    names = None
    if args.names:
        with open(args.names, encoding="utf-8") as f:
            names = [n.strip() for n in f]
    moved = collections.defaultdict(list)
    slots = collections.Counter()
    for key in sorted(set(a) | set(b)):
        x, y = a.get(key), b.get(key)
        if x == y:
            continue
        moved[key[1]].append(key[0])
        if key[1] == "D" and x is not None and y is not None:
            for k, (u, v) in enumerate(zip(x.split(" "), y.split(" "))):
                if u != v:
                    slots[k] += 1
    rows = sorted({r for v in moved.values() for r in v})
    print(f"{len(rows)} molecules differ")
    for kind in sorted(moved):
        print(f"  {kind}: {len(moved[kind])}")
        for r in moved[kind][: args.show]:
            x, y = a.get((r, kind)), b.get((r, kind))
            if kind == "D" and x is not None and y is not None:
                # Only the slots that moved, named where the names are given.
                pairs = [(k, u, v) for k, (u, v) in enumerate(zip(x.split(" "), y.split(" "))) if u != v]
                x = " ".join(f"{names[k] if names else k}={u}" for k, u, _ in pairs)
                y = " ".join(f"{names[k] if names else k}={v}" for k, _, v in pairs)
            print(f"    row {r}: {x!r}\n        -> {y!r}")
    if slots:
        print("descriptor slots that moved (slot: molecules):")
        for k, n in sorted(slots.items()):
            label = names[k] if names and k < len(names) else str(k)
            print(f"  {label}: {n}")


if __name__ == "__main__":
    main()
