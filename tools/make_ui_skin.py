#!/usr/bin/env python3
"""Draws the default interface skin: content/UI/Skin.png and content/UI/Skin.atlas.json, and the
map's place pictures: content/UI/Places.png and content/UI/Places.atlas.json.

Every shape is a signed distance field rendered with a one-pixel soft edge, so the sprites
look like vector art at their size and tint cleanly (they are white; the game colours them).
Standard library only. Run once from the repository root and commit the output:

    python3 tools/make_ui_skin.py
"""
import json
import math
import os
import struct
import zlib

W, H = 512, 256
pixels = bytearray(W * H * 4)
sprites = {}


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


# --- distance functions, in pixels; negative inside
def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def round_box(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(px - ax - dx * t, py - ay - dy * t) - r


def triangle(px, py, pts):
    # Distance to a convex polygon (counter-clockwise or clockwise).
    d = 1e9
    inside = True
    sign = None
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        d = min(d, capsule(px, py, ax, ay, bx, by, 0))
        c = (bx - ax) * (py - ay) - (by - ay) * (px - ax)
        s = c >= 0
        if sign is None:
            sign = s
        elif s != sign:
            inside = False
    return -d if inside else d


def union(*ds):
    return min(ds)


def cut(a, b):
    return max(a, -b)


def draw(name, x, y, w, h, sdf, shade=None, border=None, sheet=None):
    """Fills a cell of the atlas with white of the shape's coverage; shade(px, py) dims it."""
    buf, width, table = sheet or (pixels, W, sprites)
    for j in range(h):
        for i in range(w):
            px, py = i + 0.5, j + 0.5
            a = clamp(0.5 - sdf(px, py))
            if a <= 0:
                continue
            v = shade(px, py) if shade else 1.0
            o = ((y + j) * width + x + i) * 4
            buf[o:o + 4] = bytes((round(255 * v), round(255 * v), round(255 * v), round(255 * a)))
    entry = {"rect": [x, y, w, h]}
    if border:
        entry["border"] = border
    table[name] = entry


def icon(name, col, row, sdf):
    draw(name, col * 64, row * 64, 64, 64, sdf)


# --- panels and controls (row 0)
draw("white", 0, 0, 8, 8, lambda px, py: -10)
draw("panel", 64, 0, 64, 64, lambda px, py: round_box(px, py, 32, 32, 31, 31, 16),
     shade=lambda px, py: 1.0 - 0.08 * clamp(-round_box(px, py, 32, 32, 31, 31, 16) < 3 and 1 or 0),
     border=[20, 20, 20, 20])
draw("button", 128, 0, 64, 64, lambda px, py: round_box(px, py, 32, 32, 31, 31, 14),
     shade=lambda px, py: 1.0 - 0.18 * (py / 64.0), border=[20, 20, 20, 20])
draw("frame", 192, 0, 64, 64,
     lambda px, py: cut(round_box(px, py, 32, 32, 31, 31, 12), round_box(px, py, 32, 32, 26, 26, 8)),
     border=[20, 20, 20, 20])
draw("circle", 256, 0, 64, 64, lambda px, py: circle(px, py, 32, 32, 30))
draw("check", 320, 0, 64, 64,
     lambda px, py: union(capsule(px, py, 14, 34, 27, 47, 5), capsule(px, py, 27, 47, 51, 18, 5)))
draw("pill", 384, 0, 128, 64, lambda px, py: round_box(px, py, 64, 32, 63, 31, 31), border=[32, 32, 32, 32])

# --- the radial fill ring (left of rows 1-2)
draw("ring", 0, 64, 128, 128, lambda px, py: abs(circle(px, py, 64, 64, 54)) - 9)


# --- icons (64x64 cells from column 2, rows 1-2)
def fuel(px, py):
    body = round_box(px, py, 30, 36, 18, 22, 5)
    spout = capsule(px, py, 44, 12, 54, 6, 4)
    hole = round_box(px, py, 26, 20, 7, 3, 2)
    cross = union(capsule(px, py, 22, 30, 38, 48, 2), capsule(px, py, 38, 30, 22, 48, 2))
    return cut(cut(union(body, spout), hole), cross)


def aid(px, py):
    return union(round_box(px, py, 32, 32, 8, 24, 3), round_box(px, py, 32, 32, 24, 8, 3))


def water(px, py):
    return union(circle(px, py, 32, 40, 16), triangle(px, py, [(32, 6), (46.5, 33), (17.5, 33)]))


def food(px, py):
    can = round_box(px, py, 32, 34, 18, 24, 6)
    bands = union(round_box(px, py, 32, 20, 19, 1.5, 0), round_box(px, py, 32, 48, 19, 1.5, 0))
    return cut(can, bands)


def ammo(px, py):
    ds = []
    for cx in (18, 32, 46):
        ds.append(round_box(px, py, cx, 42, 5, 14, 1))
        ds.append(circle(px, py, cx, 26, 5))
        ds.append(triangle(px, py, [(cx - 5, 27), (cx, 12), (cx + 5, 27)]))
    return min(ds)


def grenade(px, py):
    body = circle(px, py, 30, 38, 19)
    top = round_box(px, py, 30, 16, 7, 5, 2)
    pin = abs(circle(px, py, 44, 14, 6)) - 2
    grooves = union(round_box(px, py, 30, 38, 20, 1.2, 0), round_box(px, py, 30, 38, 1.2, 20, 0))
    return union(cut(union(body, top), grooves), pin)


def money(px, py):
    ring = abs(circle(px, py, 32, 32, 26)) - 3
    s = union(capsule(px, py, 32, 14, 32, 50, 2.2),
              abs(circle(px, py, 32, 25, 7)) - 2.5 if px < 36 or py > 25 else 99,
              abs(circle(px, py, 32, 39, 7)) - 2.5 if px > 28 or py < 39 else 99)
    return union(ring, s)


def pause(px, py):
    return union(round_box(px, py, 22, 32, 7, 22, 3), round_box(px, py, 42, 32, 7, 22, 3))


def shop(px, py):
    # A storefront: a striped awning over a shop window and a door, not a bag (that read as a padlock).
    awning = union(round_box(px, py, 32, 17, 27, 6, 2),
                   *[circle(px, py, x, 23, 5.2) for x in (10, 21, 32, 43, 54)])
    front = round_box(px, py, 32, 43, 23, 14, 2)
    door = round_box(px, py, 40, 48, 6, 10, 1)
    window = round_box(px, py, 20, 40, 7, 6, 1)
    return union(awning, cut(cut(front, door), window))


# --- weapon pictures, side on, muzzle to the right
def rifle(px, py):
    barrel = capsule(px, py, 30, 27, 60, 27, 2.2)
    body = round_box(px, py, 31, 30, 13, 5, 2)
    stock = triangle(px, py, [(4, 27), (19, 27), (19, 35), (4, 40)])
    mag = triangle(px, py, [(33, 34), (40, 34), (43, 46), (36, 47)])
    grip = triangle(px, py, [(21, 34), (27, 34), (25, 44), (19, 44)])
    return union(barrel, body, stock, mag, grip)


def handgun(px, py):
    slide = round_box(px, py, 34, 23, 20, 6, 2)
    grip = triangle(px, py, [(16, 27), (27, 27), (24, 50), (12, 48)])
    guard = max(abs(circle(px, py, 31, 32, 6)) - 1.8, 27 - py)
    return union(slide, grip, guard)


def flamer(px, py):
    nozzle = capsule(px, py, 30, 26, 52, 24, 3)
    body = round_box(px, py, 27, 30, 12, 6, 2)
    tank = round_box(px, py, 19, 44, 9, 8, 5)
    flame = union(circle(px, py, 57, 23, 5), circle(px, py, 61, 16, 3), circle(px, py, 62, 29, 2.5))
    return union(nozzle, body, tank, flame)


def more(px, py):
    return union(round_box(px, py, 32, 32, 20, 5, 2), round_box(px, py, 32, 32, 5, 20, 2))


def settings(px, py):
    a = math.atan2(py - 32, px - 32)
    r = math.hypot(px - 32, py - 32)
    teeth = 0.5 + 0.5 * math.cos(8 * a)
    outer = r - (20 + 6 * clamp((teeth - 0.3) * 3))
    return cut(outer, circle(px, py, 32, 32, 8))


for k, (name, fn) in enumerate([("fuel", fuel), ("aid", aid), ("water", water), ("food", food),
                                ("ammo", ammo), ("grenade", grenade), ("money", money), ("pause", pause),
                                ("shop", shop), ("settings", settings)]):
    icon(name, 2 + k % 5, 1 + k // 5, fn)

# --- arrows for scroll and map buttons (row 3)
icon("arrow", 0, 3, lambda px, py: triangle(px, py, [(20, 12), (48, 32), (20, 52)]))
# The weapons by their item names, so an item's icon finds its picture (see ItemIcon).
for k, (name, fn) in enumerate([("weaponassaultrifle", rifle), ("weaponhandgun", handgun),
                                ("weaponflamethrower", flamer), ("weaponmore", more)]):
    icon(name, 2 + k, 3, fn)
icon("star", 1, 3, lambda px, py: min(
    triangle(px, py, [(32 + 28 * math.sin(t * 2 * math.pi / 5), 34 - 28 * math.cos(t * 2 * math.pi / 5)),
                      (32 + 28 * math.sin((t + 2) * 2 * math.pi / 5), 34 - 28 * math.cos((t + 2) * 2 * math.pi / 5)),
                      (32, 34)]) for t in range(5)))


# --- the map's place kinds (a sheet of their own, content/UI/Places): one picture per location
# kind, by the kind's name, shown beside the place's name on the map.
def wave(px, py, y0):
    return max(abs(py - (y0 + 3.5 * math.sin(px / 5.0))) - 3, abs(px - 32) - 26)


def house(px, py, cx, base, half, roof):
    body = round_box(px, py, cx, base - half * 0.7, half, half * 0.7, 1)
    top = triangle(px, py, [(cx - half - 5, base - half * 1.4), (cx + half + 5, base - half * 1.4), (cx, base - half * 1.4 - roof)])
    return union(body, top)


def tree_shape(px, py, cx, top, bottom, half):
    crown = triangle(px, py, [(cx, top), (cx - half, bottom), (cx + half, bottom)])
    return union(crown, round_box(px, py, cx, bottom + 5, 3, 5, 1))


def trefoil(px, py):
    a = math.atan2(py - 32, px - 32)
    r = math.hypot(px - 32, py - 32)
    blade = max(abs(r - 19) - 9, (0.5 - math.cos(3 * a + math.pi / 2)) * r * 0.6)
    return union(blade, circle(px, py, 32, 32, 6))


def question(px, py):
    arc = abs(circle(px, py, 32, 22, 11)) - 4.5
    if px < 32 and py > 22:
        arc = 99
    return union(arc, capsule(px, py, 34, 33, 32, 40, 4.5), circle(px, py, 32, 52, 5))


PLACES = [
    ("plane", lambda px, py: union(capsule(px, py, 32, 6, 32, 58, 5), triangle(px, py, [(4, 36), (60, 36), (32, 20)]),
                                   round_box(px, py, 32, 54, 12, 3, 1.5))),
    ("cars", lambda px, py: union(round_box(px, py, 32, 38, 27, 9, 4), round_box(px, py, 29, 25, 15, 7, 4),
                                  circle(px, py, 18, 48, 7), circle(px, py, 46, 48, 7))),
    ("radio", lambda px, py: union(capsule(px, py, 32, 20, 20, 58, 3), capsule(px, py, 32, 20, 44, 58, 3),
                                   capsule(px, py, 25, 42, 39, 42, 2.5), circle(px, py, 32, 16, 5),
                                   max(abs(circle(px, py, 32, 16, 12)) - 2.5, py - 12),
                                   max(abs(circle(px, py, 32, 16, 20)) - 2.5, py - 8))),
    ("city", lambda px, py: cut(union(round_box(px, py, 12, 40, 8, 20, 1), round_box(px, py, 32, 32, 9, 28, 1),
                                      round_box(px, py, 52, 44, 8, 16, 1)),
                                min(round_box(px, py, x, y, 2.2, 2.2, 0) for x in (28, 36) for y in (14, 26, 38, 50)))),
    ("heli", lambda px, py: union(circle(px, py, 24, 36, 13), capsule(px, py, 30, 34, 58, 28, 3.5),
                                  capsule(px, py, 4, 16, 46, 16, 3), capsule(px, py, 24, 16, 24, 24, 2.5),
                                  capsule(px, py, 10, 55, 40, 55, 2.5), capsule(px, py, 58, 20, 58, 36, 2.5))),
    ("tank", lambda px, py: union(round_box(px, py, 32, 44, 28, 9, 8), round_box(px, py, 28, 30, 13, 7, 3),
                                  capsule(px, py, 36, 28, 60, 22, 3))),
    ("nuke", trefoil),
    ("road", lambda px, py: cut(triangle(px, py, [(24, 6), (40, 6), (60, 58), (4, 58)]),
                                min(round_box(px, py, 32, y, 1.5 + y / 40, 4, 0) for y in (14, 30, 48)))),
    ("church", lambda px, py: cut(union(round_box(px, py, 32, 45, 15, 14, 1), triangle(px, py, [(12, 32), (52, 32), (32, 16)]),
                                        capsule(px, py, 32, 2, 32, 16, 2.5), capsule(px, py, 26, 8, 38, 8, 2.5)),
                                  round_box(px, py, 32, 52, 5, 8, 3))),
    ("tents", lambda px, py: union(cut(triangle(px, py, [(4, 56), (34, 56), (19, 22)]), triangle(px, py, [(14, 57), (24, 57), (19, 42)])),
                                   cut(triangle(px, py, [(30, 56), (62, 56), (46, 14)]), triangle(px, py, [(40, 57), (52, 57), (46, 38)])))),
    ("power", lambda px, py: union(triangle(px, py, [(40, 4), (14, 36), (32, 36)]), triangle(px, py, [(24, 60), (50, 28), (32, 28)]))),
    ("bridge_broken", lambda px, py: union(round_box(px, py, 15, 26, 13, 4, 1), round_box(px, py, 13, 42, 4, 13, 1),
                                           capsule(px, py, 38, 26, 58, 34, 4), round_box(px, py, 52, 46, 4, 10, 1),
                                           wave(px, py, 58))),
    ("sign", lambda px, py: union(round_box(px, py, 22, 44, 3.5, 18, 1),
                                  triangle(px, py, [(6, 10), (46, 10), (58, 20), (46, 30), (6, 30)]))),
    ("dinner", lambda px, py: union(cut(round_box(px, py, 28, 40, 17, 14, 5), round_box(px, py, 28, 34, 11, 6, 3)),
                                    abs(circle(px, py, 47, 40, 7)) - 3, capsule(px, py, 6, 57, 50, 57, 3),
                                    capsule(px, py, 22, 8, 22, 18, 2.5), capsule(px, py, 34, 6, 34, 18, 2.5))),
    ("barrels", lambda px, py: cut(union(round_box(px, py, 19, 38, 12, 19, 4), round_box(px, py, 45, 38, 12, 19, 4)),
                                   union(round_box(px, py, 32, 30, 30, 1.5, 0), round_box(px, py, 32, 46, 30, 1.5, 0)))),
    ("camp", lambda px, py: union(capsule(px, py, 10, 56, 54, 46, 3.5), capsule(px, py, 10, 46, 54, 56, 3.5),
                                  circle(px, py, 32, 34, 10), triangle(px, py, [(22, 32), (42, 32), (32, 6)]))),
    ("water", lambda px, py: union(wave(px, py, 18), wave(px, py, 32), wave(px, py, 46))),
    ("guard", lambda px, py: union(round_box(px, py, 32, 20, 14, 7, 1), triangle(px, py, [(12, 14), (52, 14), (32, 2)]),
                                   capsule(px, py, 22, 26, 14, 60, 3), capsule(px, py, 42, 26, 50, 60, 3),
                                   capsule(px, py, 18, 44, 46, 44, 2.5))),
    # The looted store: a storefront with its window boarded up (the menu's shop has a clean one).
    ("shop", lambda px, py: union(cut(union(round_box(px, py, 32, 42, 25, 17, 2), round_box(px, py, 32, 17, 28, 6, 2)),
                                      round_box(px, py, 32, 42, 17, 10, 1)),
                                  capsule(px, py, 17, 35, 47, 49, 3), capsule(px, py, 17, 49, 47, 35, 3))),
    ("pylon", lambda px, py: union(capsule(px, py, 30, 4, 16, 60, 2.5), capsule(px, py, 34, 4, 48, 60, 2.5),
                                   capsule(px, py, 8, 16, 56, 16, 2.5), capsule(px, py, 12, 30, 52, 30, 2.5),
                                   capsule(px, py, 22, 36, 44, 56, 2), capsule(px, py, 42, 36, 20, 56, 2))),
    ("random", question),
    ("start", lambda px, py: cut(house(px, py, 32, 58, 20, 16), round_box(px, py, 32, 52, 5, 7, 1))),
    ("farm", lambda px, py: cut(triangle(px, py, [(8, 58), (8, 28), (32, 10), (56, 28), (56, 58)]),
                                cut(round_box(px, py, 32, 46, 10, 12, 1),
                                    union(capsule(px, py, 22, 34, 42, 58, 2), capsule(px, py, 42, 34, 22, 58, 2))))),
    ("town", lambda px, py: union(house(px, py, 18, 58, 12, 10), house(px, py, 44, 58, 14, 12))),
    ("gas", lambda px, py: union(cut(round_box(px, py, 26, 38, 15, 22, 3), round_box(px, py, 26, 28, 9, 6, 1)),
                                 capsule(px, py, 41, 22, 52, 28, 2.5), capsule(px, py, 52, 28, 52, 50, 2.5),
                                 capsule(px, py, 6, 60, 46, 60, 2.5))),
    ("forest", lambda px, py: union(tree_shape(px, py, 22, 6, 44, 16), tree_shape(px, py, 44, 14, 50, 14))),
    ("bunker", lambda px, py: union(cut(max(circle(px, py, 32, 54, 27), py - 54), round_box(px, py, 32, 46, 7, 9, 2)),
                                    capsule(px, py, 2, 57, 62, 57, 2.5), round_box(px, py, 46, 22, 3, 6, 1))),
]

PW, PH = 512, 256


def draw_places():
    buf, table = bytearray(PW * PH * 4), {}
    for k, (name, fn) in enumerate(PLACES):
        draw(name, (k % 8) * 64, (k // 8) * 64, 64, 64, fn, sheet=(buf, PW, table))
    return buf, table


def write_png(path, buf=pixels, w=W, h=H):
    raw = b"".join(b"\x00" + bytes(buf[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    out = os.path.join("content", "UI")
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "Skin.png"))
    with open(os.path.join(out, "Skin.atlas.json"), "w") as f:
        json.dump({"texture": "UI/Skin", "width": W, "height": H, "sprites": sprites}, f, indent=1, sort_keys=True)
        f.write("\n")
    print("wrote content/UI/Skin.png and content/UI/Skin.atlas.json with %d sprites" % len(sprites))
    buf, table = draw_places()
    write_png(os.path.join(out, "Places.png"), buf, PW, PH)
    with open(os.path.join(out, "Places.atlas.json"), "w") as f:
        json.dump({"texture": "UI/Places", "width": PW, "height": PH, "sprites": table}, f, indent=1, sort_keys=True)
        f.write("\n")
    print("wrote content/UI/Places.png and content/UI/Places.atlas.json with %d sprites" % len(table))
