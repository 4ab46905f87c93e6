"""What the content generators share: where content/ is, writing its files, and the pieces
objects are made of (transforms, interface boxes, images, texts, the tap sound).

The generators use each other in one direction only, items -> parts -> scenes: a scene
generator may build on the item and part generators, never the other way round, and all of
them build on this file, which imports none of them."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
SKIN = "UI/Skin"  # tools/make_ui_skin.py draws it
WHITE = [1, 1, 1, 1]
# Sounds come from tools/synth_sounds.py.
TAP = {"type": "ButtonSound", "Clip": "Sounds/UI/tap"}


def read(rel):
    with open(os.path.join(ROOT, rel)) as f:
        return json.load(f)


def location_kinds():
    """Every location kind a map leads to: the world map's pools (content/locations.json), then
    the linear map's levels (content/levels.json)."""
    kinds = [row["kind"] for row in read("locations.json")["kinds"]]
    return kinds + [k for k in read("levels.json")["levels"] if k not in kinds]


def write(rel, doc, indent=1):
    """Writes doc as JSON under content/, making the folders it needs."""
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=indent)
        f.write("\n")


def write_model(rel, doc):
    """A blocky model, one part a line, so a diff shows which part changed."""
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write('{"parts": [\n  ' + ",\n  ".join(json.dumps(p) for p in doc["parts"]) + "\n]}\n")


# --- scene objects

def t(pos=(0, 0, 0), rot=None, scale=None):
    tr = {"position": list(pos)}
    if rot: tr["rotation"] = list(rot)
    if scale: tr["scale"] = list(scale)
    return tr


def node(name, r, comps=(), children=(), active=True):
    """An interface object: its box first, then its components and children."""
    o = {"name": name, "components": [r] + list(comps)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


# --- interface boxes, in reference pixels

# Anchor presets: (anchor, pivot)
POINTS = {
    "top-left": (0, 1), "top": (0.5, 1), "top-right": (1, 1),
    "left": (0, 0.5), "center": (0.5, 0.5), "right": (1, 0.5),
    "bottom-left": (0, 0), "bottom": (0.5, 0), "bottom-right": (1, 0),
}


def box(anchor_min, anchor_max, pivot, pos, size, kind="RectTransform"):
    return {"type": kind, "AnchorMin": list(anchor_min), "AnchorMax": list(anchor_max), "Pivot": list(pivot),
            "AnchoredPosition": list(pos), "SizeDelta": list(size)}


def rect(where="center", pos=(0, 0), size=(100, 100), kind="RectTransform"):
    a = POINTS[where]
    return box(a, a, a, pos, size, kind)


def stretch(inset=(0, 0, 0, 0), kind="RectTransform"):
    """The parent's whole box less an inset of (left, bottom, right, top)."""
    left, bottom, right, top = inset
    return box((0, 0), (1, 1), (0.5, 0.5), ((left - right) / 2, (bottom - top) / 2),
               (-(left + right), -(bottom + top)), kind)


def portrait(obj, where="center", pos=(0, 0), size=(100, 100)):
    """Gives an element a second box for a screen held upright (720x1280 reference pixels)."""
    obj["components"].append(rect(where, pos, size, "PortraitRect"))
    return obj


# --- interface components

def image(sprite=None, tint=WHITE, sliced=False, raycast=False, **extra):
    """A sprite of the default skin, or a plain colour without one; catches no fingers unless raycast."""
    c = {"type": "Image", "Tint": tint, "RaycastTarget": raycast}
    if sprite:
        c.update({"Atlas": SKIN, "Sprite": sprite})
    if sliced:
        c["Type"] = "Sliced"
    c.update(extra)
    return c


def text(value, size=28, align="Center", tint=WHITE, bold=False, **extra):
    c = {"type": "Text", "Text": value, "FontSize": size, "Align": align, "Tint": tint, "Bold": bold}
    c.update(extra)
    return c
