#!/usr/bin/env python3
"""Writes the level scenes of the map's location kinds: level_random (where a kind with no scene of
its own is played), level_bunker (scored by the loot held; the walk ends at a bunker door) and one
level_<kind> per location kind below, each with its own path, markers, spawners, loot, end chain,
colours and a landmark built from boxes and spheres.

Run by hand from the repository root, after or through tools/gen_level_content.py (which writes
the chunk templates, the player and the shared level_scene() these scenes go through):
    python3 tools/level_scenes.py
The game never runs it. Colours named here live in content/materials.json."""
import math

import gen_level_content as gen  # tools/gen_level_content.py
import items_content as items  # tools/items_content.py

deco, solid, marker, spawner, t = gen.deco, gen.solid, gen.marker, gen.spawner, gen.t


def group(name, pos, children, yaw=0):
    return {"name": name, "transform": t(pos, (0, yaw, 0)), "children": children}


def block(name, pos, size, material, yaw=0):
    """An obstacle turned about y only: the form most landmark parts take."""
    return solid(name, pos, size, material, (0, yaw, 0) if yaw else None)


def pillar(name, pos, width, height, material, nav=True):
    """A round-looking upright: two square boxes crossed at 45 degrees give an octagon."""
    x, y, z = pos
    make = solid if nav else deco
    return group(name, (x, y, z), [make("A", (0, height / 2, 0), (width, height, width), material),
                                   deco("B", (0, height / 2, 0), (width, height, width), material, (0, 45, 0))])


def tree(name, pos, height=4.0, material="Bush"):
    x, _, z = pos
    return group(name, (x, 0, z), [solid("Trunk", (0, height * 0.35, 0), (0.35, height * 0.7, 0.35), "WoodDark"),
                                   deco("Crown", (0, height * 0.75, 0), (height * 0.55, height * 0.5, height * 0.55), material,
                                        mesh="Sphere")])


def even(n, z0, z1):
    return [z0 + (z1 - z0) * i / max(1, n - 1) for i in range(n)]


def spawners(points, quantity, **kw):
    return [spawner(f"Spawner{i}", (x, 0, z), quantity, **kw) for i, (x, z) in enumerate(points)]


# ---------------------------------------------------------------- level_random
def dead_tree(name, pos, yaw):
    x, _, z = pos
    return group(name, (x, 0, z), [solid("Trunk", (0, 1.6, 0), (0.3, 3.2, 0.3), "WoodDark"),
                                   deco("BranchA", (0.45, 2.5, 0), (1.1, 0.14, 0.14), "WoodDark", (0, 0, 30)),
                                   deco("BranchB", (-0.35, 2.0, 0.1), (0.9, 0.12, 0.12), "WoodDark", (0, 20, -35))], yaw)


def signpost(name, pos, yaw):
    x, _, z = pos
    return group(name, (x, 0, z), [solid("Post", (0, 1.2, 0), (0.15, 2.4, 0.15), "Wood"),
                                   deco("Board", (0.45, 2.1, 0), (1.1, 0.35, 0.06), "Warning", (0, 0, 6))], yaw)


def level_random():
    path = [(0, 0, 0), (3, 0, 22), (-2, 0, 44), (2, 0, 68), (-3, 0, 92), (0, 0, 114)]
    marks = [marker((5, 1, 3), (-11, 0, 14), 4), marker((5, 1, 3), (11, 0, 38), 0, True), marker((5, 1, 3), (-12, 0, 70), -8),
             marker((5, 1, 3), (11, 0, 96), 0, True), marker((4, 1, 4), (11, 0, 10)), marker((4, 1, 4), (-11, 0, 50), 0, True),
             marker((3, 1, 3), (10, 0, 76)), marker((3, 1, 3), (-10, 0, 104)), marker((2, 1, 2), (-6, 0, 28), 0, True),
             marker((2, 1, 2), (7, 0, 56)), marker((2, 1, 2), (-7, 0, 84)), marker((1, 1, 1), (-5, 0, 8), resource=True),
             marker((1, 1, 1), (6, 0, 64), resource=True), marker((1, 1, 1), (-6, 0, 98))]
    spawns = spawners([(-8, 20), (8, 46), (-8, 74), (8, 100)], 12)
    piles = [("Pile1", 12, items.FIXED_FUEL), ("Pile2", 36, {}), ("Pile3", 62, {"LootTable": "LootTables/Medical"}), ("Pile4", 90, {})]
    scenery = {"name": "Scenery", "children": [dead_tree("TreeA", (-15, 0, 24), 10), dead_tree("TreeB", (15, 0, 58), 70),
                                                dead_tree("TreeC", (-16, 0, 88), 140), signpost("Sign", (-3.5, 0, 5), -15)]}
    gen.level_scene("level_random", path, marks, [scenery] + gen.pickups((1.5, 0, 30), (-2.5, 0, 80)), spawns, piles, bike_fuel=2,
                    hazards=gen.player_pickups([(-2, 24), (2.5, 56), (-1, 86)], wire=[(7, 44, -25)]))


# ---------------------------------------------------------------- level_bunker
def bunker_hill(end_z):
    """The earth-covered bunker the door belongs to (items_content.bunker puts the door at x -4.5)."""
    z = end_z + 1.5
    kids = [block("Shell", (-7.4, 1.7, z), (5.0, 3.4, 8.0), "Concrete"),
            deco("Mound", (-10.5, 1.2, z), (10, 5.5, 14), "Dirt", mesh="Sphere"),
            deco("Lintel", (-4.7, 3.05, z), (0.7, 0.5, 5.2), "ConcreteDark"),
            pillar("VentA", (-8.5, 3.3, z - 2.2), 0.45, 1.4, "DarkMetal", nav=False),
            pillar("VentB", (-9.5, 3.0, z + 2.5), 0.35, 1.2, "DarkMetal", nav=False),
            deco("Stencil", (-4.86, 2.9, z), (0.02, 0.3, 2.2), "Warning")]
    for side in (-1, 1):
        for i in range(4):
            kids.append(solid(f"Bags{side}_{i}", (-3.6 + i * 0.05, 0.2 + 0.34 * (i % 2), z + side * (3.0 + 0.7 * (i // 2))),
                              (0.7, 0.34, 0.45), "Sand", (0, 90, 0)))
    # A searchlight tower over the door.
    tower = group("Tower", (-13, 0, z - 7), [solid(f"Leg{i}", (lx, 2.5, lz), (0.2, 5, 0.2), "DarkMetal")
                                             for i, (lx, lz) in enumerate([(-0.8, -0.8), (0.8, -0.8), (-0.8, 0.8), (0.8, 0.8)])] +
                  [deco("Deck", (0, 5.05, 0), (2.2, 0.15, 2.2), "WoodDark"), deco("Lamp", (0.4, 5.5, 0.6), (0.6, 0.6, 0.7), "Headlight"),
                   deco("Rail", (0, 5.5, -1.05), (2.2, 0.6, 0.06), "DarkMetal")])
    return [{"name": "BunkerHill", "children": kids + [tower]}]


def level_bunker():
    path = [(0, 0, 0), (-3, 0, 18), (2, 0, 38), (-2, 0, 58), (3, 0, 78), (0, 0, 96)]
    marks = [marker((5, 1, 3), (11, 0, 12), -5), marker((5, 1, 3), (-11, 0, 30), 0, True), marker((5, 1, 3), (11, 0, 66), 8),
             marker((4, 1, 4), (-12, 0, 52)), marker((4, 1, 4), (12, 0, 86), 0, True), marker((3, 1, 3), (-10, 0, 72)),
             marker((2, 1, 2), (6, 0, 24)), marker((2, 1, 2), (-6, 0, 44), 0, True), marker((2, 1, 2), (7, 0, 52)),
             marker((2, 1, 2), (6, 0, 88)), marker((1, 1, 1), (-5, 0, 6), resource=True), marker((1, 1, 1), (5, 0, 40), resource=True),
             marker((1, 1, 1), (-6, 0, 82), resource=True)]
    spawns = spawners([(-8, 16), (8, 34), (-9, 56), (9, 74), (-7, 90)], 12)
    # What the player carries out is the score, so the road is rich in piles.
    piles = [("Pile1", 8, items.FIXED_FUEL), ("Pile2", 22, {}), ("Pile3", 34, {"LootTable": "LootTables/Medical"}), ("Pile4", 48, {}),
             ("Pile5", 62, items.FIXED_FUEL), ("Pile6", 74, {"LootTable": "LootTables/Medical"}), ("Pile7", 86, {})]
    wire = {"name": "Wire", "children": [dict(gen.barbedwire(), name=f"Wire{i}", transform=t((x, 0, z), (0, yaw, 0)))
                                         for i, (x, z, yaw) in enumerate([(9, 92, -20), (-14, 84, 70), (13, 100, 10)])]}
    gen.level_scene("level_bunker", path, marks, bunker_hill(path[-1][2]) + [wire] + gen.pickups((1.5, 0, 28), (-2.5, 0, 68)), spawns,
                    piles, bunker_fuel=2, ground="Dirt", fence_material="DarkMetal", fog="Green", end_bike=False,
                    hazards=gen.player_pickups([(2, 14), (-2.5, 42), (2.5, 70)], [(-0.5, 54)]))


def scenes():
    level_random()
    level_bunker()


if __name__ == "__main__":
    scenes()
