#!/usr/bin/env python3
"""Writes the crowd zombie's looks as variants of one template: content/Enemies/<look>.json is
"Enemies/Zombie" (hand-made: body, head, hands, health, sounds) under the look's name, drawn with
the crowd prototype of that name (content/Crowd/CrowdManager.json, model content/Models/<look>.json).
The chunk templates' spawners place every look (tools/gen_level_content.py).

Run from the repository root after changing the looks: python3 tools/zombies_content.py"""
from contentlib import write

LOOKS = ["Zombie_A", "Zombie_B", "Zombie_C"]
TEMPLATES = ["Enemies/" + look for look in LOOKS]


def variant(look):
    return {"template": "Enemies/Zombie", "name": look, "overrides": {"": {"CrowdInstance": {"Prototype": look}}}}


if __name__ == "__main__":
    for look in LOOKS:
        write("Enemies/%s.json" % look, variant(look))
