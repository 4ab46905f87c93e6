#!/usr/bin/env python3
"""Writes the level content: chunk templates under content/Parts, the player body and bike,
the man and girl characters, and the level_test and level_start scenes with their loot piles and
required-item points (tools/items_content.py). The scenes of the map's location kinds are
tools/level_scenes.py's, built on level_scene() below: run it after this one. Run by hand from the
repository root (python3 tools/gen_level_content.py); the game never runs it."""
import math

import items_content as items  # tools/items_content.py
import zombies_content as zombies  # tools/zombies_content.py
from contentlib import image, read, rect, stretch, t, text, write, write_model

G = 2.0  # world units per grid unit of a chunk footprint


def solid(name, pos, size, material, rot=None, mesh="Cube", nav=True):
    """A static obstacle: drawn, collided with, and cut out of the navigation mesh."""
    comps = [{"type": "MeshRenderer", "Mesh": mesh, "Material": material}]
    if nav:
        comps.append({"type": "BoxCollider", "Size": [1, 1, 1]})
        comps.append({"type": "NavMeshSource", "Walkable": False})
    return {"name": name, "layer": "Obstacle" if nav else "Default", "transform": t(pos, rot, size), "components": comps}


def deco(name, pos, size, material, rot=None, mesh="Cube"):
    return solid(name, pos, size, material, rot, mesh, nav=False)


ZOMBIES = zombies.TEMPLATES
# Sounds come from tools/synth_sounds.py.
PICKUP_SOUND = "Sounds/Items/pickup"
AMBIENCES = [{"Fog": fog, "Clip": f"Sounds/Ambient/{fog.lower()}_loop"} for fog in ("Green", "Blue", "Dark", "Red")]
BIKE_ENGINE = {"type": "SoundFeedback", "Clip": "Sounds/Bike/engine", "MinVolume": 0.9, "MaxVolume": 0.9}


def spawner(name, pos, quantity, radius=5.0, enable=25.0, templates=None):
    return {"name": name, "transform": t(pos),
            "components": [{"type": "GPUSpawner", "ObjectsToInstantiate": templates or ZOMBIES, "Quantity": quantity,
                            "EvaluationFrequency": 0.25, "EnableDistance": enable, "Radius": radius}]}


def chunk(name, children, extra=None):
    return {"name": name, "components": extra or [], "children": children}


# ---------------------------------------------------------------- 1x1: ammunition
def ammo(name, body, lid, size):
    w, h, d = size
    return chunk(name, [
        deco("Body", (0, h / 2, 0), (w, h, d), body),
        deco("Lid", (0, h + 0.04, 0), (w * 1.02, 0.08, d * 1.02), lid),
        deco("Mark", (0, h / 2, -d / 2 - 0.01), (w * 0.5, h * 0.3, 0.02), "AmmoMark"),
        {"name": "Pickup", "layer": "Item", "transform": t((0, 0.5, 0)),
         "components": [{"type": "SphereCollider", "Radius": 1.2, "IsTrigger": True},
                        {"type": "ItemPicker", "Item": "Items/ItemAmmo", "Quantity": 30, "PlayerID": "Player1",
                         "Sfx": PICKUP_SOUND}]},
    ])


# ---------------------------------------------------------------- 2x2
def barrels():
    kids = []
    for i, (x, z) in enumerate([(-0.7, -0.5), (0.5, -0.6), (-0.1, 0.6)]):
        kids.append(solid(f"Barrel{i}", (x, 0.6, z), (0.75, 1.2, 0.75), "Rust", (0, 20 * i, 0)))
        kids.append(deco(f"Band{i}", (x, 0.85, z), (0.8, 0.08, 0.8), "DarkMetal", (0, 20 * i, 0)))
    kids.append(solid("Tipped", (1.1, 0.38, 0.8), (0.75, 1.2, 0.75), "Rust", (90, 35, 0)))
    return chunk("2x2_barrels", kids)


def barricade():
    kids = [solid("PostL", (-1.6, 0.7, 0), (0.2, 1.4, 0.2), "Wood"),
            solid("PostR", (1.6, 0.7, 0), (0.2, 1.4, 0.2), "Wood"),
            solid("PlankA", (0, 0.7, 0), (3.6, 0.25, 0.12), "Wood", (0, 0, 18)),
            solid("PlankB", (0, 0.7, 0.05), (3.6, 0.25, 0.12), "WoodDark", (0, 0, -18)),
            deco("Warning", (0, 1.25, -0.1), (1.2, 0.3, 0.04), "Warning")]
    return chunk("2x2_barricade", kids)


def sandbags():
    kids = []
    for row in range(3):
        for i in range(5 - row):
            x = -1.4 + i * 0.7 + row * 0.35
            kids.append(solid(f"Bag{row}_{i}", (x, 0.18 + row * 0.32, -0.4), (0.66, 0.32, 0.42), "Sand", (0, 4 * (i % 3) - 4, 0)))
    kids.append(solid("Side", (1.6, 0.34, 0.3), (0.42, 0.66, 1.2), "Sand"))
    return chunk("2x2_sandbags", kids)


def barbedwire():
    kids = [solid(f"Post{i}", (-1.7 + i * 1.13, 0.55, 0), (0.1, 1.1, 0.1), "DarkMetal") for i in range(4)]
    for j, y in enumerate((0.3, 0.6, 0.9)):
        kids.append(deco(f"Wire{j}", (0, y, 0), (3.5, 0.03, 0.03), "Wire"))
    kids.append({"name": "Block", "layer": "Obstacle", "transform": t((0, 0.5, 0), None, (3.6, 1.0, 0.4)),
                 "components": [{"type": "BoxCollider", "Size": [1, 1, 1]}, {"type": "NavMeshSource", "Walkable": False}]})
    return chunk("2x2_barbedwire", kids)


# ---------------------------------------------------------------- 3x3
def trash(loot):
    kids = [solid("Dumpster", (-1.2, 0.7, 0.6), (2.2, 1.4, 1.2), "Dumpster"),
            deco("DumpsterLid", (-1.2, 1.45, 0.5), (2.3, 0.1, 1.3), "DarkMetal", (-8, 0, 0))]
    for i, (x, z, s) in enumerate([(1.0, -0.8, 0.8), (1.6, 0.2, 0.7), (0.3, -1.6, 0.6), (-2.0, -1.4, 0.7)]):
        kids.append(solid(f"Bag{i}", (x, s / 2, z), (s, s, s), "TrashBag", mesh="Sphere"))
    kids.append(deco("Tyre", (2.0, 0.15, 1.8), (0.9, 0.3, 0.9), "Tyre", mesh="Sphere"))
    if loot:
        kids.append(deco("Crate", (0.6, 0.3, 1.5), (0.6, 0.6, 0.6), "Wood"))
        kids.append({"name": "Pickup", "layer": "Item", "transform": t((0.6, 0.5, 1.5)),
                     "components": [{"type": "SphereCollider", "Radius": 1.2, "IsTrigger": True},
                                    {"type": "ItemPicker", "Item": "Items/ItemAmmo", "Quantity": 20, "PlayerID": "Player1",
                                     "Sfx": PICKUP_SOUND}]})
    kids.append(spawner("Spawner", (0, 0, -3.0), 3, radius=2.5))
    return chunk("3x3_trash_loot" if loot else "3x3_trash", kids)


# ---------------------------------------------------------------- 4x4
def rocks(name, rocks_, bushes):
    kids = []
    for i, (x, z, w, h, d, yaw) in enumerate(rocks_):
        kids.append(solid(f"Rock{i}", (x, h / 2 - 0.1, z), (w, h, d), "Rock" if i % 2 == 0 else "RockDark", (0, yaw, 6 * (i % 3) - 6)))
    for i, (x, z, s) in enumerate(bushes):
        kids.append(solid(f"Bush{i}", (x, s * 0.4, z), (s, s * 0.8, s), "Bush" if i % 2 == 0 else "BushDark", mesh="Sphere"))
    return chunk(name, kids)


BIG_ROCKS = [(-1.5, -1.0, 2.6, 1.6, 2.0, 20), (1.4, 0.8, 2.0, 1.2, 1.8, -35), (0.2, 2.6, 1.4, 0.8, 1.2, 50), (2.4, -2.2, 1.0, 0.6, 1.0, 10)]


# ---------------------------------------------------------------- 5x3 vehicles
def wheels(length, width, material="Tyre"):
    out = []
    for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        out.append(deco(f"Wheel{i}", (x * width / 2, 0.35, z * length * 0.32), (0.25, 0.7, 0.7), material))
    return out


def car(name, body, cabin, length=4.4, width=1.9, height=0.8, cabin_len=2.2, cabin_h=0.6, extra=None, yaw=8):
    top = 0.35 + height + cabin_h
    # The body rides on its wheels; the block that collides and cuts the navigation mesh reaches
    # the ground, so nothing walks or spawns in the gap under it.
    kids = [{"name": "Block", "layer": "Obstacle", "transform": t((0, top / 2, 0), None, (width, top, length)),
             "components": [{"type": "BoxCollider", "Size": [1, 1, 1]}, {"type": "NavMeshSource", "Walkable": False}]},
            deco("Body", (0, 0.35 + height / 2, 0), (width, height, length), body),
            deco("Cabin", (0, 0.35 + height + cabin_h / 2, -0.2), (width * 0.9, cabin_h, cabin_len), cabin),
            deco("Windshield", (0, 0.35 + height + cabin_h / 2, -0.2 + cabin_len / 2 + 0.01), (width * 0.8, cabin_h * 0.8, 0.02), "Glass"),
            deco("LightL", (-width * 0.35, 0.35 + height * 0.6, length / 2 + 0.01), (0.3, 0.15, 0.02), "Headlight"),
            deco("LightR", (width * 0.35, 0.35 + height * 0.6, length / 2 + 0.01), (0.3, 0.15, 0.02), "Headlight")]
    kids += wheels(length, width)
    kids += extra or []
    return chunk(name, [{"name": "Vehicle", "transform": t((0, 0, 0), (0, 90 + yaw, 0)), "children": kids},
                        spawner("Spawner", (0, 0, 3.5), 4, radius=3.0)])


def pickup():
    extra = [deco("BedL", (-0.9, 1.35, 1.2), (0.1, 0.4, 1.8), "PickupRed"), deco("BedR", (0.9, 1.35, 1.2), (0.1, 0.4, 1.8), "PickupRed"),
             deco("Junk", (0.2, 1.35, 1.4), (0.6, 0.4, 0.6), "Wood")]
    return car("5x3_pickup", "PickupRed", "PickupRed", length=4.8, height=0.8, cabin_len=1.6, cabin_h=0.7, extra=extra, yaw=-12)


def van():
    return car("5x3_van", "VanWhite", "VanWhite", length=4.8, width=2.0, height=1.0, cabin_len=3.6, cabin_h=1.0, yaw=5)


def police():
    extra = [deco("BarRed", (-0.3, 1.87, -0.2), (0.5, 0.12, 0.25), "SirenRed"), deco("BarBlue", (0.3, 1.87, -0.2), (0.5, 0.12, 0.25), "SirenBlue"),
             deco("DoorL", (-0.96, 0.8, 0), (0.02, 0.5, 1.8), "PoliceWhite"), deco("DoorR", (0.96, 0.8, 0), (0.02, 0.5, 1.8), "PoliceWhite")]
    return car("5x3_police", "PoliceBlack", "PoliceWhite", extra=extra, yaw=-6)


def container(name, material, yaw):
    kids = [solid("Box", (0, 1.3, 0), (9.0, 2.6, 2.5), material, (0, yaw, 0))]
    for i in range(6):
        kids.append(deco(f"Rib{i}", (-3.75 + i * 1.5, 1.3, 0), (0.12, 2.5, 2.56), "DarkMetal", (0, 0, 0)))
    for k in kids[1:]:
        k["transform"]["rotation"] = [0, 0, 0]
    group = {"name": "Container", "transform": t((0, 0, 0), (0, yaw, 0)), "children": [kids[0]] + kids[1:]}
    kids[0]["transform"]["rotation"] = [0, 0, 0]
    return chunk(name, [group])


def chunks():
    write("Parts/1x1/1x1_ammo_case.json", ammo("1x1_ammo_case", "AmmoGreen", "DarkMetal", (0.9, 0.4, 0.5)))
    write("Parts/1x1/1x1_ammo_box.json", ammo("1x1_ammo_box", "Wood", "WoodDark", (0.7, 0.55, 0.7)))
    write("Parts/2x2/2x2_barrels.json", barrels())
    write("Parts/2x2/2x2_barricade.json", barricade())
    write("Parts/2x2/2x2_sandbags.json", sandbags())
    write("Parts/2x2/2x2_barbedwire.json", barbedwire())
    write("Parts/3x3/3x3_trash.json", trash(False))
    write("Parts/3x3/3x3_trash_loot.json", trash(True))
    write("Parts/4x4/4x4_rocks.json", rocks("4x4_rocks", BIG_ROCKS, []))
    write("Parts/4x4/4x4_rocks_bush.json", rocks("4x4_rocks_bush", BIG_ROCKS[:2], [(-2.2, 2.0, 1.8), (2.0, 2.4, 1.4), (0.0, -2.6, 1.6)]))
    write("Parts/4x4/4x4_rocks_bush_small.json", rocks("4x4_rocks_bush_small", [(0.0, 0.0, 1.4, 0.8, 1.2, 30)], [(-1.2, 1.0, 1.0), (1.3, -0.8, 0.9)]))
    write("Parts/5x3/5x3_sedan.json", car("5x3_sedan", "SedanBlue", "SedanBlue"))
    write("Parts/5x3/5x3_pickup.json", pickup())
    write("Parts/5x3/5x3_van.json", van())
    write("Parts/5x3/5x3_police.json", police())
    write("Parts/5x3/5x3_con1.json", container("5x3_con1", "ContainerRust", 4))
    write("Parts/5x3/5x3_con2.json", container("5x3_con2", "ContainerTeal", -3))


# ---------------------------------------------------------------- player body, bike, characters
def bike(name, tilt):
    parts = [deco("Frame", (0, 0.6, 0), (0.12, 0.35, 1.3), "BikeRed", (20, 0, 0)),
             deco("Tank", (0, 0.8, 0.1), (0.35, 0.25, 0.6), "BikeRed"),
             deco("Seat", (0, 0.85, -0.35), (0.3, 0.1, 0.6), "DarkMetal"),
             deco("Bars", (0, 1.0, 0.55), (0.7, 0.06, 0.06), "DarkMetal"),
             deco("WheelF", (0, 0.35, 0.7), (0.12, 0.7, 0.7), "Tyre", mesh="Sphere"),
             deco("WheelB", (0, 0.35, -0.7), (0.12, 0.7, 0.7), "Tyre", mesh="Sphere")]
    return {"name": name, "transform": t((0, 0, 0), (0, 0, tilt)), "children": parts}


def characters():
    # Where the level placed the player: only a mark. The body the leaping enemy goes for is the
    # character itself (its Player component), so nothing here may draw a leaper's eye.
    write("Player.json", {"name": "Player", "components": []})
    write("PlayerBike.json", {"name": "PlayerBike", "transform": t((1.4, 0, -1.0), (0, -20, 0)), "children": [bike("Model", 0)]})
    for who, model in (("Man", "Models/Survivor"), ("Girl", "Models/SurvivorGirl")):
        write(f"Characters/{who}.json", {
            "name": who, "tag": "Player", "layer": "Player",
            "components": [
                {"type": "Character", "CharacterType": "Player", "PlayerID": "Player1", "CharacterModel": f"{who}/Model"},
                {"type": "CapsuleCollider", "Radius": 0.4, "Height": 1.8, "Center": [0, 0.9, 0]},
                {"type": "CharacterController3D", "ObstaclesLayerMask": ["Default", "Ground", "Enemy", "Obstacle"]},
                {"type": "Health", "InitialHealth": 100, "MaximumHealth": 100, "DestroyOnDeath": False, "ResetHealthOnEnable": False},
                {"type": "HitSound", "Clip": "Sounds/Player/hurt", "Volume": 0.9, "SpatialBlend": 0, "MinInterval": 0.4,
                 "Priority": 32},
                {"type": "CharacterPathMovement", "WalkSpeed": 3, "RunSpeed": 5, "DurationBetweenScans": 0.25, "WalkBack": True,
                 "TargetsMask": ["Enemy"]},
                {"type": "CharacterRun", "RunSpeed": 5},
                {"type": "CharacterOrientation3D", "RotateToFaceMovementDirection": False, "RotationSpeed": 12},
                # The weapon of the shop at its level, aimed through the centre of the view.
                {"type": "CharacterWeaponAim", "InitialWeapon": "Weapons/WeaponAssaultRifle",
                 "WeaponAttachment": f"{who}/Model/WeaponAttachment", "Target": f"{who}/AimTarget",
                 "TargetSign": f"{who}/TargetSign", "TargetSignNormal": [1, 1, 1, 0.55], "TargetSignActive": [1, 0.15, 0.1, 1],
                 "ShootDistance": 20, "ShootCollisionMask": ["Enemy"], "ShootAction": "Fire", "LaserMaxDistance": 50,
                 "LaserCollisionMask": ["Default", "Ground", "Enemy", "Obstacle"]},
                {"type": "CharacterInventory", "MainInventoryName": "VantrelMainInventory",
                 "WeaponInventoryName": "VantrelWeaponInventory", "PlayerID": "Player1"},
                {"type": "CharacterStartWeapon", "PlayerID": "Player1", "InventoryName": "VantrelMainInventory"},
                {"type": "CharacterWeaponAutoReloadOrNext", "NoAmmo": f"{who}/NoAmmo"}] + items.character_parts(who) + [
                # The body's own view cone: what it sees of the enemies (Player.Shoot).
                {"type": "FieldOfView", "viewOffset": [0, 1.5, 0], "viewRadius": 20.0, "viewAngle": 120.0,
                 "targetMask": ["Enemy"], "obstacleMask": ["Obstacle"], "UpdateViewMesh": False, "UpdateDelay": 0.25},
                {"type": "Player", "Attack": f"{who}/Attack", "View": f"{who}/View", "Canvas": f"{who}/Canvas"}],
            "children": [
                {"name": "Model", "components": [{"type": "ModelRenderer", "Model": model}],
                 "children": [{"name": "WeaponAttachment", "transform": t((0.25, 1.25, 0.3))}]},
                {"name": "VantrelMainInventory",
                 "components": [{"type": "Inventory", "InventoryName": "VantrelMainInventory", "PlayerID": "Player1", "SlotCount": 24}]},
                {"name": "VantrelWeaponInventory",
                 "components": [{"type": "Inventory", "InventoryName": "VantrelWeaponInventory", "PlayerID": "Player1", "SlotCount": 1}]},
                {"name": "AimTarget", "transform": t((0, 1.5, 30))},
                {"name": "TargetSign", "layer": "Player", "transform": t((0, 1.5, 8)),
                 "components": [{"type": "SpriteRenderer", "Sprite": "Weapons/TargetSign", "Size": [0.45, 0.45]}]},
                # The yellow bar over the head: no ammunition left.
                {"name": "NoAmmo", "transform": t((0, 2.3, 0)),
                 "children": [{"name": "Sign", "layer": "Player", "transform": {"scale": [0.5, 0.12, 0.02]},
                               "components": [{"type": "MeshRenderer", "Mesh": "Cube", "Material": "Warning", "CastShadows": False}]}]},
                {"name": "View", "transform": t((0, 1.5, 0))},
                {"name": "Attack", "components": [{"type": "PlayerView"}]},
                # The small sign the body shows for a moment when it shoots at what its view cone
                # sees: a red badge with "!" over the head, turned to the camera.
                {"name": "Canvas", "transform": {"position": [0, 2.75, 0], "scale": [0.003, 0.003, 0.003]},
                 "components": [rect(size=(96, 96)), {"type": "Canvas", "Mode": "World", "DepthTest": False},
                                {"type": "CanvasGroup"}, {"type": "UIBillboard", "Delay": 0}],
                 "children": [{"name": "Badge", "components": [stretch(), image("circle", [0.86, 0.13, 0.1, 0.95], raycast=True)]},
                              {"name": "Mark", "components": [stretch(), text("!", 72, bold=True)]}]}]})


def girl_model():
    doc = read("Models/Survivor.json")
    recolour = {"Trousers": "#3b3b46", "Jacket": "#5d6b3a", "Hair": "#6b3e1f"}
    for p in doc["parts"]:
        if p.get("material") in recolour: p["color"] = recolour[p["material"]]
    # A ponytail and a slighter frame.
    doc["parts"].append({"name": "Ponytail", "parent": "Hair", "pivot": [0, -0.02, -0.13],
                         "box": {"center": [0, -0.12, -0.03], "size": [0.09, 0.24, 0.08]}, "color": "#6b3e1f", "material": "Hair"})
    for p in doc["parts"]:
        if p["name"] == "Torso": p["box"]["size"] = [0.4, 0.5, 0.25]
    write_model("Models/SurvivorGirl.json", doc)


# ---------------------------------------------------------------- level scenes
def marker(size, pos, yaw=0, rnd=False, resource=False):
    fp = f"{size[0]:g}x{size[2]:g}"
    comp = {"type": "ChunkResourceArea"} if resource else {"type": "ChunkSpawnArea", "Size": list(size), "RandomRotation": rnd}
    return {"name": "Chunk_" + fp, "transform": t(pos, (0, yaw, 0)), "components": [comp]}


def fence(side, length, z0, material="Fence"):
    posts = []
    x = side * 19.5
    for i in range(int(length / 4) + 1):
        posts.append(deco(f"Post{i}", (x, 0.6, z0 + i * 4), (0.15, 1.2, 0.15), material))
    posts.append(solid("Rail", (x, 0.9, z0 + length / 2), (0.1, 0.12, length), material))
    return {"name": "FenceL" if side < 0 else "FenceR", "children": posts}


def player_pickups(ammo, fire=(), wire=()):
    """Ammunition boxes on the road, fire and barbed wire beside it: (x, z) or (x, z, yaw)."""
    children = [{"template": "Weapons/AmmoPickup", "name": f"Ammo{i}", "transform": t((x, 0, z))} for i, (x, z) in enumerate(ammo)]
    children += [{"template": "Weapons/FireZone", "name": "FireZone" + (str(i + 1) if i else ""), "transform": t((x, 0, z))}
                 for i, (x, z) in enumerate(fire)]
    children += [{"template": "Weapons/BarbedWire", "name": "BarbedWire" + (str(i + 1) if i else ""), "transform": t((x, 0, z), (0, yaw, 0))}
                 for i, (x, z, yaw) in enumerate(wire)]
    return {"name": "PlayerPickups", "children": children}


def player_cameras(self_aim=False):
    """The aim camera over the player's shoulder (dragged, shifted by the gyroscope) and the second
    camera that rides on the main one and draws the player's layer over the scene."""
    return [
        {"name": "AimCamera", "transform": t((0.6, 2.2, -3.2), (8, 0, 0)),
         "components": [{"type": "VirtualCamera", "Priority": 20, "FieldOfView": 55, "FollowOffset": [0.6, 2.2, -3.2]},
                        {"type": "PlayerAimCamera", **({"AutoAim": True} if self_aim else {})},
                        {"type": "TouchRotate", "Speed": 0.2, "Limit": [30, 60, 0]},
                        {"type": "GyroCamera", "Power": 0.6, "Speed": 1.5}]},
        {"name": "PlayerLayerCamera", "transform": t((0, 8, -10), (35, 0, 0)),
         "components": [{"type": "Camera", "FieldOfView": 60, "FarClipPlane": 250, "CullingMask": ["Player"]},
                        {"type": "DuplicateMainCamera"}]},
    ]


def level_scene(name, path_points, markers_, extras, spawners=(), piles=(), bunker_fuel=0, bike_fuel=2, hazards=None, self_aim=False,
                ground="Field", road="Road", fence_material="Fence", fog="Random", end_bike=True):
    """A playable level: ground, fences, the walked path, the spawn area, the end point and its chain
    (the bike stands up for bike_fuel, or with bunker_fuel the bunker door opens; end_bike=False
    leaves the bike out), the chunk markers, spawners and loot piles; extras are the level's own
    objects (its landmark, gas can and supply pile), hazards its player_pickups()."""
    end = path_points[-1]
    length = max(p[2] for p in path_points) + 20
    end_bike_ = [{"name": "Bike", "transform": t((2.5, 0, 1.5), (0, 70, 0)), "components": [{"type": "OnBikeStandUp"}],
                  "children": [bike("Model", 80)]}] if end_bike else []
    level_children = [
        {"name": "Ground", "layer": "Ground", "transform": t((0, -0.5, length / 2 - 10), None, (40, 1, length)),
         "components": [{"type": "BoxCollider", "Size": [1, 1, 1]}, {"type": "MeshRenderer", "Mesh": "Cube", "Material": ground},
                        {"type": "NavMeshSource", "Walkable": True}]},
        # Its renderer only gives the road its colour; the cube itself is shrunk out of sight.
        {"name": "Path", "transform": t((0, -2, 0), None, (0.001, 0.001, 0.001)), "components": [
            {"type": "MeshRenderer", "Mesh": "Cube", "Material": road, "CastShadows": False},
            {"type": "Spline", "Type": "CatmullRom", "Points": [{"Position": list(p)} for p in path_points]},
            {"type": "LevelPath"},
            {"type": "PathGenerator", "Width": 3.0, "Slices": 96}]},
        fence(-1, length - 4, -8, fence_material), fence(1, length - 4, -8, fence_material),
        {"name": "PlayerSpawn", "transform": t(path_points[0]),
         "components": [{"type": "PlayerSpawnArea", "Radius": 2.0}, {"type": "CheckPoint"}]},
        {"name": "EndPoint", "transform": t(end),
         "components": [{"type": "BoxCollider", "Size": [5, 3, 3], "Center": [0, 1.5, 0], "IsTrigger": True},
                        {"type": "BikeEndAction", "UseFeedbacks": "Level/EndPoint/Feedbacks"}],
         # The required items at the end lead on: the bike stands up, or the bunker opens.
         "children": [{"name": "Feedbacks", "components": [{"type": "FeedbackPlayer"}, BIKE_ENGINE]}] + end_bike_ +
                     [deco("Flag", (0, 1.5, 2.5), (0.1, 3.0, 0.1), "EndMarker"),
                      items.bunker_door(bunker_fuel) if bunker_fuel else items.bike_fuel(bike_fuel)]},
        {"name": "Chunks", "children": markers_},
        {"name": "Spawners", "children": list(spawners)},
    ] + extras + [items.loot(path_points, piles)] + ([items.bunker(end[2])] if bunker_fuel else []) + ([hazards] if hazards else [])
    scene = {"objects": [
        # First in the scene: the level assembles before the level manager spawns the player.
        {"name": "Level", "components": [{"type": "GameLevel", "Fog": fog}], "children": level_children},
        items.ITEMS,
        {"name": "Main Camera", "transform": t((0, 8, -10), (35, 0, 0)),
         "components": [{"type": "Camera", "IsMain": True, "FieldOfView": 60, "FarClipPlane": 250}, {"type": "CameraBrain"}]},
        {"name": "LevelCamera", "transform": t((0, 8, -10), (35, 0, 0)),
         "components": [{"type": "VirtualCamera", "Priority": 10}, {"type": "LevelCamera", "FollowOffset": [0, 7.5, -9], "LookHeight": 1.5}]},
        # Over the shoulder: the centre of the aim camera's view is the aim.
        *player_cameras(self_aim),
        {"name": "Sun", "transform": t((0, 0, 0), (50, -30, 0)), "components": [{"type": "DirectionalLight", "Intensity": 0.9}]},
        {"name": "Environment", "components": [{"type": "LevelEnvironment", "Rays": "Environment/Rays", "Dust": "Environment/Dust",
                                                "Fog": "Environment/Fog",
                                                "Ambiences": AMBIENCES, "AmbienceVolume": 0.5}],
         "children": [{"name": "Rays"}, {"name": "Dust"}, {"name": "Fog"}]},
        {"name": "LevelManager", "components": [
            {"type": "SetLevelManagerCharacter", "LevelManager": "LevelManager", "Man": "Characters/Man", "Girl": "Characters/Girl"},
            {"type": "LevelManager", "PlayerPrefabs": ["Characters/Man"], "AutoSpawn": True}, {"type": "LevelSetSpawnPoint"}]},
        {"name": "GameManager", "components": [{"type": "GameManager", "PauseMenu": "Canvas/PauseMenu"}]},
        {"name": "ProximityManager", "components": [{"type": "ProximityManager", "EvaluationFrequency": 0.5}]},
        {"template": "UI/Canvas", "name": "Canvas"},  # tools/canvas_content.py
    ]}
    write(f"scenes/{name}.scene.json", scene)


def pickups(gas_at, supply_at):
    return [
        {"name": "GasCan", "layer": "Item", "transform": t(gas_at),
         "components": [{"type": "SphereCollider", "Radius": 1.2, "Center": [0, 0.5, 0]}, {"type": "BombGasCan"}],
         "children": [deco("Can", (0, 0.35, 0), (0.45, 0.7, 0.3), "GasCan"), deco("Cap", (0.12, 0.75, 0), (0.1, 0.12, 0.1), "DarkMetal")]},
        {"name": "SupplyPile", "layer": "Item", "transform": t(supply_at),
         "components": [{"type": "BoxCollider", "Size": [2.5, 2, 2.5], "Center": [0, 1, 0], "IsTrigger": True}, {"type": "SupplyPile"}],
         "children": [deco("CrateA", (-0.4, 0.35, 0), (0.8, 0.7, 0.8), "Supply"), deco("CrateB", (0.45, 0.3, 0.2), (0.6, 0.6, 0.6), "Wood"),
                      deco("CrateC", (0, 0.95, 0.05), (0.6, 0.5, 0.6), "Supply", (0, 25, 0))]},
    ]


def leapers_and_swarm():
    """Two leaping zombies beside the fences, out of sight of the walked path, and a drop zone
    across the path near the end point whose world sign shows how many it has dropped."""
    leapers = {"name": "Leapers", "children": [
        {"template": "Enemies/Leaper", "name": "Leaper0", "transform": t((-16, 0, 47), (0, 90, 0))},
        {"template": "Enemies/Leaper", "name": "Leaper1", "transform": t((16, 0, 95), (0, -90, 0))}]}
    fill = {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "Pivot": [0.5, 0.5],
            "AnchoredPosition": [0, 0], "SizeDelta": [0, 0]}
    swarm = {"name": "SwarmZone", "transform": t((0, 0, 100)),
             "components": [{"type": "BoxCollider", "Size": [8, 3, 1.5], "Center": [0, 1.5, 0]},
                            {"type": "Spawner", "Target": "Level/SwarmZone/Drop", "ObjectsToInstantiate": ["Props/Crate"],
                             "Radius": 5, "Total": "Level/SwarmZone/Sign/Label"}],
             "children": [{"name": "Drop", "transform": t((-13, 5, 2))},
                          {"name": "Sign", "transform": t((-4.5, 2.2, 0), None, (0.01, 0.01, 0.01)),
                           "components": [{"type": "RectTransform", "SizeDelta": [160, 70]},
                                          {"type": "Canvas", "Mode": "World", "DepthTest": True}],
                           "children": [{"name": "Label", "components": [
                               fill, {"type": "Text", "Text": "0", "FontSize": 48, "Tint": [1, 0.9, 0.3, 1], "Align": "Center"}]}]}]}
    return [leapers, swarm]


def levels():
    path = [(0, 0, 0), (2, 0, 20), (-3, 0, 45), (1, 0, 70), (4, 0, 95), (0, 0, 118)]
    marks = [marker((5, 1, 3), (-11, 0, 12), 5), marker((5, 1, 3), (11, 0, 30), -4), marker((5, 1, 3), (-12, 0, 58), 0, True),
             marker((5, 1, 3), (12, 0, 84), 10), marker((4, 1, 4), (10, 0, 8), 0, True), marker((4, 1, 4), (-12, 0, 36)),
             marker((4, 1, 4), (12, 0, 104), 0, True), marker((3, 1, 3), (-10, 0, 80)), marker((3, 1, 3), (10, 0, 60), 15),
             marker((2, 1, 2), (-6, 0, 24), 0, True), marker((2, 1, 2), (6, 0, 48)), marker((2, 1, 2), (-7, 0, 96), 0, True),
             marker((2, 1, 2), (8, 0, 72)), marker((1, 1, 1), (-5, 0, 6), resource=True), marker((1, 1, 1), (6, 0, 40), resource=True),
             marker((1, 1, 1), (-6, 0, 66)), marker((1, 1, 1), (7, 0, 110))]
    spawns = [spawner(f"Spawner{i}", (x, 0, z), 14) for i, (x, z) in enumerate([(-8, 18), (9, 42), (-9, 64), (8, 88), (-6, 108)])]
    piles = [("Pile1", 12, items.FIXED_FUEL), ("Pile2", 40, {}),
             ("Pile3", 58, {"LootTable": "LootTables/Medical", "NeedDiscover": True}), ("Pile4", 88, {})]
    level_scene("level_test", path, marks, leapers_and_swarm() + pickups((1.5, 0, 33), (-2.5, 0, 76)), spawns, piles,
                bunker_fuel=1, hazards=player_pickups([(2, 22), (-2.5, 50), (3, 88)], [(0.6, 64)], [(-6.5, 30, 30), (7.5, 80, -20)]),
                # The test bed fights by itself, so a plain run of it shows kills and headshots.
                self_aim=True)
    path2 = [(0, 0, 0), (-2, 0, 25), (3, 0, 50), (-1, 0, 75), (2, 0, 100), (0, 0, 122)]
    marks2 = [marker((5, 1, 3), (10, 0, 16), -6), marker((5, 1, 3), (-11, 0, 44), 0, True), marker((5, 1, 3), (11, 0, 90), 3),
              marker((4, 1, 4), (-11, 0, 20)), marker((4, 1, 4), (11, 0, 62), 0, True), marker((3, 1, 3), (-10, 0, 100)),
              marker((2, 1, 2), (6, 0, 34), 0, True), marker((2, 1, 2), (-6, 0, 58)), marker((2, 1, 2), (7, 0, 112)),
              marker((1, 1, 1), (-5, 0, 10), resource=True), marker((1, 1, 1), (5, 0, 82), resource=True)]
    spawns2 = [spawner(f"Spawner{i}", (x, 0, z), 10) for i, (x, z) in enumerate([(8, 30), (-8, 60), (8, 95)])]
    piles2 = [("Pile1", 12, items.FIXED_FUEL), ("Pile2", 32, {}), ("Pile3", 62, {"LootTable": "LootTables/Medical"}),
              ("Pile4", 95, {})]
    level_scene("level_start", path2, marks2, pickups((-1.5, 0, 40), (2.5, 0, 88)), spawns2, piles2, bike_fuel=2,
                hazards=player_pickups([(-2, 27), (2.5, 52), (-0.5, 80)], wire=[(6, 40, 20)]))


if __name__ == "__main__":
    items.templates()
    chunks()
    characters()
    girl_model()
    levels()
