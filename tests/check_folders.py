#!/usr/bin/env python3
"""Fails when a folder of a layer includes a folder that stands above it in that layer.

    check_folders.py SOURCE_ROOT [ORDER_FILE]

ORDER_FILE (default: tests/folder_order.txt under SOURCE_ROOT) lists each layer's folders from
the lowest up; a file includes only from its own folder and those before it. Includes that still
point up are listed there as exceptions; one that no longer occurs fails too, so the list only
shrinks.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z]+)/([A-Za-z0-9_]+)/')


def read_order(path):
    order, exceptions = {}, {}
    with open(path) as f:
        for n, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            m = re.fullmatch(r"except\s+([a-z]+):\s*([A-Za-z0-9_]+)\s*->\s*([A-Za-z0-9_]+)", line)
            if m:
                exceptions[(m.group(1), m.group(2), m.group(3))] = n
                continue
            m = re.fullmatch(r"([a-z]+):\s*(.*)", line)
            if not m:
                sys.exit(f"folders: {path}:{n}: cannot read '{line}'")
            order[m.group(1)] = m.group(2).split()
    return order, exceptions


def main():
    root = sys.argv[1]
    order_file = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "tests", "folder_order.txt")
    order, exceptions = read_order(order_file)
    bad = False
    seen = set()
    for layer, folders in order.items():
        rank = {name: i for i, name in enumerate(folders)}
        base = os.path.join(root, layer)
        if not os.path.isdir(base):
            print(f"folders: no folder {layer}/ under {root}", file=sys.stderr)
            bad = True
            continue
        for name in sorted(os.listdir(base)):
            if os.path.isdir(os.path.join(base, name)) and name not in rank:
                print(f"folders: {layer}/{name}/ has no place in the order of {layer}/ ({order_file})",
                      file=sys.stderr)
                bad = True
        for folder in folders:
            for dirpath, _, files in os.walk(os.path.join(base, folder)):
                for file in sorted(files):
                    if not file.endswith((".h", ".cpp")):
                        continue
                    path = os.path.join(dirpath, file)
                    rel = os.path.relpath(path, root)
                    with open(path, errors="replace") as f:
                        for n, text in enumerate(f, 1):
                            m = INCLUDE.match(text)
                            if not m or m.group(1) != layer or m.group(2) == folder:
                                continue
                            target = m.group(2)
                            if target in rank and rank[target] < rank[folder]:
                                continue
                            key = (layer, folder, target)
                            if key in exceptions:
                                seen.add(key)
                                continue
                            header = text.split('"')[1]
                            print(f"folders: {rel}:{n} includes \"{header}\": {layer}/{folder}/ stands below "
                                  f"{layer}/{target}/", file=sys.stderr)
                            bad = True
    for key, n in sorted(exceptions.items(), key=lambda kv: kv[1]):
        if key not in seen:
            print(f"folders: {order_file}:{n}: {key[0]}/{key[1]}/ no longer includes {key[0]}/{key[2]}/: "
                  "remove the exception", file=sys.stderr)
            bad = True
    if bad:
        return 1
    print(f"folders: every include points down inside its layer, {len(exceptions)} exceptions left")
    return 0


if __name__ == "__main__":
    sys.exit(main())
