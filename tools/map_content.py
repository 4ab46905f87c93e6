#!/usr/bin/env python3
"""Writes the world map's location models and their templates into content/: one for every
location kind of content/locations.json and content/levels.json, and the start and random places.

Run by hand from the repository root after changing a model here: python3 tools/map_content.py
Each location is a few boxes (name, centre, size, colour, optional yaw/pitch/roll in degrees),
about two world units across, standing on y = 0.
"""
import sys

from contentlib import TAP, box, location_kinds, write, write_model

GREY, DARK, WOOD, RED = "#8a8a8a", "#3b3b3b", "#8c6b4a", "#b8432f"
GREEN, LEAF, SAND, WHITE = "#4f7a3a", "#2f5e2a", "#c9b27a", "#e6e6e0"
BLUE, YELLOW, ORANGE, OLIVE = "#3e6fa8", "#e0b830", "#d9782b", "#5d6b3a"


def bike_feedback():
    """The ride between locations: the engine loops from the start of the ride to the arrival."""
    return {"name": "BikeFeedback", "components": [
        {"type": "FeedbackPlayer"},
        {"type": "SoundFeedback", "Clip": "Sounds/Bike/map_ride_loop", "Loop": True, "MinVolume": 0.7,
         "MaxVolume": 0.7, "Priority": 16}]}


def b(name, c, s, color, rot=None):
    part = {"name": name, "box": {"center": c, "size": s}, "color": color}
    if rot:
        part["rotation"] = rot
    return part


def tree(name, x, z, h=1.4):
    return [b(name + "Trunk", [x, h * 0.25, z], [0.18, h * 0.5, 0.18], WOOD),
            b(name + "Crown", [x, h * 0.7, z], [0.7, h * 0.6, 0.7], LEAF)]


def barrel(name, x, z, color=RED):
    return b(name, [x, 0.3, z], [0.36, 0.6, 0.36], color)


MODELS = {
    "plane": [b("Fuselage", [0, 0.45, 0], [0.4, 0.4, 2.2], WHITE),
              b("Wings", [0, 0.5, 0.1], [2.4, 0.08, 0.5], WHITE),
              b("Tail", [0, 0.8, -0.95], [0.08, 0.5, 0.35], RED),
              b("Stabiliser", [0, 0.55, -0.95], [0.9, 0.06, 0.25], WHITE),
              b("Cockpit", [0, 0.62, 0.85], [0.3, 0.16, 0.3], BLUE)],
    "cars": [b("CarA", [-0.5, 0.25, 0], [0.7, 0.4, 1.3], RED), b("CabinA", [-0.5, 0.55, -0.1], [0.6, 0.25, 0.7], BLUE),
             b("CarB", [0.6, 0.25, 0.3], [0.7, 0.4, 1.3], YELLOW, [0, 25, 0]),
             b("CabinB", [0.6, 0.55, 0.25], [0.6, 0.25, 0.7], BLUE, [0, 25, 0])],
    "radio": [b("Hut", [0.5, 0.35, 0], [0.8, 0.7, 0.8], GREY), b("Mast", [-0.4, 1.2, 0], [0.12, 2.4, 0.12], RED),
              b("Dish", [-0.4, 1.9, 0.15], [0.5, 0.5, 0.08], WHITE, [20, 0, 0])],
    "city": [b("TowerA", [-0.6, 0.9, 0], [0.6, 1.8, 0.6], GREY), b("TowerB", [0.2, 0.6, 0.4], [0.6, 1.2, 0.6], "#a09070"),
             b("TowerC", [0.7, 1.2, -0.4], [0.5, 2.4, 0.5], "#6a7a8a"), b("Block", [0.1, 0.3, -0.6], [0.7, 0.6, 0.5], GREY)],
    "heli": [b("Body", [0, 0.45, 0], [0.6, 0.6, 1.1], OLIVE), b("Tail", [0, 0.55, -0.95], [0.15, 0.15, 1.0], OLIVE),
             b("Rotor", [0, 0.85, 0], [2.2, 0.04, 0.16], DARK, [0, 30, 0]),
             b("TailRotor", [0.1, 0.7, -1.4], [0.04, 0.5, 0.1], DARK), b("Skids", [0, 0.08, 0], [0.7, 0.06, 1.0], DARK)],
    "tank": [b("Hull", [0, 0.3, 0], [1.1, 0.45, 1.6], OLIVE), b("TracksL", [-0.6, 0.18, 0], [0.25, 0.36, 1.7], DARK),
             b("TracksR", [0.6, 0.18, 0], [0.25, 0.36, 1.7], DARK), b("Turret", [0, 0.65, -0.1], [0.7, 0.3, 0.7], OLIVE),
             b("Barrel", [0, 0.68, 0.7], [0.12, 0.12, 1.0], DARK)],
    "nuke": [b("CoolerA", [-0.5, 0.8, 0], [0.9, 1.6, 0.9], WHITE), b("CoolerB", [0.6, 0.7, 0.3], [0.8, 1.4, 0.8], WHITE),
             b("Reactor", [0.3, 0.4, -0.6], [0.7, 0.8, 0.6], GREY), b("Sign", [0, 0.2, 0.9], [0.5, 0.4, 0.05], YELLOW)],
    "road": [b("Asphalt", [0, 0.03, 0], [0.9, 0.06, 2.4], DARK), b("Stripe", [0, 0.07, 0], [0.08, 0.02, 2.2], YELLOW),
             b("Post", [0.7, 0.5, 0.5], [0.08, 1.0, 0.08], GREY), b("Board", [0.7, 0.95, 0.5], [0.5, 0.3, 0.05], GREEN)],
    "church": [b("Nave", [0, 0.45, -0.2], [0.9, 0.9, 1.5], WHITE), b("Roof", [0, 1.0, -0.2], [0.7, 0.3, 1.5], RED),
               b("Steeple", [0, 1.0, 0.65], [0.45, 2.0, 0.45], WHITE), b("Spire", [0, 2.2, 0.65], [0.2, 0.5, 0.2], RED),
               b("CrossV", [0, 2.65, 0.65], [0.06, 0.4, 0.06], YELLOW), b("CrossH", [0, 2.7, 0.65], [0.25, 0.06, 0.06], YELLOW)],
    "tents": [b("TentA", [-0.5, 0.3, 0], [0.8, 0.8, 0.9], GREEN, [0, 0, 45]),
              b("TentB", [0.6, 0.25, 0.4], [0.7, 0.7, 0.8], SAND, [0, 30, 45]),
              b("TentC", [0.1, 0.25, -0.6], [0.6, 0.6, 0.7], ORANGE, [0, -20, 45])],
    "power": [b("Hall", [0, 0.45, 0], [1.4, 0.9, 1.0], "#9a5a3a"), b("Chimney", [0.5, 1.3, -0.2], [0.25, 1.8, 0.25], GREY),
              b("ChimneyTop", [0.5, 2.25, -0.2], [0.3, 0.1, 0.3], RED), b("Transformer", [-0.6, 0.3, 0.8], [0.4, 0.6, 0.4], DARK)],
    "bridge_broken": [b("DeckA", [0, 0.5, -0.7], [0.9, 0.12, 1.1], GREY), b("DeckB", [0, 0.35, 0.75], [0.9, 0.12, 0.9], GREY, [-20, 0, 0]),
                      b("PillarA", [0, 0.22, -0.7], [0.3, 0.45, 0.3], DARK), b("PillarB", [0, 0.15, 1.0], [0.3, 0.3, 0.3], DARK),
                      b("Water", [0, 0.02, 0.1], [1.8, 0.04, 0.6], BLUE)],
    "sign": [b("PostL", [-0.5, 0.5, 0], [0.1, 1.0, 0.1], WOOD), b("PostR", [0.5, 0.5, 0], [0.1, 1.0, 0.1], WOOD),
             b("Board", [0, 1.05, 0], [1.4, 0.5, 0.08], WHITE), b("Arrow", [0.2, 1.05, 0.05], [0.6, 0.15, 0.02], RED)],
    "dinner": [b("Diner", [0, 0.4, 0], [1.6, 0.8, 0.8], "#c0c8cc"), b("Stripe", [0, 0.5, 0.41], [1.6, 0.15, 0.02], RED),
               b("Roof", [0, 0.85, 0], [1.7, 0.1, 0.9], RED), b("SignPole", [0.9, 0.9, 0.5], [0.08, 1.8, 0.08], GREY),
               b("Sign", [0.9, 1.7, 0.5], [0.5, 0.35, 0.05], YELLOW)],
    "barrels": [barrel("BarrelA", -0.3, 0), barrel("BarrelB", 0.2, 0.2, ORANGE), barrel("BarrelC", 0.1, -0.35),
                barrel("BarrelD", 0.5, -0.1, YELLOW), b("Pallet", [0, 0.03, 0], [1.3, 0.06, 1.0], WOOD)],
    "camp": [b("Tent", [-0.3, 0.3, 0], [0.9, 0.9, 1.0], ORANGE, [0, 0, 45]),
             b("Fire", [0.6, 0.12, 0.3], [0.3, 0.24, 0.3], "#ff7a1a"), b("Log", [0.6, 0.06, 0.65], [0.5, 0.12, 0.12], WOOD)] +
            tree("TreeA", 0.6, -0.6),
    "water": [b("Tank", [0, 1.4, 0], [1.0, 0.7, 1.0], BLUE), b("Roof", [0, 1.85, 0], [0.8, 0.2, 0.8], DARK)] +
             [b("Leg" + str(i), [x, 0.55, z], [0.1, 1.1, 0.1], GREY) for i, (x, z) in
              enumerate([(-0.4, -0.4), (0.4, -0.4), (-0.4, 0.4), (0.4, 0.4)])],
    "guard": [b("Cabin", [0, 1.6, 0], [0.8, 0.6, 0.8], WOOD), b("Roof", [0, 2.0, 0], [1.0, 0.12, 1.0], DARK)] +
             [b("Leg" + str(i), [x, 0.65, z], [0.1, 1.3, 0.1], WOOD) for i, (x, z) in
              enumerate([(-0.3, -0.3), (0.3, -0.3), (-0.3, 0.3), (0.3, 0.3)])] +
             [b("Fence", [0, 0.3, 0.9], [1.8, 0.6, 0.05], GREY)],
    "shop": [b("Shop", [0, 0.45, 0], [1.3, 0.9, 0.9], "#d8c8a0"), b("Awning", [0, 0.8, 0.55], [1.3, 0.06, 0.4], GREEN, [15, 0, 0]),
             b("Window", [0.3, 0.45, 0.46], [0.5, 0.35, 0.02], BLUE), b("Door", [-0.35, 0.35, 0.46], [0.3, 0.7, 0.02], WOOD)],
    "pylon": [b("Mast", [0, 1.3, 0], [0.25, 2.6, 0.25], GREY), b("ArmTop", [0, 2.4, 0], [1.6, 0.1, 0.1], GREY),
              b("ArmLow", [0, 1.9, 0], [1.2, 0.1, 0.1], GREY), b("Base", [0, 0.1, 0], [0.8, 0.2, 0.8], DARK)],
    "random": [b("Crate", [0, 0.4, 0], [0.8, 0.8, 0.8], WOOD), b("Mark", [0, 0.95, 0], [0.25, 0.3, 0.25], YELLOW),
               b("MarkDot", [0, 0.45, 0.41], [0.2, 0.2, 0.02], YELLOW)],
    "start": [b("House", [0, 0.45, 0], [1.2, 0.9, 1.0], "#c8b090"), b("Roof", [0, 1.05, 0], [1.0, 1.0, 1.1], RED, [0, 0, 45]),
              b("Door", [0, 0.3, 0.51], [0.3, 0.6, 0.02], WOOD), b("Bike", [0.9, 0.2, 0.4], [0.15, 0.35, 0.7], DARK)],
    "farm": [b("Barn", [-0.2, 0.5, 0], [1.2, 1.0, 1.0], RED), b("BarnRoof", [-0.2, 1.1, 0], [0.9, 0.9, 1.05], DARK, [0, 0, 45]),
             b("Silo", [0.8, 0.8, -0.2], [0.5, 1.6, 0.5], GREY), b("Hay", [0.6, 0.2, 0.6], [0.4, 0.4, 0.4], YELLOW)],
    "town": [b("HouseA", [-0.6, 0.35, 0], [0.7, 0.7, 0.7], "#c8b090"), b("RoofA", [-0.6, 0.85, 0], [0.6, 0.6, 0.75], RED, [0, 0, 45]),
             b("HouseB", [0.5, 0.4, 0.3], [0.7, 0.8, 0.7], "#a0b0c0"), b("RoofB", [0.5, 0.95, 0.3], [0.6, 0.6, 0.75], DARK, [0, 0, 45]),
             b("Shed", [0.2, 0.25, -0.6], [0.5, 0.5, 0.4], WOOD)],
    "gas": [b("Canopy", [0, 1.1, 0], [1.8, 0.12, 1.0], WHITE), b("Stripe", [0, 1.1, 0.51], [1.8, 0.1, 0.02], RED),
            b("PillarL", [-0.7, 0.55, 0], [0.1, 1.1, 0.1], GREY), b("PillarR", [0.7, 0.55, 0], [0.1, 1.1, 0.1], GREY),
            b("PumpA", [-0.3, 0.3, 0], [0.25, 0.6, 0.2], RED), b("PumpB", [0.3, 0.3, 0], [0.25, 0.6, 0.2], RED),
            b("Kiosk", [0, 0.4, -0.9], [1.0, 0.8, 0.5], "#d8c8a0")],
    "forest": tree("A", -0.5, 0, 1.8) + tree("B", 0.5, 0.3, 1.5) + tree("C", 0.1, -0.6, 2.0) + tree("D", 0.7, -0.5, 1.2),
    "bunker": [b("Mound", [0, 0.3, 0], [1.6, 0.6, 1.4], OLIVE), b("Entrance", [0, 0.3, 0.7], [0.8, 0.6, 0.1], GREY),
               b("Door", [0, 0.25, 0.76], [0.4, 0.45, 0.03], DARK), b("Vent", [0.5, 0.75, -0.3], [0.2, 0.35, 0.2], GREY)],
}


# Places that are no drawn kind: the first day's house, and a place once the pools are spent.
PLACES = ["start", "random"]


def main():
    kinds = location_kinds() + PLACES
    if set(MODELS) != set(kinds):
        sys.exit("map_content: kinds without a model: %s; models of no kind: %s (content/locations.json, levels.json)"
                 % (sorted(set(kinds) - set(MODELS)) or "none", sorted(set(MODELS) - set(kinds)) or "none"))
    for kind, parts in MODELS.items():
        write_model("Models/Map/%s.json" % kind, {"parts": parts})
        template = {"name": kind, "components": [{"type": "ModelRenderer", "Model": "Models/Map/" + kind}]}
        write("Map/Levels/%s.json" % kind, template, indent=2)


# ---------------------------------------------------------------- node templates and scenes

def node_template(name, priced=True):
    fire = [{"name": "Flame%d" % i, "transform": {"position": [x, 0.4 + y, z], "scale": [0.35, 0.8, 0.35],
                                                   "rotation": [0, 45 * i, 0]},
             "components": [{"type": "MeshRenderer", "Mesh": "Cube", "Material": "MapFire" if i % 2 else "MapFireCore"}]}
            for i, (x, y, z) in enumerate([(-0.5, 0.0, 0.2), (0.4, 0.2, -0.3), (0.1, 0.5, 0.4), (-0.2, 0.3, -0.5)])]
    fire.append({"name": "Smoke", "components": [{"type": "ParticleSystem", "EmissionRate": 6, "Loop": True,
                                                  "PlayOnAwake": True, "StartLifetime": 1.6, "StartSpeed": 1.2,
                                                  "StartSize": 0.5, "StartColor": "#3a3a3a", "ConeAngle": 15,
                                                  "MaxParticles": 16}]})
    ring = {"name": "Circle", "transform": {"position": [0, 0.06, 0], "rotation": [90, 0, 0], "scale": [0.01, 0.01, 0.01]},
            "components": [ui_rect([300, 300]), {"type": "Canvas", "Mode": "World"},
                           {"type": "Image", "Atlas": "UI/Skin", "Sprite": "ring", "RaycastTarget": False}]}
    # The marker over a selected node faces the map camera (pitched 53 degrees down): the price
    # on top, the travel button, and an arrow down onto the place.
    point = {"name": "Point", "transform": {"position": [0, 3.2, 0], "rotation": [53, 0, 0], "scale": [0.015, 0.015, 0.015]},
             "components": [ui_rect([260, 330]), {"type": "Canvas", "Mode": "World", "DepthTest": False},
                            {"type": "CanvasGroup", "Alpha": 0}, {"type": "Selectable", "Radius": 1.0},
                            {"type": "MapTapButton", "Button": name + "/Point/Button"}],
             "children": ([
                 {"name": "Plate", "components": [ui_rect([250, 96], [0.5, 1], [0.5, 1], [0, -50]),
                                                  {"type": "Image", "Atlas": "UI/Skin", "Sprite": "pill",
                                                   "Type": "Sliced", "Tint": "#1E1E1ECC"}]},
                 {"name": "FuelIcon", "components": [ui_rect([64, 64], [0.5, 1], [0.5, 1], [-62, -50]),
                                                     {"type": "Image", "Atlas": "UI/Skin", "Sprite": "fuel",
                                                      "PreserveAspect": True}]},
                 {"name": "Gaz", "components": [ui_rect([120, 90], [0.5, 1], [0.5, 1], [40, -50]),
                                                {"type": "Text", "FontSize": 72, "Bold": True, "Align": "Center",
                                                 "Wrap": False}]},
             ] if priced else []) + [
                 {"name": "Button", "components": [ui_rect([120, 120], [0.5, 0.5], [0.5, 0.5], [0, -10]),
                                                   {"type": "Image", "Atlas": "UI/Skin", "Sprite": "circle",
                                                    "Tint": "#52D66A"},
                                                   {"type": "Button"}, TAP],
                  "children": [{"name": "Go", "components": [ui_rect([80, 80]),
                                                             {"type": "Image", "Atlas": "UI/Skin", "Sprite": "arrow",
                                                              "PreserveAspect": True, "RaycastTarget": False}]}]},
                 {"name": "Arrow", "components": [ui_rect([70, 70], [0.5, 0], [0.5, 0], [0, 35]),
                                                  {"type": "Image", "Atlas": "UI/Skin", "Sprite": "arrow",
                                                   "PreserveAspect": True, "RaycastTarget": False}],
                  "transform": {"rotation": [0, 0, -90]}},
             ]}
    return {
        "name": name,
        "components": [
            {"type": "Selectable", "Radius": 1.4, "Center": [0, 0.6, 0]},
            {"type": "MapNode", "Burning": name + "/Burning", "Button": name + "/Point/Button", "Circle": name + "/Circle",
             "Point": name + "/Point", "Gaz": name + "/Point/Gaz" if priced else None, "MapBurning": "MapBurning",
             "ActiveColor": "#52D66A", "NormalColor": "#C8C8C8", "NotColor": "#E5483A",
             "PossibleColor": "#FFD23F", "CurrentColor": "#4C9BFF"},
        ],
        "children": [ring, point, {"name": "Burning", "children": fire}],
    }


def ui_rect(size, anchor=(0.5, 0.5), pivot=(0.5, 0.5), at=(0, 0)):
    return box(anchor, anchor, pivot, at, size)


def common_objects(center_limits, frame=None):
    frame = frame or {}
    return [
        {"name": "Main Camera", "transform": {"position": [0, 19, -14], "rotation": [53, 0, 0]},
         "components": [{"type": "Camera", "IsMain": True, "FieldOfView": 50, "FarClipPlane": 300},
                        {"type": "CameraBrain", "DefaultBlend": 0.0}]},
        {"name": "MapRig", "components": [{"type": "VirtualCamera", "Follow": "Center", "FollowOffset": [0, 19, -14],
                                           "LookAt": "Center", "FieldOfView": 50},
                                          dict({"type": "UIMapFrame", "Rig": "MapRig", "Places": "Canvas",
                                                "View": "Canvas/Menu/View", "UprightPitch": 68}, **frame)]},
        {"name": "Sun", "transform": {"rotation": [55, -35, 0]}, "components": [{"type": "DirectionalLight", "Intensity": 1.0}]},
        {"name": "Ground", "transform": {"position": [0, -0.05, 30], "scale": [12, 1, 14]},
         "components": [{"type": "MeshRenderer", "Mesh": "Plane", "Material": "MapGround", "CastShadows": False}]},
        {"name": "Center", "components": [dict({"type": "MapCenterLimit"}, **center_limits)]},
        {"name": "Drag", "components": [{"type": "MapDrag", "Center": "Center", "UnitsPerPixel": 0.03}]},
        {"name": "Player",
         "children": [
             {"name": "Man", "transform": {"scale": [1.0, 1.0, 1.0]},
              "components": [{"type": "ModelRenderer", "Model": "Models/Survivor"}]},
             {"name": "Girl", "transform": {"scale": [0.9, 0.9, 0.9]},
              "components": [{"type": "ModelRenderer", "Model": "Models/Survivor",
                              "Materials": [None, None, "GirlJacket"]}]}]},
    ]


def canvas():
    # The game's one canvas: its menu panel holds the travel button, the fuel and the day.
    return {"template": "UI/Canvas", "name": "Canvas"}


# The world map's field: rows ahead of the start, a few in the forest at the sides.
WORLD_PLACERS = [(0, 0, "start", False)] + [
    (x, z, "", forest) for (x, z, forest) in [
        (-8, -4, False), (7, -5, False), (-6, 6, False), (5, 7, True), (-11, 11, True), (0, 12, False),
        (9, 13, False), (-5, 18, False), (4, 19, True), (-10, 24, True), (1, 25, False), (10, 26, False),
        (-4, 31, False), (6, 32, False), (-9, 37, True), (2, 38, False), (11, 39, True), (-3, 44, False),
        (7, 45, False), (-8, 50, True), (1, 51, False), (9, 53, False), (-4, 57, False), (4, 60, True)]]

# The linear map's chain, in travel order.
LINEAR_PLACERS = [(0, 0)] + [((-4 if i % 2 else 4) * (1 if i % 4 < 2 else 0.4), 6 * i) for i in range(1, 24)]


def world_scene():
    placers = [{"name": "Placer%02d" % i, "tag": "MapPlacer", "transform": {"position": [x, 0, z]},
                "components": [{"type": "MapNodePlacer", "Id": i, "Name": name, "Forest": forest}]}
               for i, (x, z, name, forest) in enumerate(WORLD_PLACERS)]
    objects = common_objects({"ClampX": True, "MinX": -10, "MaxX": 10, "ClampZ": True, "MinZ": 0, "MaxZ": 58})
    player = next(o for o in objects if o["name"] == "Player")
    player["components"] = [{"type": "SplineFollower", "Spline": "PlayerPath", "Follow": False, "FollowSpeed": 5}]
    objects += [
        {"name": "Warning", "transform": {"position": [0, 0.05, 0]}, "children": [
            {"name": "Line", "transform": {"position": [0, 0, -1.8], "scale": [34, 0.04, 0.2]},
             "components": [{"type": "MeshRenderer", "Mesh": "Cube", "Material": "MapWarning", "CastShadows": False}]}]},
        {"name": "PlayerPath", "components": [{"type": "Spline", "Type": "Linear"},
                                              {"type": "PathGenerator", "Width": 0.45, "Slices": 128}]},
        {"name": "MapGraph", "components": [{"type": "PointGraph", "Name": "Map", "SearchTag": "MapPlacer",
                                             "MaxDistance": 9.5, "ScanOnStart": False}]},
        {"name": "MainInventory", "components": [{"type": "Inventory", "InventoryName": "VantrelMainInventory",
                                                  "PlayerID": "Player1"}]},
        canvas(),
        {"name": "Map", "components": [{"type": "Map", "MIN_FUEL": 3, "FUEL_FACTOR": 2,
                                        "InventoryName": "VantrelMainInventory", "PlayerID": "Player1",
                                        "FuelItem": "Items/ItemFuel", "Camera": "Main Camera", "CameraRig": "MapRig",
                                        "Player": "Player", "PlayerMan": "Player/Man", "PlayerGirl": "Player/Girl",
                                        "Center": "Center", "Warning": "Warning", "PlayerPath": "PlayerPath",
                                        "BikeFeedback": "Map/BikeFeedback"},
                                       {"type": "UIMapHover", "Map": "Map"}],
         "children": placers + [bike_feedback()]},
    ]
    return {"objects": objects}


def badge(i):
    path = "LevelRow/Badges/Badge%d" % i
    icon = lambda n, sprite: {"name": n, "active": False, "components": [
        ui_rect([34, 34], [1, 1], [0.5, 0.5], [-8, -8]),
        {"type": "Image", "Atlas": "UI/Skin", "Sprite": sprite, "PreserveAspect": True, "RaycastTarget": False}]}
    return {"name": "Badge%d" % i,
            "components": [ui_rect([84, 84]),
                           {"type": "UIMapLevel", "Bg": path + "/Bg", "BgGradient": path + "/Bg",
                            "BgNormalA": "#5E6B4A", "BgNormalB": "#3A4330", "BgActiveA": "#FFD23F",
                            "BgActiveB": "#E0902B", "Icon": path + "/Icon", "ModeHeart": path + "/ModeHeart",
                            "ModeTime": path + "/ModeTime", "ModeScore": path + "/ModeScore", "Label": path + "/Label",
                            "LabelNormal": "#F0F0E8", "LabelActive": "#2A2A2A"}],
            "children": [
                {"name": "Bg", "components": [ui_rect([84, 84]),
                                              {"type": "Image", "Atlas": "UI/Skin", "Sprite": "circle",
                                               "RaycastTarget": False},
                                              {"type": "UIGradient"}]},
                icon("Icon", "star"), icon("ModeHeart", "aid"), icon("ModeTime", "check"), icon("ModeScore", "star"),
                {"name": "Label", "components": [ui_rect([84, 84]),
                                                 {"type": "Text", "FontSize": 38, "Bold": True, "Align": "Center",
                                                  "Wrap": False}]},
            ]}


BADGES = 5


def level_row():
    # The days ahead under the day label: the first badge is the coming day.
    return {"name": "LevelRow", "components": [{"type": "RectTransform"}, {"type": "Canvas", "SortOrder": -1}],
            "children": [{"name": "Badges", "components": [
                ui_rect([BADGES * 100, 90], [0.5, 1], [0.5, 1], [0, -100]),
                # Upright, the day label sits lower (under the money row): the badges go under it.
                dict(ui_rect([BADGES * 100, 90], [0.5, 1], [0.5, 1], [0, -196]), type="PortraitRect"),
                {"type": "UIMap", "Levels": ["LevelRow/Badges/Badge%d" % i for i in range(BADGES)]},
                {"type": "LayoutGroup", "Direction": "Horizontal", "Spacing": [16, 0], "ChildAlign": "Center"}],
                "children": [badge(i) for i in range(BADGES)]}]}


def linear_scene():
    placers = [{"name": "Chain%02d" % i, "transform": {"position": [x, 0, z]},
                "components": [{"type": "MapNodePlacer", "Id": i, "Name": "start" if i == 0 else ""}]}
               for i, (x, z) in enumerate(LINEAR_PLACERS)]
    # The row of coming days hangs under the day label: the shot keeps below it too.
    objects = common_objects({"ClampX": True, "MinX": -6, "MaxX": 6, "ClampZ": True, "MinZ": 0, "MaxZ": 14},
                             {"Over": ["LevelRow/Badges"]})
    objects += [
        canvas(),
        level_row(),
        {"name": "Map", "components": [{"type": "MapSimple", "Camera": "Main Camera", "CameraRig": "MapRig",
                                        "Player": "Player", "PlayerMan": "Player/Man", "PlayerGirl": "Player/Girl",
                                        "Center": "Center",
                                        "Nodes": ["Map/Chain%02d" % i for i in range(len(LINEAR_PLACERS))],
                                        "BikeFeedback": "Map/BikeFeedback"}],
         "children": placers + [bike_feedback()]},
    ]
    return {"objects": objects}


def write_scenes():
    write("Map/MapNode.json", node_template("MapNode"))
    # The linear map has no fuel: its marker carries no price.
    write("Map/MapNodeSimple.json", node_template("MapNodeSimple", priced=False))
    write("Map/MapNodeRoad.json", {"name": "MapNodeRoad", "components": [
        {"type": "LineRenderer", "Width": 0.35, "Color": "#5A4A3A"}]})
    write("scenes/map.scene.json", world_scene())
    write("scenes/map_linear.scene.json", linear_scene())


if __name__ == "__main__":
    main()
    write_scenes()
