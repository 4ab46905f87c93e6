#!/usr/bin/env python3
"""Writes the level scenes of the map's location kinds: level_random (where a kind with no scene of
its own is played), level_bunker (scored by the loot held; the walk ends at a bunker door) and one
level_<kind> for every location kind (content/locations.json, content/levels.json) that has a
function below, each with its own path, markers, spawners, loot, end chain, colours and a landmark
built from boxes and spheres.

Run by hand from the repository root, after tools/gen_level_content.py (which writes
the chunk templates, the player and the shared level_scene() these scenes go through):
    python3 tools/level_scenes.py
The game never runs it. Colours named here live in content/materials.json."""
import json
import math
import os

import gen_level_content as gen  # tools/gen_level_content.py
import items_content as items  # tools/items_content.py
from contentlib import ROOT, location_kinds, t

deco, solid, marker, spawner = gen.deco, gen.solid, gen.marker, gen.spawner

# The survivor walks the road's middle, and an ammunition box's pick-up reaches 1.5 units to each side.
AMMO_REACH = 1.0


def level_scene(name, path, *args, hazards=None, **kw):
    """gen.level_scene, with each ammunition box brought within reach of the road at its z: the walk
    never leaves the road, so a box set wide of it was one the survivor passed by."""
    if hazards:
        road = items._catmull_rom(path)
        for box in hazards.get("children", []):
            if box.get("template") != "Weapons/AmmoPickup": continue
            at = box["transform"]["position"]
            middle = min(road, key=lambda q: abs(q[2] - at[2]))[0]
            at[0] = round(middle + max(-AMMO_REACH, min(AMMO_REACH, at[0] - middle)), 2)
    gen.level_scene(name, path, *args, hazards=hazards, **kw)


def blocker(name, pos, size, yaw=0):
    """An unseen obstacle: one collider and navigation cut-out for a landmark drawn by deco parts."""
    return {"name": name, "layer": "Obstacle", "transform": t(pos, (0, yaw, 0) if yaw else None, size),
            "components": [{"type": "BoxCollider", "Size": [1, 1, 1]}, {"type": "NavMeshSource", "Walkable": False}]}


def marks(table):
    """Chunk markers from (footprint, x, z[, yaw][, "r" random turn | "res" resource]) rows;
    footprint 5 is 5x3, the others square."""
    out = []
    for row in table:
        size, x, z = row[:3]
        rest = row[3:]
        yaw = next((v for v in rest if not isinstance(v, str)), 0)
        dims = (5, 1, 3) if size == 5 else (size, 1, size)
        out.append(marker(dims, (x, 0, z), yaw, "r" in rest, "res" in rest))
    return out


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
    level_scene("level_random", path, marks, [scenery] + gen.pickups((1.5, 0, 30), (-2.5, 0, 80)), spawns, piles, bike_fuel=2,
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


def bunker_approach():
    """What tells the road leads to a bunker long before its door: rows of concrete teeth and a pillbox."""
    teeth = []
    for r, z in enumerate((34, 60)):
        for i, x in enumerate((-11, -9, -7, -5, 5, 7, 9, 11)):
            teeth.append(solid(f"Tooth{r}_{i}", (x, 0.45, z + (i % 2) * 0.8), (0.9, 0.9, 0.9), "Concrete", (35, 45, 0)))
    pillbox = group("Pillbox", (10, 0, 44), [solid("Walls", (0, 0.9, 0), (4, 1.8, 3.2), "Concrete"),
                                             deco("Roof", (0, 1.95, 0), (4.6, 0.3, 3.8), "ConcreteDark"),
                                             deco("Slit", (-2.02, 1.2, 0), (0.05, 0.25, 2.2), "Tyre")], 10)
    return [{"name": "Approach", "children": teeth + [pillbox]}]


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
    level_scene("level_bunker", path, marks,
                    bunker_hill(path[-1][2]) + bunker_approach() + [wire] + gen.pickups((1.5, 0, 28), (-2.5, 0, 68)), spawns,
                    piles, bunker_fuel=2, ground="Dirt", fence_material="DarkMetal", fog="Green", end_bike=False,
                    hazards=gen.player_pickups([(2, 14), (-2.5, 42), (2.5, 70)], [(-0.5, 54)]))


# ---------------------------------------------------------------- level_plane: a crashed airliner
def airliner():
    """The fuselage broke in two beside the road; a wing lies across the field on the other side."""
    front = group("Front", (-9.5, 0, 38), [
        blocker("Block", (0, 1.7, 0), (3.4, 3.4, 14)),
        deco("Hull", (0, 1.7, 0), (3.2, 3.2, 14), "PlaneWhite", (0, 0, 8)),
        deco("Stripe", (0, 1.9, 0), (3.3, 0.35, 14.05), "PlaneStripe", (0, 0, 8)),
        deco("Windows", (0, 2.45, 0), (3.28, 0.3, 12), "Glass", (0, 0, 8)),
        deco("Nose", (0, 1.5, -8.0), (2.6, 2.6, 2.2), "PlaneWhite", (0, 0, 8)),
        deco("Cockpit", (0, 2.2, -9.2), (1.9, 1.2, 0.6), "Glass", (20, 0, 8)),
        deco("Tear", (0, 1.6, 7.05), (3.0, 3.0, 0.2), "DarkMetal", (0, 0, 8))], yaw=12)
    tail = group("Tail", (-11.5, 0, 54), [
        blocker("Block", (0, 1.5, 0), (3.0, 3.0, 10)),
        deco("Hull", (0, 1.5, 0), (2.9, 2.9, 10), "PlaneWhite", (-4, 0, -14)),
        deco("Stripe", (0, 1.7, 0), (3.0, 0.32, 10.05), "PlaneStripe", (-4, 0, -14)),
        deco("Cone", (0, 1.9, 5.6), (2.0, 2.0, 1.6), "PlaneWhite", (-4, 0, -14)),
        deco("Fin", (0, 5.4, 4.6), (0.4, 5.2, 3.6), "PlaneStripe", (-20, 0, -14)),
        deco("Stabiliser", (0, 2.6, 5.6), (7.5, 0.25, 1.8), "PlaneWhite", (-4, 0, -14)),
        deco("Tear", (0, 1.5, -5.05), (2.7, 2.7, 0.2), "DarkMetal", (-4, 0, -14))], yaw=-25)
    # Its root dug in by the road, its tip raised towards the sky.
    wing = group("Wing", (11.5, 0, 36), [
        blocker("Block", (0, 1.2, 0), (15, 2.4, 3.6)),
        deco("Panel", (0, 1.6, 0), (15, 0.4, 3.6), "PlaneWhite", (0, 0, 12)),
        deco("Stripe", (0, 1.62, 1.5), (15.05, 0.42, 0.5), "PlaneStripe", (0, 0, 12)),
        deco("Flap", (0, 1.5, 2.1), (12, 0.2, 0.9), "ConcreteDark", (-10, 0, 12)),
        deco("Engine", (-3.5, 0.9, -0.4), (1.6, 1.6, 3.2), "DarkMetal"),
        deco("Intake", (-3.5, 0.9, -2.05), (1.3, 1.3, 0.1), "Tyre")], yaw=-62)
    # Luggage thrown along the crash line, in three piles rather than one object per bag.
    bags = []
    for i, (x, z, yaw, mat) in enumerate([(-5.5, 28, 10, "LuggageRed"), (-6, 31, -30, "LuggageBlue"), (5.5, 36, 40, "LuggageBrown"),
                                          (-5.2, 50, 70, "LuggageBlue"), (6, 55, -15, "LuggageRed"), (-6.5, 66, 25, "LuggageBrown")]):
        bags.append(deco(f"Case{i}", (x, 0.3, z), (0.9, 0.6, 0.55), mat, (0, yaw, 0)))
    scar = deco("Scar", (-4, 0.02, 44), (5, 0.04, 40), "Mud", (0, 14, 0))
    return [{"name": "Airliner", "children": [front, tail, wing, scar] + bags}]


def level_plane():
    path = [(0, 0, 0), (2, 0, 20), (-1, 0, 42), (1, 0, 64), (-2, 0, 88), (0, 0, 106)]
    m = marks([(5, 12, 14, 6), (5, 11, 70, "r"), (5, -12, 84, -4), (4, 12, 92, "r"), (4, -11, 16),
               (3, 12, 56), (2, -6, 8, "r"), (2, 6, 62), (2, -7, 76, "r"), (1, -5, 22, "res"), (1, 6, 84, "res"), (1, -5, 98)])
    sp = spawners([(-7, 24), (8, 38), (-8, 70), (8, 80), (-6, 96)], 12)
    piles = [("Pile1", 10, items.FIXED_FUEL), ("Pile2", 34, {}), ("Pile3", 56, {"LootTable": "LootTables/Medical"}), ("Pile4", 82, {})]
    level_scene("level_plane", path, m, airliner() + gen.pickups((2.5, 0, 48), (-2.5, 0, 74)), sp, piles, ground="DryGrass",
                    fog="Blue", hazards=gen.player_pickups([(-1.5, 26), (2.5, 60), (-1, 92)], [(3, 40)]))


# ---------------------------------------------------------------- level_church: church, graveyard, wall
def church():
    x, z = -11, 52
    roof = [deco(f"Roof{s}", (s * 1.9, 6.6, 0), (4.4, 0.35, 13), "ChurchRoof", (0, 0, -s * 40)) for s in (-1, 1)]
    nave = [blocker("Block", (0, 3, 0), (7, 6, 12)), deco("Nave", (0, 3, 0), (7, 6, 12), "Stone"),
            deco("Door", (3.52, 1.3, 0), (0.08, 2.6, 1.6), "WoodDark"),
            deco("WindowsL", (3.51, 3.6, 0), (0.04, 1.8, 9), "StainedGlass"),
            deco("Gable", (0, 6.4, -6.0), (5.2, 2.4, 0.3), "Stone")] + roof
    tower = [solid("Tower", (0, 5.5, 0), (3.2, 11, 3.2), "StoneDark"),
             deco("Belfry", (0, 10, 0), (3.3, 1.6, 3.3), "Tyre"),
             deco("SpireA", (0, 13.5, 0), (2.2, 5, 2.2), "ChurchRoof", (0, 45, 0)),
             deco("SpireB", (0, 16.5, 0), (1.1, 3, 1.1), "ChurchRoof", (0, 45, 0)),
             deco("CrossV", (0, 19.0, 0), (0.2, 1.6, 0.2), "EndMarker"), deco("CrossH", (0, 19.3, 0), (0.9, 0.2, 0.2), "EndMarker")]
    building = group("Church", (x, 0, z), nave + [group("Steeple", (0, 0, -7.6), tower)])
    # Graveyard over the road: rows of crosses behind a low stone wall.
    graves = []
    for r in range(3):
        for c in range(4):
            gx, gz = 9 + c * 2.2, 42 + r * 3.2 + (c % 2) * 0.4
            lean = ((r * 4 + c) % 3 - 1) * 7
            graves.append(group(f"Grave{r}{c}", (gx, 0, gz), [
                deco("Post", (0, 0.6, 0), (0.16, 1.2, 0.16), "StoneDark", (0, 0, lean)),
                deco("Arm", (0, 0.9, 0), (0.6, 0.14, 0.14), "StoneDark", (0, 0, lean)),
                deco("Mound", (0, 0.05, 0.7), (0.8, 0.15, 1.5), "Mud")]))
    wall = [solid("WallFront", (7, 0.45, 48), (0.6, 0.9, 14), "Stone"), solid("WallBack", (12.5, 0.45, 40.4), (11, 0.9, 0.6), "Stone"),
            solid("WallEnd", (12.5, 0.45, 55.6), (11, 0.9, 0.6), "Stone")]
    trees = [tree("Yew0", (16, 0, 58), 5, "BushDark"), tree("Yew1", (-16, 0, 40), 5.5, "BushDark")]
    return [{"name": "Churchyard", "children": [building] + graves + wall + trees}]


def level_church():
    path = [(0, 0, 0), (-2, 0, 22), (2, 0, 46), (-1, 0, 70), (3, 0, 94), (0, 0, 116)]
    m = marks([(5, 11, 14, -5), (5, -12, 18, "r"), (5, 11, 78, "r"), (5, -12, 98, 6), (4, 12, 100), (4, -12, 76, "r"),
               (3, 10, 66), (2, -6, 30, "r"), (2, 6, 88), (2, -7, 108, "r"), (1, 5, 8, "res"), (1, -5, 62, "res"), (1, 6, 32)])
    sp = spawners([(-8, 28), (12, 46), (-6, 62), (8, 80), (-8, 100)], 12)
    piles = [("Pile1", 12, items.FIXED_FUEL), ("Pile2", 38, {}), ("Pile3", 60, {"LootTable": "LootTables/Medical", "NeedDiscover": True}),
             ("Pile4", 90, {})]
    level_scene("level_church", path, m, church() + gen.pickups((-1.5, 0, 34), (2.5, 0, 84)), sp, piles, fog="None",
                    fence_material="StoneDark", hazards=gen.player_pickups([(2, 26), (-2, 54), (2.5, 100)], wire=[(-6, 86, 15)]))


# ---------------------------------------------------------------- level_tank: a column of tanks
def tank(name, pos, yaw, turret_yaw=0, gun_pitch=-4):
    x, _, z = pos
    turret = group("Turret", (0, 1.55, -0.3), [deco("Body", (0, 0.45, 0), (2.3, 0.9, 2.8), "TankGreen"),
                                              deco("Hatch", (0.4, 0.98, -0.4), (0.7, 0.16, 0.7), "TankDark"),
                                              deco("Barrel", (0, 0.45, 3.2), (0.28, 0.28, 4.0), "TankDark", (gun_pitch, 0, 0))],
                   yaw=turret_yaw)
    return group(name, (x, 0, z), [blocker("Block", (0, 1.2, 0), (3.4, 2.4, 6.4)),
                                   deco("Hull", (0, 1.05, 0), (2.9, 0.9, 6.2), "TankGreen"),
                                   deco("Glacis", (0, 1.0, 3.2), (2.9, 0.7, 0.8), "TankGreen", (35, 0, 0)),
                                   deco("TrackL", (-1.5, 0.45, 0), (0.7, 0.9, 6.4), "Tyre"),
                                   deco("TrackR", (1.5, 0.45, 0), (0.7, 0.9, 6.4), "Tyre"), turret], yaw)


def tank_column():
    column = [tank("Tank0", (-7, 0, 30), 6, 40), tank("Tank1", (-7.5, 0, 44), -4, -20, 8), tank("Tank2", (7.5, 0, 54), 184, 70),
              tank("Tank3", (-8, 0, 66), 10, 0, -8), tank("Tank4", (8, 0, 80), 170, -35)]
    bags = [solid(f"Bags{i}", (x, 0.35, z), (3.2, 0.7, 0.7), "Sand", (0, yaw, 0)) for i, (x, z, yaw) in
            enumerate([(5, 24, 10), (-4.8, 58, -8), (5.2, 72, 4)])]
    return [{"name": "Column", "children": column + bags + [deco("Ruts", (0, 0.02, 55), (9, 0.04, 60), "Mud")]}]


def level_tank():
    path = [(0, 0, 0), (1, 0, 22), (0, 0, 44), (-1, 0, 66), (1, 0, 90), (0, 0, 112)]
    m = marks([(5, 12, 12, "r"), (5, -12, 16, 4), (5, 13, 96, -8), (4, -12, 90, "r"), (4, 13, 38), (3, -12, 102),
               (2, 6, 8, "r"), (2, -14, 52), (2, 14, 66, "r"), (2, -6, 96), (1, -5, 20, "res"), (1, 5, 62, "res"), (1, -5, 84)])
    # Soldiers' ground: more spawners than the quieter places.
    sp = spawners([(-12, 24), (12, 32), (-12, 50), (12, 60), (-11, 76), (12, 88), (-9, 104)], 12)
    piles = [("Pile1", 12, items.FIXED_FUEL), ("Pile2", 36, {}), ("Pile3", 62, {"LootTable": "LootTables/Medical"}), ("Pile4", 86, {}),
             ("Pile5", 100, {})]
    level_scene("level_tank", path, m, tank_column() + gen.pickups((2.5, 0, 40), (-2.5, 0, 92)), sp, piles, ground="Dirt", road="Mud",
                    fog="Green", fence_material="DarkMetal",
                    hazards=gen.player_pickups([(-1.5, 28), (2, 48), (-2, 70), (1.5, 96)], wire=[(-4.5, 38, 20), (4.5, 86, -20)]))


# ---------------------------------------------------------------- tents and camp fires
def tent(name, pos, yaw, material, size=(3.0, 2.0, 4.0)):
    x, _, z = pos
    w, h, d = size
    half = math.hypot(w / 2, h)
    tilt = math.degrees(math.atan2(h, w / 2))
    return group(name, (x, 0, z), [blocker("Block", (0, h / 2, 0), (w, h, d)),
                                   deco("SideL", (-w / 4, h / 2, 0), (half, 0.08, d), material, (0, 0, tilt)),
                                   deco("SideR", (w / 4, h / 2, 0), (half, 0.08, d), material, (0, 0, -tilt)),
                                   deco("Back", (0, h * 0.35, -d / 2), (w * 0.6, h * 0.7, 0.05), material)], yaw)


def camp_fire(name, pos):
    x, _, z = pos
    return group(name, (x, 0, z), [deco("LogA", (0, 0.12, 0), (1.2, 0.22, 0.22), "WoodDark", (0, 30, 0)),
                                   deco("LogB", (0, 0.12, 0), (1.2, 0.22, 0.22), "WoodDark", (0, -40, 0)),
                                   deco("Flame", (0, 0.45, 0), (0.6, 0.8, 0.6), "Fire", mesh="Sphere"),
                                   deco("Core", (0, 0.3, 0), (0.35, 0.4, 0.35), "Ember", mesh="Sphere"),
                                   deco("Stones", (0, 0.05, 0), (1.6, 0.1, 1.6), "RockDark", (0, 45, 0))])


def crates(name, pos, yaw):
    x, _, z = pos
    return group(name, (x, 0, z), [solid("A", (0, 0.4, 0), (0.8, 0.8, 0.8), "Wood"), solid("B", (0.9, 0.35, 0.1), (0.7, 0.7, 0.7), "WoodDark"),
                                   deco("C", (0.3, 1.05, 0.05), (0.6, 0.5, 0.6), "Supply", (0, 20, 0))], yaw)


def refugee_camp():
    kids = []
    for i, (x, z, yaw, mat) in enumerate([(-7, 26, 90, "TentGreen"), (-7.5, 32, 85, "TentOrange"), (-7, 38, 95, "TentGreen"),
                                          (7.5, 30, -90, "TentWhite"), (7, 36, -85, "TentGreen"), (7.5, 46, -92, "TentOrange"),
                                          (-7.5, 52, 88, "TentWhite"), (-12, 30, 90, "TentGreen"), (12, 40, -90, "TentWhite")]):
        kids.append(tent(f"Tent{i}", (x, 0, z), yaw, mat))
    kids += [camp_fire("Fire0", (-4.5, 0, 34)), camp_fire("Fire1", (5, 0, 42)),
             crates("Crates0", (-11, 0, 44), 15), crates("Crates1", (11, 0, 26), -30),
             group("Flag", (4.5, 0, 24), [solid("Pole", (0, 2.5, 0), (0.12, 5, 0.12), "DarkMetal"),
                                          deco("Cloth", (0.6, 4.5, 0), (1.2, 0.7, 0.04), "SirenRed")])]
    return [{"name": "Camp", "children": kids}]


def level_tents():
    path = [(0, 0, 0), (-1, 0, 20), (1, 0, 40), (-1, 0, 60), (2, 0, 82), (0, 0, 102)]
    m = marks([(5, 12, 12, "r"), (5, -12, 70, 6), (5, 12, 86, "r"), (4, -12, 14), (4, 12, 62, "r"), (3, -11, 90),
               (2, -6, 8, "r"), (2, 6, 56), (2, -6, 78, "r"), (1, 5, 16, "res"), (1, -4, 46, "res"), (1, 5, 72), (1, -5, 96)])
    sp = spawners([(-10, 36), (10, 34), (-9, 64), (9, 78), (-7, 94)], 11)
    piles = [("Pile1", 10, items.FIXED_FUEL), ("Pile2", 30, {"LootTable": "LootTables/Medical"}), ("Pile3", 44, {}),
             ("Pile4", 66, {"LootTable": "LootTables/Medical", "NeedDiscover": True}), ("Pile5", 88, {})]
    level_scene("level_tents", path, m, refugee_camp() + gen.pickups((2, 0, 50), (-2.5, 0, 28)), sp, piles, fog="Red",
                    hazards=gen.player_pickups([(2, 22), (-2, 58), (2.5, 84)], [(0.8, 74)]))


def forest(xs, zs, name="Forest"):
    kids = []
    k = 0
    for z in zs:
        for x in xs:
            h = 5 + (k * 7 % 5) * 0.6
            kids.append(tree(f"Tree{k}", (x + (k % 3 - 1) * 0.8, 0, z + (k % 2) * 1.5), h, "Pine" if k % 3 else "BushDark"))
            k += 1
    return {"name": name, "children": kids}


def forest_camp():
    cabin = group("Cabin", (10, 0, 52), [blocker("Block", (0, 1.4, 0), (5, 2.8, 4)),
                                         deco("Logs", (0, 1.2, 0), (5, 2.4, 4), "Wood"),
                                         deco("RoofL", (0, 3.0, -1.1), (5.4, 0.2, 2.6), "WoodDark", (30, 0, 0)),
                                         deco("RoofR", (0, 3.0, 1.1), (5.4, 0.2, 2.6), "WoodDark", (-30, 0, 0)),
                                         deco("Door", (-2.52, 1.0, 0.6), (0.05, 2.0, 1.0), "WoodDark")], -90)
    kids = [tent("Tent0", (-6.5, 0, 40), 80, "TentOrange"), tent("Tent1", (-7, 0, 47), 100, "TentGreen"),
            tent("Tent2", (6.5, 0, 42), -70, "TentGreen"),
            camp_fire("Fire", (-4, 0, 44)), crates("Crates", (6, 0, 60), 20), cabin,
            group("Bench", (-4.5, 0, 47), [deco("Log", (0, 0.2, 0), (2.2, 0.4, 0.4), "WoodDark", (0, 10, 0))])]
    return [{"name": "Camp", "children": kids}, forest([-16, -12], [8, 20, 32, 56, 68, 80, 92]), forest([12, 16], [14, 26, 70, 84, 96], "ForestR")]


def level_camp():
    path = [(0, 0, 0), (-3, 0, 18), (1, 0, 36), (-2, 0, 58), (2, 0, 78), (0, 0, 98)]
    m = marks([(5, 10, 10, "r"), (5, -9, 70, "r"), (4, 9, 84), (3, -8, 26), (3, 8, 32, "r"), (2, -6, 8), (2, 6, 72, "r"),
               (2, -6, 86), (1, 5, 20, "res"), (1, -5, 54, "res"), (1, 4, 90)])
    sp = spawners([(-9, 30), (9, 46), (-8, 64), (8, 90)], 12)
    piles = [("Pile1", 12, items.FIXED_FUEL), ("Pile2", 40, {}), ("Pile3", 64, {"LootTable": "LootTables/Medical"}), ("Pile4", 84, {})]
    level_scene("level_camp", path, m, forest_camp() + gen.pickups((2, 0, 30), (-2.5, 0, 74)), sp, piles, ground="ForestFloor",
                    road="Dirt", fence_material="WoodDark", fog="Green", hazards=gen.player_pickups([(-2, 24), (1.5, 50), (-1.5, 80)]))


# ---------------------------------------------------------------- level_bridge_broken: a river and its bridge
def river_and_bridge(z):
    w = 9  # the river's width along the road
    deck = [deco("Deck", (0, 0.06, 0), (4.2, 0.12, w + 3), "Wood"),
            solid("RailL", (-2.3, 0.6, 0), (0.15, 1.0, w + 3), "WoodDark")]
    # The right half of the old deck has fallen into the water; the walk keeps to the left half.
    broken = [deco("Fallen0", (3.6, -0.1, -2.2), (3.0, 0.15, 4.5), "WoodDark", (0, 8, -18)),
              deco("Fallen1", (3.8, -0.2, 2.4), (3.2, 0.15, 4.0), "Wood", (0, -6, 22)),
              deco("Stump0", (2.4, 0.5, -4), (0.2, 1.0, 0.2), "WoodDark", (0, 0, -25)),
              deco("Stump1", (2.4, 0.4, 3.5), (0.2, 0.8, 0.2), "WoodDark", (0, 0, 30))]
    piers = [solid(f"Pier{i}", (sx, -0.2, pz), (0.6, 1.4, 0.6), "StoneDark") for i, (sx, pz) in enumerate([(-2.3, -3), (-2.3, 3), (5, -1), (5, 3.5)])]
    water = [deco("Water", (0, 0.015, 0), (40, 0.03, w), "Water"), deco("Deep", (0, 0.02, 0), (40, 0.03, w * 0.45), "WaterDeep"),
             deco("BankN", (0, 0.025, w / 2 + 0.6), (40, 0.05, 1.4), "Mud"), deco("BankS", (0, 0.025, -w / 2 - 0.6), (40, 0.05, 1.4), "Mud")]
    reeds = [deco(f"Reeds{i}", (x, 0.4, z_), (1.8, 1.0, 0.8), "Reed", mesh="Sphere") for i, (x, z_) in
             enumerate([(-9, 4.6), (12, -4.4), (-14, -4.6)])]
    return [group("River", (0, 0, z), water + deck + broken + piers + reeds)]


def level_bridge_broken():
    path = [(0, 0, 0), (1, 0, 14), (-1, 0, 26), (-1, 0, 34), (-1, 0, 42), (2, 0, 64), (-1, 0, 86), (0, 0, 104)]
    m = marks([(5, 11, 12, "r"), (5, -12, 56, -6), (5, 12, 76, "r"), (4, -12, 84), (4, 12, 50, "r"), (3, -10, 94),
               (2, -7, 10, "r"), (2, 8, 66), (2, -7, 70, "r"), (1, 5, 20, "res"), (1, -5, 48, "res"), (1, 6, 92)])
    # The crossing is where they gather: two spawners on either bank.
    sp = spawners([(-8, 24), (10, 26), (-10, 44), (9, 46), (-8, 78), (8, 96)], 11)
    piles = [("Pile1", 10, items.FIXED_FUEL), ("Pile2", 48, {}), ("Pile3", 68, {"LootTable": "LootTables/Medical"}), ("Pile4", 88, {})]
    level_scene("level_bridge_broken", path, m, river_and_bridge(34) + gen.pickups((2.5, 0, 54), (-2, 0, 74)), sp, piles,
                    fog="None", hazards=gen.player_pickups([(-2, 20), (1, 60), (2.5, 90)], wire=[(4.5, 48, -10)]))


# ---------------------------------------------------------------- level_cars: a traffic jam
def jam_car(name, pos, yaw, body, cabin="Glass", length=4.2, width=1.8, height=0.8, cabin_h=0.6, cabin_len=2.2):
    """A car of a jam: one block, body, cabin and two axles; fewer parts than a chunk's car."""
    x, _, z = pos
    top = 0.3 + height + cabin_h
    return group(name, (x, 0, z), [blocker("Block", (0, top / 2, 0), (width, top, length)),
                                   deco("Body", (0, 0.3 + height / 2, 0), (width, height, length), body),
                                   deco("Cabin", (0, 0.3 + height + cabin_h / 2, -0.2), (width * 0.88, cabin_h, cabin_len), cabin),
                                   deco("AxleF", (0, 0.33, length * 0.32), (width + 0.1, 0.66, 0.66), "Tyre"),
                                   deco("AxleB", (0, 0.33, -length * 0.32), (width + 0.1, 0.66, 0.66), "Tyre")], yaw)


def traffic_jam():
    bodies = ["SedanBlue", "PickupRed", "VanWhite", "CarYellow", "PoliceBlack", "CarGreen", "SedanBlue", "CarYellow"]
    cars = []
    rows = [(-5.5, 24, 6), (-3.8, 30, -170), (5.0, 28, 12), (-5.0, 38, 180), (4.2, 40, -20), (-5.6, 48, 25), (5.4, 50, 175),
            (4.0, 60, 4), (-4.2, 62, -12), (5.5, 70, 160), (-6.0, 74, 8), (-3.8, 84, 195), (4.8, 86, -8)]
    for i, (x, z, yaw) in enumerate(rows):
        body = bodies[i % len(bodies)]
        if body == "VanWhite":
            cars.append(jam_car(f"Car{i}", (x, 0, z), yaw, body, body, length=4.8, height=1.0, cabin_h=0.9, cabin_len=3.4))
        else:
            cars.append(jam_car(f"Car{i}", (x, 0, z), yaw, body))
    bus = group("Bus", (-10, 0, 56), [blocker("Block", (0, 1.5, 0), (2.6, 3.0, 11)), deco("Body", (0, 1.6, 0), (2.5, 2.6, 11), "CarYellow"),
                                      deco("Windows", (0, 2.2, 0), (2.55, 0.8, 9.5), "Glass"),
                                      deco("Axles", (0, 0.4, 0), (2.6, 0.8, 8), "Tyre")], -78)
    return [{"name": "Jam", "children": cars + [bus]}]


def level_cars():
    path = [(0, 0, 0), (-1, 0, 22), (1, 0, 34), (-1, 0, 46), (1, 0, 58), (-1, 0, 72), (1, 0, 90), (0, 0, 110)]
    m = marks([(5, 12, 12, "r"), (5, -13, 16, 8), (5, 13, 98, "r"), (4, -13, 96), (4, 13, 74, "r"), (3, -12, 82),
               (2, 11, 36, "r"), (2, -12, 40), (2, 12, 58), (1, -4, 8, "res"), (1, 4, 44, "res"), (1, 9, 66), (1, -9, 30)])
    sp = spawners([(-9, 32), (10, 44), (-12, 66), (10, 82), (-8, 100)], 13)
    piles = [("Pile1", 12, items.FIXED_FUEL), ("Pile2", 36, {}), ("Pile3", 54, {"LootTable": "LootTables/Medical"}), ("Pile4", 78, {}),
             ("Pile5", 96, {})]
    level_scene("level_cars", path, m, traffic_jam() + gen.pickups((2.2, 0, 66), (-2.2, 0, 92)), sp, piles, road="Asphalt", fog="None",
                    hazards=gen.player_pickups([(1.5, 26), (-1.5, 52), (1.5, 80)], [(-1, 42)]))


# ---------------------------------------------------------------- level_heli: a crashed helicopter
def helicopter():
    body = [blocker("Block", (0, 1.2, 0), (2.6, 2.4, 5.2)),
            deco("Cabin", (0, 1.3, 0), (2.4, 2.0, 4.6), "HeliGreen", (0, 0, 14)),
            deco("Nose", (0, 1.0, 2.6), (2.0, 1.5, 1.2), "Glass", (0, 0, 14)),
            deco("Door", (1.25, 1.2, -0.2), (0.06, 1.4, 1.6), "Tyre", (0, 0, 14)),
            deco("Boom", (0.3, 1.6, -5.2), (0.6, 0.6, 6.4), "HeliGreen", (6, 8, 14)),
            deco("TailFin", (0.5, 2.4, -8.2), (0.12, 1.6, 1.0), "HeliGreen", (6, 8, 14)),
            deco("TailRotor", (0.9, 2.5, -8.2), (0.05, 2.2, 0.2), "DarkMetal", (30, 8, 14)),
            deco("SkidL", (-1.1, 0.1, 0), (0.12, 0.12, 4.6), "DarkMetal"), deco("SkidR", (1.4, 0.5, 0.2), (0.12, 0.12, 4.6), "DarkMetal", (0, 0, 14)),
            deco("Mast", (-0.3, 2.6, 0), (0.25, 0.6, 0.25), "DarkMetal", (0, 0, 14)),
            deco("BladeA", (-0.4, 2.9, 0), (0.5, 0.06, 9.0), "DarkMetal", (0, 25, 14)),
            deco("BladeB", (-0.4, 2.9, 0), (5.0, 0.06, 0.5), "DarkMetal", (0, 25, 14))]
    heli = group("Helicopter", (-8, 0, 44), body, yaw=35)
    # A blade torn off, stuck in the ground across the road, and the crater the crash made.
    torn = deco("TornBlade", (7.5, 0.6, 36), (0.5, 0.06, 4.5), "DarkMetal", (-12, -50, 20))
    crater = deco("Crater", (-8, 0.0, 44), (9, 0.3, 11), "Scorch", mesh="Sphere")
    debris = [deco(f"Debris{i}", (x, 0.15, z), (w, 0.3, d), "HeliGreen", (0, yaw, 0)) for i, (x, z, w, d, yaw) in
              enumerate([(-4, 36, 1.2, 0.8, 30), (4.5, 50, 0.9, 1.4, -20), (-5, 56, 1.6, 0.6, 60)])]
    fire = camp_fire("Fire", (-5.2, 0, 41))
    return [{"name": "Crash", "children": [crater, heli, torn, fire] + debris}]


def level_heli():
    path = [(0, 0, 0), (3, 0, 20), (0, 0, 40), (-1, 0, 62), (2, 0, 84), (0, 0, 104)]
    m = marks([(5, 12, 12, "r"), (5, -12, 16, 4), (5, 12, 64, "r"), (5, -12, 86, -4), (4, 12, 94, "r"), (3, -10, 70),
               (2, 7, 26, "r"), (2, 7, 48), (2, -6, 96, "r"), (1, -4, 8, "res"), (1, 5, 58, "res"), (1, -5, 78)])
    sp = spawners([(-12, 30), (9, 40), (-9, 60), (8, 74), (-7, 92)], 12)
    piles = [("Pile1", 10, items.FIXED_FUEL), ("Pile2", 32, {}), ("Pile3", 52, {"LootTable": "LootTables/Medical", "NeedDiscover": True}),
             ("Pile4", 80, {})]
    level_scene("level_heli", path, m, helicopter() + gen.pickups((-2, 0, 28), (2.5, 0, 70)), sp, piles, ground="DryGrass",
                    road="Dirt", fog="Red", hazards=gen.player_pickups([(2, 24), (-2, 58), (1.5, 90)], [(2.5, 46)]))


# ---------------------------------------------------------------- level_city: building blocks along the road
def building(name, pos, size, material, yaw=0):
    w, h, d = size
    floors = max(1, int(h / 3))
    kids = [solid("Block", (0, h / 2, 0), size, material),
            deco("Roof", (0, h + 0.15, 0), (w + 0.3, 0.3, d + 0.3), "ConcreteDark")]
    # One pane per facade: the rows of windows read as a dark band with the block's colour between.
    kids.append(deco("Windows", (0, h / 2 + 0.5, 0), (w + 0.04, h - 2.2, d * 0.8), "WindowDark"))
    if floors > 1:
        kids.append(deco("Ledge", (0, 3, 0), (w + 0.1, 0.25, d + 0.1), "Concrete"))
    return group(name, pos, kids, yaw)


def city_blocks():
    left = [(-12, 20, (7, 12, 9), "BuildingA"), (-12.5, 32, (8, 18, 8), "BuildingB"), (-11.5, 44, (6, 9, 10), "BuildingC"),
            (-12, 56, (8, 15, 8), "BuildingD"), (-12, 70, (7, 21, 10), "BuildingA"), (-11.5, 84, (6, 12, 9), "BuildingC")]
    right = [(12, 24, (7, 15, 10), "BuildingD"), (12.5, 38, (8, 9, 9), "BuildingB"), (12, 52, (7, 24, 10), "BuildingC"),
             (11.5, 66, (6, 12, 8), "BuildingA"), (12, 80, (8, 18, 10), "BuildingB")]
    kids = [building(f"Block{i}", (x, 0, z), size, mat) for i, (x, z, size, mat) in enumerate(left + right)]
    lamps = [group(f"Lamp{i}", (x, 0, z), [solid("Pole", (0, 2.2, 0), (0.14, 4.4, 0.14), "DarkMetal"),
                                          deco("Head", (-0.4 * (1 if x > 0 else -1), 4.4, 0), (0.9, 0.15, 0.3), "Headlight")])
             for i, (x, z) in enumerate([(-5, 28), (5, 40), (-5, 52), (5, 64), (-5, 76)])]
    kerbs = [deco("KerbL", (-4.2, 0.08, 55), (0.4, 0.16, 80), "Concrete"), deco("KerbR", (4.2, 0.08, 55), (0.4, 0.16, 80), "Concrete")]
    bus = jam_car("Wreck", (6.5, 0, 46), 20, "CarYellow")
    return [{"name": "City", "children": kerbs + kids + lamps + [bus]}]


def level_city():
    path = [(0, 0, 0), (1, 0, 20), (-1, 0, 40), (1, 0, 60), (-1, 0, 80), (1, 0, 98), (0, 0, 114)]
    m = marks([(5, -12, 100, "r"), (5, 12, 100, 6), (4, -12, 10), (4, 12, 12, "r"), (3, 7, 90), (2, -6, 36, "r"), (2, 6.5, 58),
               (2, -6.5, 64, "r"), (2, 7, 78), (1, -6, 22, "res"), (1, 6, 32, "res"), (1, -6, 84), (1, 6, 106)])
    # Streets full of them: the most spawners of any place.
    sp = spawners([(-7, 26), (7, 34), (-7, 46), (7, 56), (-7, 68), (7, 74), (-7, 90), (7, 104)], 11, radius=4.0)
    piles = [("Pile1", 10, items.FIXED_FUEL), ("Pile2", 30, {}), ("Pile3", 48, {"LootTable": "LootTables/Medical"}), ("Pile4", 70, {}),
             ("Pile5", 92, {"LootTable": "LootTables/Medical", "NeedDiscover": True})]
    level_scene("level_city", path, m, city_blocks() + gen.pickups((-2, 0, 44), (2, 0, 86)), sp, piles, ground="Asphalt",
                    road="Road", fence_material="DarkMetal", fog="Blue",
                    hazards=gen.player_pickups([(1.5, 24), (-1.5, 54), (1.5, 82)], [(-1.5, 66)], [(5, 96, 10)]))


# ---------------------------------------------------------------- level_radio: a radio mast
def radio_mast(x, z, height=26.0):
    legs = []
    spread = 2.2
    lean = math.degrees(math.atan2(spread - 0.3, height))
    for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        legs.append(deco(f"Leg{i}", (sx * (spread + 0.3) / 2, height / 2, sz * (spread + 0.3) / 2), (0.22, height, 0.22),
                         "MastRed" if i % 2 else "MastWhite", (-sz * lean, 0, sx * lean)))
    braces = []
    for k in range(5):
        y = 2 + k * (height - 4) / 5
        w = spread * 2 * (1 - y / height) + 0.6
        braces.append(deco(f"Brace{k}", (0, y, 0), (w, 0.15, w), "MastRed" if k % 2 else "MastWhite"))
    top = [deco("Light", (0, height + 0.3, 0), (0.5, 0.5, 0.5), "SirenRed", mesh="Sphere"),
           deco("Dish", (0.6, height * 0.7, 0.6), (1.6, 1.6, 0.3), "Concrete", mesh="Sphere")]
    guys = [deco(f"Guy{i}", (gx * 6, height * 0.35, gz * 6), (0.05, 0.05, math.hypot(12, height * 0.7) * 0.8), "Wire",
                 (math.degrees(math.atan2(height * 0.7, 12)) * -1, math.degrees(math.atan2(gx, gz)), 0))
            for i, (gx, gz) in enumerate([(1, 1), (-1, 1), (1, -1), (-1, -1)])]
    hut = group("Hut", (4.5, 0, -3), [solid("Walls", (0, 1.3, 0), (3.6, 2.6, 3.0), "Concrete"),
                                     deco("Roof", (0, 2.7, 0), (4.0, 0.2, 3.4), "ConcreteDark"),
                                     deco("Door", (-1.82, 1.0, 0), (0.05, 2.0, 0.9), "DarkMetal")])
    base = [solid("Base", (0, 0.3, 0), (spread + 1.4, 0.6, spread + 1.4), "ConcreteDark")]
    fence_ = [solid(f"Fence{i}", pos, size, "Wire") for i, (pos, size) in
              enumerate([((0, 0.9, -5.5), (11, 1.8, 0.06)), ((-5.5, 0.9, 0), (0.06, 1.8, 11)), ((5.5, 0.9, 2.5), (0.06, 1.8, 6))])]
    return [group("RadioMast", (x, 0, z), base + legs + braces + top + guys + [hut] + fence_)]


def level_radio():
    path = [(0, 0, 0), (-2, 0, 20), (2, 0, 42), (3, 0, 62), (-1, 0, 84), (0, 0, 104)]
    m = marks([(5, 12, 14, "r"), (5, 12, 84, -6), (5, -12, 92, "r"), (4, -12, 14), (4, 12, 30, "r"), (3, 12, 100),
               (2, -6, 8, "r"), (2, 8, 52), (2, -6, 74, "r"), (1, 5, 20, "res"), (1, -3, 36, "res"), (1, 6, 70)])
    sp = spawners([(-13, 30), (9, 40), (-8, 66), (10, 72), (-8, 94)], 12)
    piles = [("Pile1", 10, items.FIXED_FUEL), ("Pile2", 36, {}), ("Pile3", 58, {"LootTable": "LootTables/Medical"}), ("Pile4", 88, {})]
    level_scene("level_radio", path, m, radio_mast(-11, 52) + gen.pickups((-1, 0, 30), (1, 0, 78)), sp, piles, ground="DryGrass",
                    fog="Blue", hazards=gen.player_pickups([(0, 26), (4.5, 56), (-2, 90)], wire=[(6, 62, 80)]))


# ---------------------------------------------------------------- level_water: a lake shore in the forest
def lake():
    water = [deco("Lake", (-11, 0.015, 42), (16, 0.03, 36), "Water"), deco("Deep", (-13, 0.02, 42), (10, 0.03, 26), "WaterDeep"),
             deco("Shore", (-2.8, 0.012, 42), (1.6, 0.024, 36), "Mud")]
    pier = group("Pier", (-4, 0, 36), [deco("Deck", (-4, 0.55, 0), (8, 0.15, 1.8), "Wood"),
                                       deco("Hut", (-7.2, 1.3, 0), (1.6, 1.5, 1.6), "WoodDark")] +
                 [deco(f"Post{i}", (-1 - i * 2.5, 0.6, s * 0.85), (0.18, 1.2, 0.18), "WoodDark") for i in range(3) for s in (-1, 1)])
    boat = group("Boat", (-9, 0, 44), [deco("Hull", (0, 0.25, 0), (1.3, 0.5, 3.2), "BoatRed"),
                                       deco("Seat", (0, 0.5, 0), (1.2, 0.08, 0.4), "Wood")], 30)
    reeds = [deco(f"Reeds{i}", (x, 0.5, z), (1.2, 1.2, 2.4), "Reed", mesh="Sphere") for i, (x, z) in
             enumerate([(-3.6, 28), (-4, 52), (-3.3, 58), (-5, 31)])]
    # The lake is cut out of the navigation mesh, so nothing wades in from the water.
    return [{"name": "Lake", "children": water + [pier, boat] + reeds + [blocker("Water", (-12, 0.5, 42), (14, 1, 34))]},
            forest([12, 16], [10, 22, 34, 46, 58, 70, 82, 94]), forest([-15], [12, 24, 78, 90], "ForestL")]


def level_water():
    path = [(0, 0, 0), (1, 0, 22), (0, 0, 42), (1, 0, 62), (-1, 0, 82), (0, 0, 100)]
    m = marks([(5, 8, 12, "r"), (5, -10, 84, 4), (4, 8, 64), (3, -9, 20, "r"), (3, 7, 88), (2, 6, 34, "r"), (2, 6, 50),
               (2, -7, 94), (1, 4, 16, "res"), (1, 4, 76, "res"), (1, -4, 10)])
    sp = spawners([(8, 30), (8, 48), (9, 70), (-8, 88)], 12)
    piles = [("Pile1", 10, items.FIXED_FUEL), ("Pile2", 34, {}), ("Pile3", 54, {"LootTable": "LootTables/Medical"}), ("Pile4", 80, {})]
    level_scene("level_water", path, m, lake() + gen.pickups((2, 0, 40), (-1.5, 0, 72)), sp, piles, ground="ForestFloor", road="Dirt",
                    fence_material="WoodDark", fog="None", hazards=gen.player_pickups([(-1, 28), (2, 58), (-1.5, 88)]))


# ---------------------------------------------------------------- level_barrels: a chemical dump
def barrel_stack(name, pos, yaw, material, n=3):
    x, _, z = pos
    kids = [blocker("Block", (0.4, 0.6, 0.2), (2.2, 1.2, 1.6))]
    for i in range(n):
        kids.append(deco(f"B{i}", (i * 0.8 - 0.4, 0.6, (i % 2) * 0.7), (0.75, 1.2, 0.75), material, (0, 45, 0)))
    kids.append(deco("Top", (0.0, 1.6, 0.35), (0.75, 0.8, 0.75), material, (0, 45, 0)))
    return group(name, (x, 0, z), kids, yaw)


def chemical_dump():
    stacks = [barrel_stack(f"Stack{i}", (x, 0, z), yaw, mat) for i, (x, z, yaw, mat) in enumerate(
        [(-6, 24, 10, "ToxicYellow"), (6, 30, -30, "Rust"), (-7, 38, 45, "ToxicYellow"), (6.5, 44, 15, "ToxicGreen"), (-6.5, 52, -20, "Rust"),
         (7, 60, 35, "ToxicYellow"), (-7, 68, 5, "ToxicGreen"), (-11, 46, 70, "ToxicYellow"), (11, 52, -60, "Rust")])]
    sludge = [deco(f"Sludge{i}", (x, 0.02, z), (w, 0.04, d), "Sludge", (0, yaw, 0), mesh="Sphere") for i, (x, z, w, d, yaw) in
              enumerate([(-9, 44, 6, 4, 20), (9, 56, 5, 3.5, -30), (3.5, 36, 2.5, 1.5, 10)])]
    sign = group("Hazard", (-4.5, 0, 16), [solid("Post", (0, 1.1, 0), (0.12, 2.2, 0.12), "DarkMetal"),
                                           deco("Board", (0, 2.1, 0), (1.0, 1.0, 0.05), "ToxicYellow", (0, 0, 45)),
                                           deco("Mark", (0, 2.1, -0.03), (0.35, 0.35, 0.02), "Tyre", (0, 0, 45))], 20)
    tanker = group("Tanker", (11, 0, 36), [blocker("Block", (0, 1.4, 0), (2.6, 2.8, 9)),
                                           deco("Tank", (0, 1.7, -1), (2.4, 2.2, 6.5), "ConcreteDark", mesh="Sphere"),
                                           deco("Cab", (0, 1.3, 3.6), (2.4, 2.2, 1.8), "PickupRed"),
                                           deco("Axles", (0, 0.4, 0), (2.5, 0.8, 7), "Tyre")], -10)
    return [{"name": "Dump", "children": stacks + sludge + [sign, tanker]}]


def level_barrels():
    path = [(0, 0, 0), (-2, 0, 20), (1, 0, 40), (-1, 0, 60), (2, 0, 80), (0, 0, 100)]
    m = marks([(5, -12, 14, "r"), (5, 12, 80, -4), (5, -12, 86, "r"), (4, 12, 14), (4, 12, 94, "r"), (3, -11, 60),
               (2, 6, 20, "r"), (2, -6, 78), (2, 6, 70, "r"), (1, 4, 50, "res"), (1, -4, 30, "res"), (1, 5, 90)])
    sp = spawners([(-9, 30), (9, 40), (-10, 56), (10, 66), (-8, 90)], 13)
    piles = [("Pile1", 10, items.FIXED_FUEL), ("Pile2", 34, {}), ("Pile3", 56, {"LootTable": "LootTables/Medical"}), ("Pile4", 84, {})]
    level_scene("level_barrels", path, m, chemical_dump() + gen.pickups((-2.2, 0, 46), (2.5, 0, 74)), sp, piles, ground="Dirt",
                    fog="Green", hazards=gen.player_pickups([(2, 26), (-2.2, 64), (2, 88)], [(0.5, 48)], [(-4.5, 72, 30)]))


# ---------------------------------------------------------------- the roadside kinds: one landmark each
def piles4(first=10):
    return [("Pile1", first, items.FIXED_FUEL), ("Pile2", 34, {}), ("Pile3", 58, {"LootTable": "LootTables/Medical"}),
            ("Pile4", 86, {})]


def roadside(name, path, table, points, landmark, pickups, hazards, quantity=12, **kw):
    level_scene(name, path, marks(table), landmark + gen.pickups(*pickups), spawners(points, quantity), piles4(), **kw,
                    hazards=gen.player_pickups(hazards))


def cooling_tower(name, pos, r, h):
    x, _, z = pos
    return group(name, (x, 0, z), [blocker("Block", (0, h / 2, 0), (r * 1.6, h, r * 1.6)),
                                   deco("Base", (0, h * 0.3, 0), (r * 2, h * 0.6, r * 2), "Concrete", mesh="Sphere"),
                                   deco("Neck", (0, h * 0.7, 0), (r * 1.5, h * 0.6, r * 1.5), "Concrete", mesh="Sphere"),
                                   deco("Stain", (0, h * 0.95, 0), (r * 1.55, 0.4, r * 1.55), "ConcreteDark")])


def level_nuke():
    # A dead power plant: two cooling towers over the road, the reactor hall, yellow warning signs.
    landmark = [{"name": "Plant", "children": [
        cooling_tower("TowerA", (-16, 0, 46), 5, 22), cooling_tower("TowerB", (17, 0, 64), 4.5, 19),
        block("Reactor", (-13, 3, 76), (8, 6, 10), "ConcreteDark"), block("Dome", (-13, 6.5, 76), (5, 2, 5), "Concrete"),
        group("Sign", (4, 0, 20), [solid("Post", (0, 1.1, 0), (0.12, 2.2, 0.12), "DarkMetal"),
                                   deco("Board", (0, 2.2, 0), (1.1, 1.1, 0.05), "ToxicYellow", (0, 0, 45))], -20)]}]
    roadside("level_nuke", [(0, 0, 0), (2, 0, 22), (-1, 0, 44), (2, 0, 66), (-1, 0, 88), (0, 0, 106)],
             [(5, 11, 14, "r"), (5, -11, 92, 6), (4, 11, 36), (3, 10, 84, "r"), (2, -6, 26, "r"), (2, 7, 54), (2, -6, 62),
              (1, 4, 18, "res"), (1, -4, 70, "res"), (1, 5, 96)],
             [(-8, 30), (9, 44), (-8, 60), (9, 78), (-7, 94)], landmark, ((1.5, 0, 32), (-1.5, 0, 74)),
             [(-1, 26), (2, 58), (-1, 90)], 13, ground="DryGrass", fog="Green")


def level_road():
    # An open highway: asphalt to the horizon, crash barriers, a bridge pillar and a burnt bus.
    barriers = [block(f"Barrier{i}", (s * 6.5, 0.4, z), (0.3, 0.8, 6), "Stone") for i, (s, z) in
                enumerate([(-1, 18), (1, 30), (-1, 50), (1, 62), (-1, 82)])]
    landmark = [{"name": "Highway", "children": barriers + [
        deco("Lanes", (0, 0.012, 54), (12, 0.02, 120), "Asphalt"),
        pillar("PillarL", (-9, 0, 70), 1.6, 8, "Concrete"), pillar("PillarR", (9, 0, 70), 1.6, 8, "Concrete"),
        deco("Overpass", (0, 8.5, 70), (22, 1.2, 4), "Concrete"),
        group("Bus", (10, 0, 40), [blocker("Block", (0, 1.4, 0), (2.6, 2.8, 10)),
                                   deco("Body", (0, 1.5, 0), (2.5, 2.6, 10), "Rust"),
                                   deco("Windows", (0, 2.1, 0), (2.55, 0.8, 9), "WindowDark")], 8)]}]
    roadside("level_road", [(0, 0, 0), (1, 0, 24), (-1, 0, 48), (1, 0, 72), (0, 0, 96), (0, 0, 110)],
             [(5, -12, 14, "r"), (5, 12, 58, "r"), (5, -12, 88, 4), (4, 13, 18), (3, -11, 40), (2, 4, 30, "r"),
              (2, -4, 66, "r"), (1, 3, 20, "res"), (1, -3, 78, "res"), (1, 3, 100)],
             [(-10, 28), (11, 46), (-10, 64), (11, 84), (-9, 98)], landmark, ((1, 0, 36), (-1, 0, 80)),
             [(1, 28), (-1, 60), (1, 92)], ground="Sand", road="Asphalt", fog="None")


def level_power():
    # A power station: the brick hall, a tall chimney, transformers behind wire.
    trafos = [block(f"Transformer{i}", (11, 1, z), (2, 2, 2), "DarkMetal") for i, z in enumerate([58, 62, 66])]
    landmark = [{"name": "Station", "children": trafos + [
        block("Hall", (-15, 4, 46), (10, 8, 18), "BuildingB"), block("Roof", (-15, 8.3, 46), (10.4, 0.6, 18.4), "ConcreteDark"),
        pillar("Chimney", (-14, 0, 62), 2.4, 24, "BuildingD"), deco("ChimneyTop", (-14, 24.3, 62), (2.8, 0.6, 2.8), "MastRed"),
        deco("Wire", (9, 1.2, 62), (0.1, 2.4, 12), "Wire")]}]
    roadside("level_power", [(0, 0, 0), (-2, 0, 20), (1, 0, 42), (-1, 0, 64), (2, 0, 86), (0, 0, 104)],
             [(5, 12, 14, "r"), (5, -11, 86, 4), (4, 12, 34), (3, -10, 22, "r"), (3, 11, 90), (2, 6, 46, "r"),
              (2, -6, 70), (1, 4, 12, "res"), (1, -4, 56, "res"), (1, 4, 94)],
             [(-8, 28), (8, 40), (-8, 72), (8, 78), (-7, 96)], landmark, ((-1.5, 0, 30), (1.5, 0, 76)),
             [(1, 24), (-1.5, 54), (1.5, 88)], ground="Dirt", fog="Blue")


def level_sign():
    # A crossroads under a great road sign on a gantry, a bus stop and a ditch of dry grass.
    landmark = [{"name": "Crossroads", "children": [
        deco("CrossRoad", (0, 0.012, 52), (40, 0.02, 7), "Road"),
        pillar("GantryL", (-7, 0, 40), 0.6, 7, "DarkMetal"), pillar("GantryR", (7, 0, 40), 0.6, 7, "DarkMetal"),
        deco("Gantry", (0, 7, 40), (15, 0.5, 0.5), "DarkMetal"), deco("Board", (0, 5.8, 40.3), (10, 2.2, 0.15), "CarGreen"),
        deco("Arrow", (2, 5.8, 40.4), (3, 0.4, 0.05), "PlaneWhite"),
        group("Stop", (9, 0, 60), [solid("Shelter", (0, 1.3, 0), (3, 2.6, 1.2), "Glass"),
                                   deco("Roof", (0, 2.7, 0), (3.4, 0.15, 1.6), "DarkMetal")], -90)]}]
    roadside("level_sign", [(0, 0, 0), (2, 0, 22), (0, 0, 44), (-2, 0, 66), (1, 0, 88), (0, 0, 104)],
             [(5, -12, 16, 3), (5, 12, 72, "r"), (4, 12, 20), (4, -12, 80, "r"), (3, -10, 64), (2, 6, 30, "r"),
              (2, -6, 92), (1, 4, 14, "res"), (1, -4, 48, "res"), (1, 4, 84)],
             [(-9, 30), (10, 46), (-16, 52), (16, 54), (-8, 86)], landmark, ((2, 0, 34), (-1.5, 0, 78)),
             [(1.5, 26), (0, 58), (1, 94)], ground="DryGrass", fog="Red")


def level_dinner():
    # A roadside diner: its long chrome hall with a red stripe, the pylon sign, a parking lot.
    landmark = [{"name": "Diner", "children": [
        block("Hall", (-13, 1.8, 50), (7, 3.6, 16), "PlaneWhite"), deco("Stripe", (-9.45, 2.2, 50), (0.1, 0.6, 16), "PickupRed"),
        deco("Windows", (-9.45, 1.6, 50), (0.1, 1.0, 14), "WindowDark"), deco("Roof", (-13, 3.8, 50), (7.6, 0.4, 16.6), "PickupRed"),
        pillar("SignPole", (-8, 0, 36), 0.5, 9, "DarkMetal"), deco("SignBoard", (-8, 9.5, 36), (4, 2.2, 0.4), "CarYellow"),
        deco("Lot", (9, 0.012, 54), (10, 0.02, 22), "Asphalt")] +
        [deco(f"Line{i}", (5 + i * 2.5, 0.03, 54), (0.12, 0.02, 4), "PlaneWhite") for i in range(4)]}]
    roadside("level_dinner", [(0, 0, 0), (2, 0, 22), (-1, 0, 44), (1, 0, 66), (-1, 0, 88), (0, 0, 104)],
             [(5, 9, 50, "r"), (5, 10, 60, 90), (5, -12, 88, "r"), (4, 12, 18), (3, -11, 22), (2, 6, 34, "r"),
              (2, -6, 74), (1, 4, 14, "res"), (1, -4, 64, "res"), (1, 4, 96)],
             [(-8, 28), (12, 40), (-7, 62), (12, 72), (-8, 94)], landmark, ((-1.5, 0, 30), (1.5, 0, 80)),
             [(-1, 26), (1.5, 58), (-1, 90)], ground="Sand", fog="None")


def level_guard():
    # A forest checkpoint: a guard tower on stilts, a boom gate across the road, sandbags.
    legs = [solid(f"Leg{i}", (x, 2.5, z), (0.3, 5, 0.3), "WoodDark") for i, (x, z) in
            enumerate([(-1.2, -1.2), (1.2, -1.2), (-1.2, 1.2), (1.2, 1.2)])]
    landmark = [{"name": "Checkpoint", "children": [
        group("Tower", (-8, 0, 48), legs + [deco("Cabin", (0, 6, 0), (3.2, 2, 3.2), "Wood"),
                                            deco("Roof", (0, 7.3, 0), (3.8, 0.4, 3.8), "WoodDark")]),
        deco("Boom", (1, 1.1, 56), (7, 0.2, 0.2), "Warning"), solid("BoomPost", (-3, 0.6, 56), (0.5, 1.2, 0.5), "DarkMetal"),
        block("Hut", (6, 1.3, 54), (2.6, 2.6, 2.6), "TentGreen")]},
        forest([12, 16], [10, 24, 38, 70, 84, 98]), forest([-15], [14, 28, 70, 86], "ForestL")]
    roadside("level_guard", [(0, 0, 0), (1, 0, 22), (-1, 0, 44), (1, 0, 66), (0, 0, 88), (0, 0, 104)],
             [(5, -11, 66, "r"), (4, 9, 30), (3, -9, 20, "r"), (3, 8, 80), (2, 5, 46, "r"), (2, -5, 60), (2, 6, 92),
              (1, 4, 16, "res"), (1, -4, 76, "res"), (1, 3, 38)],
             [(8, 34), (-8, 40), (8, 62), (-8, 82), (7, 96)], landmark, ((1, 0, 30), (-1, 0, 74)),
             [(-1, 26), (1, 62), (-1, 92)], ground="ForestFloor", road="Dirt", fence_material="WoodDark", fog="Dark")


def level_shop():
    # A village store in the woods: the shop with its green awning, crates out front, a van.
    landmark = [{"name": "Store", "children": [
        block("Shop", (-12, 2, 50), (8, 4, 10), "BuildingA"), deco("Awning", (-7.6, 3, 50), (1.6, 0.2, 9), "TentGreen", (0, 0, -15)),
        deco("Window", (-7.95, 1.6, 52), (0.1, 1.6, 4), "WindowDark"), deco("Door", (-7.95, 1.2, 46.5), (0.1, 2.4, 1.4), "Wood"),
        crates("Crates", (-6, 0, 42), 15), block("Van", (10, 1.1, 46), (2.2, 2.2, 5), "VanWhite", -8)]},
        forest([13, 17], [12, 26, 62, 76, 90]), forest([-16], [14, 26, 74, 88], "ForestL")]
    roadside("level_shop", [(0, 0, 0), (-1, 0, 22), (1, 0, 44), (-1, 0, 66), (1, 0, 88), (0, 0, 104)],
             [(5, 10, 64, "r"), (4, -10, 78), (3, 9, 22, "r"), (3, -9, 24), (2, 5, 34, "r"), (2, -5, 66), (2, 6, 84),
              (1, 4, 16, "res"), (1, -4, 58, "res"), (1, 3, 96)],
             [(-8, 32), (8, 42), (-8, 70), (8, 80), (-7, 94)], landmark, ((-1, 0, 30), (1, 0, 76)),
             [(1, 26), (-1, 58), (1, 92)], ground="ForestFloor", road="Dirt", fence_material="WoodDark", fog="None")


def lattice_pylon(name, pos, h):
    x, _, z = pos
    legs = [deco(f"Leg{i}", (sx * 1.2, h * 0.45, sz * 1.2), (0.2, h * 0.9, 0.2), "DarkMetal", (sz * 5, 0, -sx * 5))
            for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
    arms = [deco("ArmTop", (0, h * 0.85, 0), (9, 0.3, 0.3), "DarkMetal"), deco("ArmLow", (0, h * 0.65, 0), (7, 0.3, 0.3), "DarkMetal")]
    return group(name, (x, 0, z), [blocker("Block", (0, 1, 0), (2.6, 2, 2.6))] + legs + arms)


def level_pylon():
    # A power line's cut through the forest: two lattice pylons, sagging cables, a fallen one.
    landmark = [{"name": "PowerLine", "children": [
        lattice_pylon("PylonA", (-10, 0, 34), 16), lattice_pylon("PylonB", (10, 0, 72), 16),
        deco("CableA", (0, 12.8, 53), (0.08, 0.08, 42), "Wire", (0, 28, 0)), deco("CableB", (0, 9.8, 53), (0.08, 0.08, 42), "Wire", (0, 28, 0)),
        group("Fallen", (-12, 0, 86), [blocker("Block", (0, 0.8, 0), (2.5, 1.6, 12)),
                                       deco("Mast", (0, 0.8, 0), (1.6, 1.4, 12), "DarkMetal", (0, 0, 20))], 12)]},
        forest([14, 18], [10, 22, 46, 58, 86, 98]), forest([-16], [12, 24, 50, 62], "ForestL")]
    roadside("level_pylon", [(0, 0, 0), (2, 0, 22), (-1, 0, 44), (1, 0, 66), (-1, 0, 88), (0, 0, 104)],
             [(5, 10, 40, "r"), (4, -9, 60, "r"), (3, 9, 20), (3, -9, 20), (2, 5, 56, "r"), (2, -5, 76), (2, 6, 92),
              (1, 4, 14, "res"), (1, -4, 48, "res"), (1, 3, 82)],
             [(-7, 30), (8, 40), (-8, 66), (8, 80), (-7, 96)], landmark, ((1, 0, 30), (-1, 0, 78)),
             [(-1, 26), (1, 60), (-1, 90)], ground="ForestFloor", road="Dirt", fence_material="WoodDark", fog="Blue")


# ---------------------------------------------------------------- the linear road's places
def level_farm():
    # A farmyard: the red barn with its dark roof, a grain silo, hay bales along the track.
    hay = [block(f"Hay{i}", (x, 0.6, z), (1.4, 1.2, 1.4), "Field", yaw) for i, (x, z, yaw) in
           enumerate([(7, 26, 10), (8, 28, 40), (-7, 60, -15), (7, 72, 20)])]
    landmark = [{"name": "Farm", "children": hay + [
        block("Barn", (-14, 3, 46), (9, 6, 12), "PickupRed"), block("BarnRoof", (-14, 6.6, 46), (9.6, 1.4, 12.6), "ConcreteDark"),
        deco("BarnDoor", (-9.45, 2, 46), (0.1, 4, 4), "PlaneWhite"),
        pillar("Silo", (12, 0, 52), 4, 12, "Concrete"), deco("SiloCap", (12, 12.5, 52), (4.4, 1.2, 4.4), "DarkMetal", mesh="Sphere")]}]
    roadside("level_farm", [(0, 0, 0), (2, 0, 22), (0, 0, 44), (-2, 0, 66), (1, 0, 88), (0, 0, 104)],
             [(5, -11, 16, "r"), (5, 11, 84, -4), (4, 12, 36), (3, -10, 70, "r"), (2, 6, 44, "r"), (2, -6, 30),
              (2, 6, 92), (1, 4, 14, "res"), (1, -4, 80, "res"), (1, 3, 60)],
             [(-8, 30), (9, 40), (-8, 62), (9, 76), (-7, 94)], landmark, ((1.5, 0, 32), (-1.5, 0, 76)),
             [(1, 24), (-1, 56), (1, 90)], ground="Field", road="Dirt", fence_material="Wood", fog="None")


def house(name, pos, yaw, wall, roof):
    x, _, z = pos
    return group(name, (x, 0, z), [solid("Walls", (0, 1.8, 0), (6, 3.6, 5), wall),
                                   deco("Roof", (0, 4.2, 0), (4.4, 4.4, 5.4), roof, (0, 0, 45)),
                                   deco("Door", (3.02, 1.1, 0), (0.06, 2.2, 1.1), "WoodDark"),
                                   deco("Window", (3.02, 2.2, 1.6), (0.06, 1, 1), "WindowDark")], yaw)


def level_town():
    # A small town's main street: houses both sides, a fallen lamp post, a car in a garden.
    homes = [house(f"House{i}", (x, 0, z), yaw, wall, roof) for i, (x, z, yaw, wall, roof) in enumerate([
        (-14, 22, 0, "BuildingA", "ChurchRoof"), (14, 30, 180, "BuildingC", "ConcreteDark"), (-14, 46, 0, "BuildingD", "ConcreteDark"),
        (14, 58, 180, "BuildingA", "ChurchRoof"), (-14, 74, 0, "BuildingC", "ChurchRoof"), (14, 88, 180, "BuildingD", "ConcreteDark")])]
    landmark = [{"name": "Street", "children": homes + [
        deco("Lamp", (5, 0.2, 40), (0.2, 0.2, 6), "DarkMetal", (0, 30, 0)), block("Car", (9, 0.8, 70), (2, 1.6, 4.2), "SedanBlue", 20)]}]
    roadside("level_town", [(0, 0, 0), (1, 0, 22), (-1, 0, 44), (1, 0, 66), (0, 0, 88), (0, 0, 104)],
             [(5, 8, 14, "r"), (5, -8, 60, 4), (4, 8, 44), (3, -8, 34, "r"), (2, 5, 24, "r"), (2, -5, 84), (2, 5, 80),
              (1, 3, 16, "res"), (1, -3, 52, "res"), (1, 3, 96)],
             [(-7, 30), (8, 40), (-7, 58), (8, 74), (-7, 92)], landmark, ((1, 0, 32), (-1, 0, 78)),
             [(-1, 26), (1, 56), (-1, 90)], ground="Concrete", road="Asphalt", fog="Blue")


def level_gas():
    # A filling station: the white canopy on four posts over the pumps, the kiosk, a tanker.
    posts = [solid(f"Post{i}", (x, 2.2, z), (0.4, 4.4, 0.4), "PlaneWhite") for i, (x, z) in
             enumerate([(-6, 44), (6, 44), (-6, 54), (6, 54)])]
    pumps = [block(f"Pump{i}", (x, 0.8, 49), (0.8, 1.6, 0.6), "PickupRed") for i, x in enumerate([-4, 4])]
    landmark = [{"name": "Station", "children": posts + pumps + [
        deco("Canopy", (0, 4.6, 49), (14, 0.5, 12), "PlaneWhite"), deco("Stripe", (0, 4.6, 43), (14, 0.5, 0.1), "PickupRed"),
        block("Kiosk", (-14, 1.6, 50), (6, 3.2, 8), "BuildingA"), deco("KioskWindow", (-10.95, 1.6, 50), (0.1, 1.4, 5), "WindowDark"),
        group("Tanker", (12, 0, 66), [blocker("Block", (0, 1.4, 0), (2.6, 2.8, 9)),
                                      deco("Tank", (0, 1.7, -1), (2.4, 2.2, 6.5), "ConcreteDark", mesh="Sphere"),
                                      deco("Cab", (0, 1.3, 3.6), (2.4, 2.2, 1.8), "CarYellow")], 170)]}]
    roadside("level_gas", [(0, 0, 0), (-1, 0, 22), (0, 0, 44), (1, 0, 66), (-1, 0, 88), (0, 0, 104)],
             [(5, -12, 14, "r"), (5, 12, 84, 6), (4, 12, 20), (3, -11, 72, "r"), (2, 6, 32, "r"), (2, -6, 62), (2, 6, 92),
              (1, 4, 16, "res"), (1, -4, 40, "res"), (1, 3, 76)],
             [(-9, 30), (9, 36), (-9, 64), (9, 78), (-8, 94)], landmark, ((-1, 0, 30), (1, 0, 80)),
             [(1, 26), (-1.5, 60), (1, 92)], ground="Sand", road="Asphalt", fog="Red")


def level_forest():
    # Deep woods: pines close on both sides of a dirt track, a fallen trunk, a hunter's stand.
    landmark = [{"name": "Woods", "children": [
        block("FallenTrunk", (6, 0.5, 56), (0.9, 0.9, 9), "WoodDark", 70),
        group("Stand", (-8, 0, 40), [solid(f"Leg{i}", (x, 2, z), (0.25, 4, 0.25), "Wood") for i, (x, z) in
                                     enumerate([(-0.8, -0.8), (0.8, -0.8), (-0.8, 0.8), (0.8, 0.8)])] +
              [deco("Seat", (0, 4.2, 0), (2, 0.3, 2), "Wood")])]},
        forest([9, 12, 15], [8, 18, 28, 38, 48, 62, 72, 82, 92, 100]), forest([-11, -15], [10, 20, 30, 50, 60, 70, 80, 90], "ForestL")]
    roadside("level_forest", [(0, 0, 0), (2, 0, 22), (-1, 0, 44), (1, 0, 66), (-2, 0, 88), (0, 0, 104)],
             [(4, 6, 30), (3, -6, 24, "r"), (3, 6, 80), (2, 5, 46, "r"), (2, -5, 62), (2, 5, 94), (1, 3, 16, "res"),
              (1, -3, 74, "res"), (1, 3, 56)],
             [(-6, 30), (6, 42), (-6, 64), (6, 76), (-5, 94)], landmark, ((1, 0, 32), (-1, 0, 78)),
             [(-1, 26), (1, 58), (-1, 90)], ground="ForestFloor", road="Dirt", fence_material="WoodDark", fog="Dark")


def check_materials():
    """A material missing from content/materials.json draws white without a word: refuse it here."""
    with open(os.path.join(ROOT, "materials.json")) as f:
        known = set(json.load(f)["materials"])
    missing = set()

    def walk(node):
        if isinstance(node, dict):
            if isinstance(node.get("Material"), str) and node["Material"] not in known: missing.add(node["Material"])
            for v in node.values(): walk(v)
        elif isinstance(node, list):
            for v in node: walk(v)

    for name in ["level_random"] + [make.__name__ for make in kind_scenes()]:
        with open(os.path.join(ROOT, "scenes", name + ".scene.json")) as f:
            walk(json.load(f))
    if missing:
        raise SystemExit("level_scenes: materials not in content/materials.json: " + ", ".join(sorted(missing)))


def kind_scenes():
    """level_<kind>() of every location kind that has one; the others are played in level_random."""
    return [globals()["level_" + kind] for kind in location_kinds() if "level_" + kind in globals()]


def scenes():
    level_random()
    for make in kind_scenes():
        make()
    check_materials()


if __name__ == "__main__":
    scenes()
