#!/usr/bin/env python3
"""Fails when a content generator under tools/ no longer writes what content/ holds: a hand edit
to generated content would be lost the next time someone runs the generator.

    check_generators.py SOURCE_ROOT

Runs every generator on a copy of tools/ and content/ and compares: JSON files as values
(formatting may differ), everything else byte for byte."""
import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile

# Every tools/*_content.py and tools/*_scenes.py, and these; in this order, the rest after.
FIRST = ["make_ui_skin.py", "items_content.py", "gen_level_content.py", "canvas_content.py"]


def generators(tools):
    rest = sorted(f for f in os.listdir(tools) if f.endswith(("_content.py", "_scenes.py")) and f not in FIRST)
    return [f for f in FIRST if os.path.exists(os.path.join(tools, f))] + rest


def same(a, b):
    if a.endswith(".json"):
        with open(a) as fa, open(b) as fb:
            return json.load(fa) == json.load(fb)
    return filecmp.cmp(a, b, shallow=False)


def main(root):
    tmp = tempfile.mkdtemp(prefix="dm-gen-")
    try:
        for d in ("tools", "content"):
            shutil.copytree(os.path.join(root, d), os.path.join(tmp, d))
        for g in generators(os.path.join(tmp, "tools")):
            path = os.path.join(tmp, "tools", g)
            run = subprocess.run([sys.executable, path], cwd=tmp, capture_output=True, text=True)
            if run.returncode != 0:
                print(f"generators: {g} failed:\n{run.stdout}{run.stderr}")
                return 1
        bad = 0
        for dirpath, _, files in os.walk(os.path.join(tmp, "content")):
            for f in files:
                made = os.path.join(dirpath, f)
                rel = os.path.relpath(made, tmp)
                kept = os.path.join(root, rel)
                if not os.path.exists(kept):
                    print(f"generators: {rel} is written by a generator but not in the tree")
                    bad = 1
                elif not same(made, kept):
                    print(f"generators: {rel} differs from what its generator writes (edit the generator, then re-run it)")
                    bad = 1
        return bad
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
