#!/usr/bin/env python3
"""Writes the items content: the loot pile and required-item point templates under
content/Items/Piles and the loot tables under content/LootTables. tools/gen_level_content.py
uses the helpers below to put piles, points and the player's inventory parts into the level
scenes and characters. Run by hand from the repository root; the game never runs it."""
from contentlib import image, rect, stretch, t, text, write


# The point's display: a faint amber ring, seen from afar, that fills bright as the search or the next item nears.
# Small and low: the aim camera stands close behind the character, who stands in the pile.
def display(y, with_count=False):
    children = [{"name": "Back", "components": [stretch(), image("ring", [1.0, 0.78, 0.25, 0.35], raycast=True)]},
                {"name": "Fill", "components": [stretch(), image("ring", [1.0, 0.78, 0.25, 1.0], raycast=True,
                                                                 Fill="Radial")]}]
    if with_count:
        children.append({"name": "Count", "components": [stretch(), text("1", 56, bold=True)]})
    return {"name": "Display", "transform": t((0, y, 0), scale=(0.006, 0.006, 0.006)),
            "components": [rect(size=(128, 128)), {"type": "Canvas", "Mode": "World", "DepthTest": False}],
            "children": children}


def mesh(name, pos, scale, material):
    return {"name": name, "layer": "Default", "transform": {"position": pos, "scale": scale},
            "components": [{"type": "MeshRenderer", "Mesh": "Cube", "Material": material}]}


# A pile yields its TypeCount of whatever the table draws, so tables hold supplies, not rounds.
def templates():
    write("Items/Piles/LootPile.json", {
        "name": "LootPile", "layer": "Item",
        "components": [{"type": "SphereCollider", "Radius": 1.6, "Center": [0, 0.5, 0], "IsTrigger": True},
                       {"type": "SearchAction", "OpenTime": 3, "Model": "LootPile/Lid", "Progress": "LootPile/Display/Fill",
                        "LootTable": "LootTables/LootPile", "TypeCount": 1,
                        "Sfx": "Sounds/Items/pickup", "SearchSfx": "Sounds/Items/search_loop"}],  # tools/synth_sounds.py
        "children": [mesh("Body", [0, 0.3, 0], [0.8, 0.6, 0.6], "Wood"),
                     {"name": "Lid", "transform": {"position": [0, 0.62, -0.3]},
                      "components": [{"type": "OpenActor", "Rotate": True, "RotateValues": [-110, 0, 0]}],
                      "children": [mesh("Board", [0, 0.02, 0.3], [0.82, 0.06, 0.62], "WoodDark")]},
                     display(1.0)]})
    write("Items/Piles/RequirePoint.json", {
        "name": "RequirePoint", "layer": "Item",
        "components": [{"type": "SphereCollider", "Radius": 1.8, "Center": [0, 0.5, 0], "IsTrigger": True},
                       {"type": "RequireAction", "Require": 3, "Item": "Items/ItemFuel", "Progress": "RequirePoint/Display/Fill",
                        "Count": "RequirePoint/Display/Count"}],
        "children": [display(1.6, True)]})
    write("LootTables/LootPile.json", {"LootTable": {"ObjectsToLoot": [
        {"Loot": "Items/ItemFuel", "Weight": 4}, {"Loot": "Items/ItemWater", "Weight": 3}, {"Loot": "Items/ItemFood", "Weight": 3},
        {"Loot": "Items/ItemAid", "Weight": 1.5}]}})
    write("LootTables/Medical.json", {"LootTable": {"ObjectsToLoot": [
        {"Loot": "Items/ItemAid", "Weight": 2}, {"Loot": "Items/ItemWater", "Weight": 2}, {"Loot": "Items/ItemFood", "Weight": 1}]}})


def _catmull_rom(points, n=400):
    p = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(p) - 2):
        p0, p1, p2, p3 = p[i - 1], p[i], p[i + 1], p[i + 2]
        for k in range(n):
            s = k / n
            out.append([0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * s + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * s * s +
                               (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * s ** 3) for j in range(3)])
    return out


# Piles on the road: (name, z, overrides of the SearchAction); x follows the path.
def loot(path_points, piles):
    road = _catmull_rom(path_points)
    out = []
    for name, z, search in piles:
        x = round(min(road, key=lambda q: abs(q[2] - z))[0], 2)
        out.append({"template": "Items/Piles/LootPile", "name": name, "transform": {"position": [x, 0, z]},
                    "overrides": {"": {"SearchAction": search}}})
    return {"name": "Loot", "children": out}


FIXED_FUEL = {"Item": "Items/ItemFuel", "LootTable": None, "TypeCount": 2}


def require(name, fields):
    return {"template": "Items/Piles/RequirePoint", "name": name, "transform": {"position": [0, 0, 0]},
            "overrides": {"": {"RequireAction": fields}}}


# Where the walk ends: the bike needs fuel before it stands up.
def bike_fuel(count):
    return require("BikeFuel", {"Require": count, "Item": "Items/ItemFuel",
                                "OnFullfil": [{"target": "Level/EndPoint/Bike", "type": "OnBikeStandUp", "method": "StandUp"}]})


# Or a bunker door beside the end that opens for fuel.
def bunker_door(count):
    return require("BunkerDoor", {"Require": count, "Item": "Items/ItemFuel",
                                  "OnFullfil": [{"target": "Level/Bunker", "type": "OnBunkerOpen", "method": "OpenBunker"}]})


def bunker(end_z):
    return {"name": "Bunker", "transform": {"position": [-4.5, 0, end_z + 1.5], "rotation": [0, 90, 0]},
            "components": [{"type": "OnBunkerOpen", "Bunker": "Level/Bunker/Hinge"}],
            "children": [
                {"name": "Wall", "layer": "Obstacle", "transform": {"position": [0, 1.4, -0.3], "scale": [4, 2.8, 0.5]},
                 "components": [{"type": "MeshRenderer", "Mesh": "Cube", "Material": "Obstacle"}]},
                {"name": "Hinge", "transform": {"position": [-0.8, 0, 0.05], "rotation": [0, -105, 0]},
                 "children": [{"name": "Door", "layer": "Default", "transform": {"position": [0.8, 1.1, 0], "scale": [1.6, 2.2, 0.15]},
                               "components": [{"type": "MeshRenderer", "Mesh": "Cube", "Material": "DarkMetal"}]}]}]}


# The level's side of the inventories: guaranteed items, the fuel of the road, supply uses, finds.
ITEMS = {"name": "Items", "components": [
    {"type": "CharacterInventoryCheck", "PlayerID": "Player1", "InventoryName": "VantrelMainInventory",
     "WeaponInventoryName": "VantrelWeaponInventory", "FuelItem": "Items/ItemFuel",
     "Items": [{"Item": "Items/ItemAmmo", "Quantity": 60, "AutoEquip": False}]},
    {"type": "CharacterInventoryUse"},
    {"type": "LevelLootCounter"}]}


# The character's side: a crouch that holds the walk while searching, and its inventories' saves.
def character_parts(who):
    return [{"type": "CharacterCrouch", "CrouchedSpeed": 0, "ResizeColliderWhenCrouched": False},
            {"type": "Inventories", "AutoLoad": True, "ResetThisInventorySaveOnStart": False,
             "List": [f"{who}/VantrelMainInventory", f"{who}/VantrelWeaponInventory"]}]


if __name__ == "__main__":
    templates()
