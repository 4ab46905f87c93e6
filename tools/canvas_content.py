#!/usr/bin/env python3
"""Writes the level canvas template and its small templates:

  content/UI/Canvas.json       the canvas of level scenes (every panel, button, label and card)
  content/UI/Found.json        the found-item pop-up
  content/UI/UIResource.json   one row of a loot list
  content/UI/Upgrades.atlas.json  the upgrade icons (sprites of the default skin by kind name)

and puts an instance of the canvas into the level scenes. Laid out for a phone in landscape
against 1280x720 reference pixels. Run from the repository root after editing:
    python3 tools/canvas_content.py
"""
import json
import os

from contentlib import ROOT, TAP, WHITE, image, node, portrait, read, rect, stretch, text, write

LEVEL_SCENES = ["level_test", "level_start", "level_random"]

DARK = [0.07, 0.08, 0.1, 0.82]
GREEN = [0.45, 0.9, 0.4, 1]
RED = [0.95, 0.3, 0.25, 1]
AMBER = [1.0, 0.72, 0.2, 1]
# Sounds come from tools/synth_sounds.py.
HEADSHOT_SOUND = "Sounds/Zombies/headshot"
HIT_SOUND = "Sounds/Zombies/hit"


def group(alpha=1.0):
    return {"type": "CanvasGroup", "Alpha": alpha}


def label(name, value, where="center", pos=(0, 0), box=(200, 40), size=28, active=True, **kw):
    return node(name, rect(where, pos, box), [text(value, size, **kw)], active=active)


def icon(name, sprite, where="center", pos=(0, 0), size=(48, 48), tint=WHITE):
    return node(name, rect(where, pos, size), [image(sprite, tint, PreserveAspect=True)])


def button(name, where, pos, size, caption=None, sprite="button", icon_sprite=None, tint=WHITE,
           caption_size=30, active=True, children=()):
    kids = []
    if icon_sprite:
        s = min(size) * 0.62
        kids.append(icon("Icon", icon_sprite, "center", (0, 0) if not caption else (-size[0] / 2 + s / 2 + 14, 0), (s, s)))
    if caption:
        kids.append(node("Caption", stretch((size[1] * 0.7 if icon_sprite else 8, 0, 8, 0)),
                         [text(caption, caption_size, bold=True)]))
    return node(name, rect(where, pos, size), [image(sprite, tint, sliced=sprite in ("button", "panel", "frame", "pill"),
                                                     raycast=True), {"type": "Button"}, dict(TAP)],
                kids + list(children), active)


def call(obj, target, kind, method):
    for c in obj["components"]:
        if c["type"] == "Button":
            c["OnClick"] = [{"target": target, "type": kind, "method": method}]
    return obj


def bind(obj, method):
    return call(obj, "Canvas", "UICanvas", method)


def backdrop(alpha=0.7):
    return node("Backdrop", stretch(), [image(None, [0.02, 0.02, 0.03, alpha], raycast=True)])


# ---------------------------------------------------------------------------------------------
# Panels

def menu():
    return node("Menu", stretch(), [group()], [
        # The places' name tags (UIMapPlaces), under every button of the menu.
        node("Places", stretch()),
        # The part of the screen the map's shot is framed into (UIMapFrame): below the top
        # bar and the day, above the ride row.
        node("View", stretch((0, 160, 0, 120)), [stretch((0, 310, 0, 190), "PortraitRect")]),
        label("Level", "DAY 1", "top", (0, -18), (420, 70), size=52, bold=True),
        node("Fuel", rect("top-left", (24, -24), (200, 64)), [image("panel", DARK, sliced=True)], [
            icon("Icon", "fuel", "left", (10, 0), (48, 48), AMBER),
            label("FuelCount", "0", "right", (-14, 0), (120, 50), size=36, align="Right", bold=True),
        ]),
        button("ShopOpenButton", "bottom-left", (24, 24), (120, 120), icon_sprite="shop", sprite="circle",
               tint=[0.2, 0.24, 0.3, 0.95]),
        button("SettingsOpenButton", "top-right", (-24, -24), (88, 88), icon_sprite="settings", sprite="circle",
               tint=[0.2, 0.24, 0.3, 0.95]),
        node("TravelBg", rect("bottom", (0, 20), (560, 132)), [image("pill", DARK, sliced=True)], [
            icon("FuelIcon", "fuel", "right", (-118, 0), (44, 44), AMBER),
            label("FuelRequire", "0", "right", (-30, 0), (84, 50), size=36, align="Left", bold=True),
        ], active=False),
        button("Travel", "bottom", (-60, 36), (360, 100), "RIDE", tint=GREEN, caption_size=40, active=False),
        {"template": "UI/MenuWallet"},
        # The "?" box opens the map's legend.
        {"template": "UI/MenuInfo", "overrides": {"": {"Button": {"OnClick": [
            {"target": "Canvas", "type": "UIMapPlaces", "method": "OpenLegend"}]}}}},
    ])


def place_label():
    """A place's name tag on the map, kept under its node by a screen anchor."""
    # The kind's picture (UI/Places, drawn by make_ui_skin.py) sits left of the name.
    return node("PlaceLabel", rect("center", (0, 0), (236, 46)), [
        group(), image("pill", [0.07, 0.08, 0.1, 0.72], sliced=True),
        {"type": "UIScreenAnchor", "WorldOffset": [0, 0, -1.5], "ScreenOffset": [0, 0]}], [
        node("Icon", rect("left", (10, 0), (34, 34)),
             [image(None, AMBER, PreserveAspect=True, Atlas="UI/Places", Sprite="random")]),
        node("Name", stretch((46, 1, 10, 1)), [text("", 18, bold=True, AutoSize=True, MinSize=18, LineSpacing=1.0)])])


# What the map's marks mean, as the legend card shows them: (sprite, tint, words).
LEGEND = [
    ("ring", [0.3, 0.6, 1.0, 1], "YOU ARE HERE: the place you stand on today"),
    ("ring", [1.0, 0.82, 0.25, 1], "A pulsing yellow ring: within reach for your next ride"),
    ("ring", [0.78, 0.78, 0.78, 1], "A grey ring: farther on, for the days to come"),
    (None, [0.9, 0.2, 0.15, 1], "The red line is the fire: it moves on every day and burns what lies behind"),
    ("fuel", AMBER, "Point at a place or tap it: its fuel price shows over it; chosen, RIDE takes you there"),
]


def legend():
    row_h, top = 86, 96
    rows = []
    for i, (sprite, tint, words) in enumerate(LEGEND):
        mark = (icon("Mark", sprite, "left", (14, 0), (60, 60), tint) if sprite else
                node("Mark", rect("left", (10, 0), (68, 10)), [image(None, tint)]))
        rows.append(node(f"Row{i}", rect("top", (0, -(top + i * row_h)), (600, row_h)), [], [
            mark, label("Words", words, "right", (0, 0), (500, row_h), size=24, align="Left", AutoSize=True, MinSize=18)]))
    card_h = top + len(LEGEND) * row_h + 130
    return node("Legend", stretch(), [group()], [
        backdrop(0.7),
        node("Card", rect("center", (0, 0), (660, card_h)), [image("panel", [0.1, 0.12, 0.16, 0.97], sliced=True)], [
            label("Title", "READING THE MAP", "top", (0, -22), (620, 56), size=40, bold=True, tint=AMBER)] + rows + [
            call(button("Close", "bottom", (0, 28), (300, 90), "GOT IT", tint=GREEN, caption_size=36),
                 "Canvas", "UIMapPlaces", "CloseLegend")]),
    ], active=False)


def progress():
    return node("Progress", rect("top", (0, -16), (460, 58)), [
        image("pill", DARK, sliced=True),
        {"type": "UIProgress", "Level": "Canvas/Game/Progress/Stage/Number",
         "ProgressPerc": "Canvas/Game/Progress/Perc", "ProgressFill": "Canvas/Game/Progress/Bar/Fill"}], [
        node("Stage", rect("left", (6, 0), (50, 50)), [image("circle", AMBER)], [
            label("Number", "1", "center", (0, 0), (50, 50), size=28, bold=True, tint=[0.1, 0.1, 0.1, 1])]),
        node("Bar", rect("left", (66, 0), (300, 20)), [image(None, [1, 1, 1, 0.15])], [
            node("Fill", stretch(), [image(None, GREEN, Fill="Horizontal")])]),
        label("Perc", "0%", "right", (-12, 0), (80, 44), size=28, align="Right", bold=True),
    ])


def fuel():
    return node("FuelProgress", rect("top-left", (20, -92), (260, 52)), [
        image("panel", DARK, sliced=True),
        {"type": "UIFuelProgress", "InventoryName": "VantrelMainInventory", "PlayerID": "Player1",
         "ItemID": "ItemFuel", "Max": 5, "Progress": "Canvas/Game/FuelProgress/Bar/Fill",
         "Label": "Canvas/Game/FuelProgress/Label"}], [
        icon("Icon", "fuel", "left", (8, 0), (40, 40), AMBER),
        node("Bar", rect("left", (56, 0), (110, 14)), [image(None, [1, 1, 1, 0.15])], [
            node("Fill", stretch(), [image(None, AMBER, Fill="Horizontal")])]),
        label("Label", "0/5", "right", (-10, 0), (80, 40), size=26, align="Right", bold=True),
    ])


def zombies():
    return node("Zombies", rect("top-left", (20, -20), (260, 64)), [image("panel", DARK, sliced=True)], [
        label("Caption", "ZOMBIES", "left", (16, 0), (150, 40), size=24, align="Left", tint=[0.75, 0.8, 0.85, 1]),
        node("Count", rect("right", (-14, 0), (90, 50)),
             [text("0", 36, "Right", RED, True), {"type": "UIZCounter"}]),
    ])


def headshot():
    return node("Headshot", rect("top", (0, -110), (460, 130)), [
        group(0), {"type": "UIHeadshot", "SoundFx": HEADSHOT_SOUND, "Timeout": 8, "ComboTime": 1.5,
                         "ComboText": "Canvas/Game/Headshot/Combo"}], [
        label("Sign", "HEADSHOT!", "top", (0, 0), (460, 70), size=54, bold=True, tint=RED),
        label("Combo", "", "bottom", (0, 0), (460, 56), size=40, bold=True, tint=AMBER),
    ])


def goal():
    return node("Goal", rect("top-right", (-20, -112), (150, 56)), [group(), image("panel", DARK, sliced=True),
                                                                   {"type": "UIGoalCounter", "Color": "All"}], [
        node("Image", rect("left", (8, 0), (40, 40)), [image("star", AMBER, PreserveAspect=True)]),
        label("Count", "100", "right", (-40, 0), (80, 44), size=30, align="Right", bold=True),
        node("Check", rect("right", (-6, 0), (32, 32)), [image("check", GREEN, PreserveAspect=True)]),
    ])


def small_widget(name, where, pos, fields):
    kids = [label(n, v, "left", (x, 0), (w, 44), size=28, align="Left", bold=True) for n, v, x, w in fields]
    return node(name, rect(where, pos, (300, 56)), [group(), image("panel", DARK, sliced=True)], kids)


def timer():
    return node("Timer", rect("top", (0, -84), (300, 56)), [group(), image("panel", DARK, sliced=True)], [
        label("TimerLabel", "30s", "left", (16, 0), (80, 44), size=28, align="Left", bold=True),
        node("TimerBar", rect("left", (100, 0), (120, 14)), [image(None, [1, 1, 1, 0.15])], [
            node("TimerFill", stretch(), [image(None, AMBER, Fill="Horizontal")])]),
        label("TimerPoints", "0", "right", (-14, 0), (70, 44), size=28, align="Right", bold=True)])


def edge(where, thick, alpha):
    """A red band along one screen edge (a cheap vignette: two of them per side)."""
    a = {"top": ([0, 1], [1, 1], [0.5, 1], [0, thick]), "bottom": ([0, 0], [1, 0], [0.5, 0], [0, thick]),
         "left": ([0, 0], [0, 1], [0, 0.5], [thick, 0]), "right": ([1, 0], [1, 1], [1, 0.5], [thick, 0])}[where]
    r = {"type": "RectTransform", "AnchorMin": a[0], "AnchorMax": a[1], "Pivot": a[2], "AnchoredPosition": [0, 0],
         "SizeDelta": a[3]}
    return node(where.capitalize() + str(thick), r, [image(None, [0.8, 0.02, 0.02, alpha])])


def combat():
    g = "Canvas/Game/Combat/"
    bar = lambda n, pos, size: node(n, rect("center", pos, size), [image(None, WHITE)])
    return node("Combat", stretch(), [
        {"type": "UICombatHud", "HealthFill": g + "Health/Bar/Fill", "HealthLabel": g + "Health/Label",
         "AmmoLabel": g + "Ammo/Label", "Hurt": g + "Hurt", "HitMarker": g + "HitMarker", "Arrows": g + "Arrows",
         "HitSound": HIT_SOUND}], [
        node("Hurt", stretch(), [group(0)], [edge(w, t, a) for w in ("top", "bottom", "left", "right")
                                             for t, a in ((140, 0.22), (60, 0.5))]),
        portrait(node("Health", rect("bottom-left", (24, 28), (330, 60)), [image("panel", DARK, sliced=True)], [
            label("Caption", "HP", "left", (14, 0), (50, 44), size=26, align="Left", bold=True, tint=RED),
            node("Bar", rect("left", (66, 0), (180, 18)), [image(None, [1, 1, 1, 0.15])], [
                node("Fill", stretch(), [image(None, RED, Fill="Horizontal")])]),
            label("Label", "100", "right", (-12, 0), (70, 44), size=30, align="Right", bold=True)]),
            "bottom-left", (24, 120), (330, 60)),
        node("Ammo", rect("bottom-right", (-196, 44), (200, 64)), [image("panel", DARK, sliced=True)], [
            label("Label", "30", "center", (0, 0), (190, 56), size=36, bold=True)]),
        node("HitMarker", rect("center", (0, 0), (64, 64)), [group(0)], [
            bar("Up", (0, 22), (5, 16)), bar("Down", (0, -22), (5, 16)),
            bar("Left", (-22, 0), (16, 5)), bar("Right", (22, 0), (16, 5))]),
        node("Arrows", stretch(), [], [
            node("Arrow%d" % i, rect("center", (0, 0), (60, 60)), [image("circle", [0.8, 0.08, 0.06, 0.9])], [
                label("Glyph", ">", "center", (0, 2), (60, 60), size=38, bold=True)]) for i in range(6)]),
    ])


def game():
    grenade_badge = node("GrenadeNum", rect("top-right", (4, 4), (56, 48)), [text("2", 40, "Right", AMBER, True)])
    return node("Game", stretch(), [group(), {"type": "UIPickItem"}], [
        node("Info", rect("bottom", (0, 170), (820, 84)), [group(), image("panel", DARK, sliced=True)], [
            node("Text", stretch((24, 6, 24, 6)), [text(
                "Aim with the camera: the middle of the screen is your target.\n"
                "Hold fire to shoot. The walk stops at loot piles to search them.", 26)])]),
        progress(), zombies(), fuel(),
        node("Resources", rect("top-left", (48, -118), (10, 10))),
        node("AimSign", rect("center", (0, 0), (56, 56)), [image("ring", [1, 1, 1, 0.85], PreserveAspect=True),
                                                         {"type": "UIAimSign", "Sprite": "Canvas/Game/AimSign"}]),
        headshot(),
        combat(),
        goal(),
        button("Pause", "top-right", (-20, -20), (80, 80), icon_sprite="pause", sprite="circle", tint=[0.2, 0.24, 0.3, 0.95]),
        button("Restart", "top-right", (-112, -28), (150, 64), "RESTART", sprite="pill", tint=[0.2, 0.24, 0.3, 0.95],
               caption_size=24),
        button("Inventory", "right", (-20, 60), (100, 100), icon_sprite="aid", sprite="circle", tint=[0.2, 0.24, 0.3, 0.95]),
        button("Grenade", "bottom-right", (-40, 40), (136, 136), icon_sprite="grenade", sprite="circle",
               tint=[0.32, 0.44, 0.26, 1], children=[grenade_badge]),
        # The canvas shows it only through ShowFinishButton; content binds it to the finish.
        bind(button("Finish", "bottom", (0, 40), (300, 96), "FINISH", tint=GREEN, caption_size=40), "OnFinish"),
        timer(),
        label("UpgradesTaken", "", "top-left", (20, -150), (520, 36), size=22, align="Left", bold=True, tint=GREEN,
              active=False),
        small_widget("Heart", "top", (0, -150), [("HeartLabel", "3", 16, 120), ("HeartPoints", "0", 160, 120)]),
        small_widget("Scores", "top", (0, -216), [("ScoresLabel", "0", 16, 120), ("ScoresPoints", "0", 160, 120)]),
    ])


def card(i, x):
    base = f"Canvas/Upgrade/UpgradePanel/Card{i}"
    return node(f"Card{i}", rect("center", (x, -36), (275, 330)), [
        image("button", [0.22, 0.27, 0.34, 1], sliced=True, raycast=True), {"type": "Button"}, dict(TAP),
        {"type": "UIUpgrade", "Icon": base + "/Icon", "Label": base + "/Label", "Selector": base}], [
        node("Icon", rect("top", (0, -30), (130, 130)), [image(None, AMBER, PreserveAspect=True)]),
        node("Label", rect("bottom", (0, 34), (250, 120)), [text("", 30, "Center", bold=True)]),
    ])


def upgrade():
    return node("Upgrade", stretch(), [group()], [
        backdrop(0.6),
        node("UpgradePanel", rect("center", (0, 0), (940, 520)), [group(), image("panel", [0.1, 0.12, 0.16, 0.96], sliced=True)], [
            label("Title", "SUPPLIES! PICK ONE", "top", (0, -22), (900, 64), size=46, bold=True, tint=AMBER),
            card(0, -305), card(1, 0), card(2, 305),
        ]),
    ])


def loot_list(name, pos, total):
    return node(name, rect("center", pos, (960, 80)), [
        {"type": "LayoutGroup", "Direction": "Horizontal", "Spacing": [14, 0], "ChildAlign": "Center"},
        {"type": "UILevelLootList", "Total": total}])


RETRY_AFTER_WIN = "RETRY takes this try's loot and fuel back and plays the day again"


def end():
    return node("End", stretch(), [group()], [
        backdrop(0.78),
        node("Stars", rect("top", (0, -28), (300, 80)), [], [
            node(f"EndStar{i + 1}", rect("center", ((i - 1) * 96, 0 if i == 1 else -10), (80, 80)),
                 [image("star", AMBER, PreserveAspect=True)]) for i in range(3)]),
        node("Success", stretch(), [group()], [
            label("Title", "DAY SURVIVED", "top", (0, -112), (900, 76), size=60, bold=True, tint=GREEN),
            loot_list("LootList", (0, -130), False),
            label("Note", RETRY_AFTER_WIN, "bottom", (0, 150), (1000, 40), size=24, tint=[0.8, 0.82, 0.86, 1]),
            button("Next", "bottom-right", (-40, 36), (320, 100), "NEXT DAY", tint=GREEN, caption_size=40),
        ]),
        node("Fail", stretch(), [group()], [
            label("Title", "YOU DIDN'T MAKE IT", "top", (0, -112), (900, 76), size=60, bold=True, tint=RED),
            label("Note", "This try's loot and fuel are not kept: RETRY plays the day again", "bottom", (0, 150),
                  (1000, 40), size=24, tint=[0.8, 0.82, 0.86, 1]),
            button("Reset", "bottom-right", (-40, 36), (320, 100), "START OVER", tint=RED, caption_size=36),
        ]),
        node("Total", rect("center", (0, 46), (560, 220)), [text("", 36, "TopLeft", TabStop=400)]),
        node("EndScore", stretch(), [group()], [
            label("Score", "Score: 0", "center", (0, -96), (600, 64), size=52, bold=True),
            label("ScoreBest", "Best: 0", "center", (0, -150), (600, 44), size=34, tint=AMBER),
            loot_list("EndLootList", (0, -226), True),
            label("Note", RETRY_AFTER_WIN, "bottom", (0, 150), (1000, 40), size=24, tint=[0.8, 0.82, 0.86, 1]),
            bind(button("Next", "bottom-right", (-40, 36), (320, 100), "NEXT DAY", tint=GREEN, caption_size=40),
                 "OnNext"),
        ]),
        button("Retry", "bottom-left", (40, 36), (280, 100), "RETRY", tint=[0.3, 0.5, 0.85, 1], caption_size=40),
    ])


def pause_menu():
    # The game manager's pause menu (the level scenes name it): over everything while paused.
    # Restart and Back to map ask once before they give the attempt up.
    slate = [0.26, 0.31, 0.4, 1]
    rows = [("Resume", "RESUME", GREEN, "OnResume"), ("Settings", "SETTINGS", slate, "OnPauseSettings"),
            ("Controls", "CONTROLS", slate, None), ("Restart", "RESTART", [0.3, 0.5, 0.85, 1], "OnPauseRestart"),
            ("ToMap", "BACK TO MAP", slate, "OnPauseMap")]
    kids = [backdrop(0.6), portrait(label("Title", "PAUSED", "center", (0, 250), (600, 90), size=72, bold=True),
                                    "center", (0, 380), (600, 90))]
    for i, (name, caption, tint, method) in enumerate(rows):
        b = button(name, "center", (0, 150 - i * 100), (380, 88), caption, tint=tint, caption_size=34)
        if method:
            bind(b, method)
        else:
            call(b, "Canvas/Controls", "UIControlsHelp", "Show")
        kids.append(portrait(b, "center", (0, 240 - i * 124), (460, 104)))
    confirm = node("Confirm", stretch(), [group()], [
        node("Shade", stretch(), [image(None, [0, 0, 0, 0.55], raycast=True)]),
        portrait(node("Box", rect("center", (0, 0), (680, 330)), [image("panel", [0.1, 0.12, 0.16, 0.98], sliced=True)], [
            node("Question", rect("top", (0, -30), (620, 60)), [text("", 38, bold=True, tint=AMBER)]),
            label("Detail", "This attempt is given up; the day is kept.", "top", (0, -100), (620, 80), size=28),
            bind(button("Yes", "bottom-left", (40, 34), (280, 96), "YES", tint=RED, caption_size=36), "OnConfirmYes"),
            bind(button("No", "bottom-right", (-40, 34), (280, 96), "NO", tint=GREEN, caption_size=36), "OnConfirmNo"),
        ]), "center", (0, 0), (660, 360)),
    ], active=False)
    kids.append(confirm)
    return node("PauseMenu", stretch(), [group()], kids, active=False)


# What the road is about, in three lines, then what each control does, in the order a new
# player needs them.
GOAL = [
    ("WALK", "Your survivor walks the road alone: you aim and shoot"),
    ("FUEL", "Pick up fuel on the way: the bike needs it to ride on"),
    ("MONEY", "Kills and headshots pay: spend it in the shop on the map"),
]
CONTROLS = [
    ("AIM", "Drag with the left mouse button or a finger: the middle of the screen is the target"),
    ("FIRE", "Hold the left button, Space or a gamepad's right trigger"),
    ("LOOK", "Arrow keys or a gamepad's right stick turn the view; its gyroscope shifts it"),
    ("PAUSE", "Escape or the pause button; Escape again resumes"),
]


def controls_help():
    # One card for both window shapes: 660 wide fits a phone held upright (720 reference
    # pixels across) and sits between the HUD's top and bottom rows in landscape.
    row_h, top = 54, 86
    rows = []
    for i, (key, what) in enumerate(GOAL + CONTROLS):
        y = -(top + i * row_h + (12 if i >= len(GOAL) else 0))
        rows.append(node(key.title(), rect("top", (0, y), (620, row_h)), [], [
            label("Key", key, "left", (0, 0), (130, row_h), size=26, align="Left", bold=True, tint=AMBER),
            label("What", what, "right", (0, 0), (480, row_h), size=22, align="Left", AutoSize=True, MinSize=18),
        ]))
    card_h = top + len(GOAL + CONTROLS) * row_h + 12 + 64
    h = "Canvas/Controls/Panel/"
    return node("Controls", stretch(), [
        {"type": "UIControlsHelp", "Canvas": "Canvas", "Panel": h[:-1], "Close": h + "Close",
         "PlayHint": h + "Card/PlayHint", "BackHint": h + "Card/BackHint"}], [
        node("Panel", stretch(), [group()], [
            # Dims the level without catching taps: the first touch reaches the level.
            node("Dim", stretch(), [image(None, [0.02, 0.02, 0.03, 0.45])]),
            # Over the pause menu: a tap anywhere closes the card and presses nothing under it.
            call(node("Close", stretch(), [image(None, [0, 0, 0, 0.2], raycast=True), {"type": "Button"}, dict(TAP)],
                      active=False), "Canvas/Controls", "UIControlsHelp", "OnClose"),
            node("Card", rect("center", (0, 0), (660, card_h)), [image("panel", [0.1, 0.12, 0.16, 0.95], sliced=True)], [
                label("Title", "SURVIVE THE ROAD", "top", (0, -18), (620, 56), size=38, bold=True, tint=AMBER),
            ] + rows + [
                label("PlayHint", "The road waits: touch, click or fire to play", "bottom", (0, 14), (620, 40), size=26, bold=True,
                      tint=GREEN),
                label("BackHint", "Tap or press Escape to go back", "bottom", (0, 14), (620, 40), size=26,
                      bold=True, tint=GREEN, active=False),
            ]),
        ], active=False),
    ])


def plain_panel(name, title, back, view):
    """A full-screen menu panel; its content is a view template."""
    return node(name, stretch(), [group()], [
        backdrop(0.85),
        portrait(label("Title", title, "top", (0, -24), (640, 70), size=52, bold=True), "top", (0, -124), (680, 70)),
        button(back, "top-left", (24, -24), (200, 84), "BACK", tint=[0.3, 0.5, 0.85, 1]),
        {"template": view},
    ])


# The settings, in the order a player looks for them; each row is a toggle, a stepper or a
# button that steps through its choices.
SETTINGS = [
    ("Sound", "SOUND", "toggle"), ("Music", "MUSIC VOLUME", "stepper"), ("Effects", "EFFECTS VOLUME", "stepper"),
    ("Haptic", "VIBRATION", "toggle"), ("Quality", "HIGH QUALITY", "toggle"),
    ("Sensitivity", "AIM SENSITIVITY", "stepper"), ("Invert", "INVERT VERTICAL AIM", "toggle"),
    ("AimHelp", "AIM HELP", "toggle"), ("FrameRate", "FRAME RATE", "choice"), ("Language", "LANGUAGE", "choice"),
]
ROW_W, ROW_H, ROW_GAP = 560, 92, 10


def settings_row(key, caption, kind, at, portrait_at):
    v = "SettingsView/" + key
    box = rect("top-left", at, (ROW_W, ROW_H))
    label_box = node("Label", rect("left", (20, 0), (300, ROW_H)), [text(caption, 28, "Left", bold=True,
                                                                           AutoSize=True, MinSize=20)])
    if kind == "toggle":
        row = node(key, box, [image("panel", [1, 1, 1, 0.06], sliced=True, raycast=True),
                              {"type": "Toggle", "Check": v + "/Box/Check"}, dict(TAP)], [
            label_box,
            node("Box", rect("right", (-16, 0), (68, 68)), [image("frame", [0.92, 0.92, 0.95, 1], sliced=True)], [
                node("Check", rect("center", (0, 0), (54, 54)), [image("check", [0.35, 0.85, 0.4, 1])])]),
        ])
    elif kind == "stepper":
        row = node(key, box, [image("panel", [1, 1, 1, 0.06], sliced=True)], [
            label_box,
            button("Down", "right", (-178, 0), (72, 72), "-", sprite="circle", tint=[0.3, 0.5, 0.85, 1], caption_size=40),
            node("Value", rect("right", (-88, 0), (86, 60)), [text("", 28, bold=True, AutoSize=True, MinSize=20)]),
            button("Up", "right", (-12, 0), (72, 72), "+", sprite="circle", tint=[0.3, 0.5, 0.85, 1], caption_size=40),
        ])
    else:
        row = node(key, box, [image("panel", [1, 1, 1, 0.06], sliced=True)], [
            label_box,
            button("Choose", "right", (-12, 0), (200, 72), " ", sprite="pill", tint=[0.3, 0.5, 0.85, 1]),
        ])
        row["children"][1]["children"][0]["name"] = "Value"
    return portrait(row, "top-left", portrait_at, (640, ROW_H))


def settings_view():
    """The settings panel's content: two columns in landscape, one on an upright phone."""
    rows = []
    for i, (key, caption, kind) in enumerate(SETTINGS):
        col, r = divmod(i, 5)
        at = (20 + col * (ROW_W + 20), -20 - r * (ROW_H + ROW_GAP))
        portrait_at = (20, -20 - i * (ROW_H + ROW_GAP))
        rows.append(settings_row(key, caption, kind, at, portrait_at))
    v = "SettingsView/"
    refs = {"Quality": v + "Quality", "Sound": v + "Sound", "Haptic": v + "Haptic", "Invert": v + "Invert",
            "AimHelp": v + "AimHelp",
            "MusicDown": v + "Music/Down", "MusicUp": v + "Music/Up", "MusicValue": v + "Music/Value",
            "EffectsDown": v + "Effects/Down", "EffectsUp": v + "Effects/Up", "EffectsValue": v + "Effects/Value",
            "SensitivityDown": v + "Sensitivity/Down", "SensitivityUp": v + "Sensitivity/Up",
            "SensitivityValue": v + "Sensitivity/Value",
            "FrameRate": v + "FrameRate/Choose", "FrameRateValue": v + "FrameRate/Choose/Value",
            "Language": v + "Language/Choose", "LanguageValue": v + "Language/Choose/Value"}
    height = 40 + 5 * ROW_H + 4 * ROW_GAP
    view = node("SettingsView", rect("center", (0, -40), (2 * ROW_W + 60, height)), [
        image("panel", [0.08, 0.09, 0.12, 0.92], sliced=True), dict({"type": "UISettings"}, **refs)], rows)
    return portrait(view, "top", (0, -210), (680, 40 + 10 * ROW_H + 9 * ROW_GAP))


def canvas():
    g = "Canvas/Game/"
    u = "Canvas/Upgrade/UpgradePanel/"
    e = "Canvas/End/"
    m = "Canvas/Menu/"
    refs = {
        "Menu": "Canvas/Menu", "Level": m + "Level", "FuelCount": m + "Fuel/FuelCount", "Travel": m + "Travel",
        "ShopOpenButton": m + "ShopOpenButton", "SettingsOpenButton": m + "SettingsOpenButton",
        "TravelBg": m + "TravelBg", "FuelRequire": m + "TravelBg/FuelRequire",
        "Debug": "Canvas/Debug", "Info": g + "Info", "Game": "Canvas/Game", "Amazing": "Canvas/Amazing",
        "Goal": g + "Goal", "Restart": g + "Restart", "Finish": g + "Finish", "Pause": g + "Pause",
        "Inventory": g + "Inventory", "Grenade": g + "Grenade",
        "GrenadeTemplate": "Weapons/Grenade", "GrenadeOffset": [0.3, 1.5, 0.6], "GrenadeNum": g + "Grenade/GrenadeNum",
        "GrenadeForce": 7.0, "Resources": g + "Resources",
        "Upgrade": "Canvas/Upgrade", "UpgradePanel": "Canvas/Upgrade/UpgradePanel", "UpgradeIcons": "UI/Upgrades",
        "Upgrade0": u + "Card0", "Upgrade1": u + "Card1", "Upgrade2": u + "Card2",
        "Timer": g + "Timer", "TimerLabel": g + "Timer/TimerLabel", "TimerFill": g + "Timer/TimerBar/TimerFill",
        "TimerPoints": g + "Timer/TimerPoints",
        "Heart": g + "Heart", "HeartLabel": g + "Heart/HeartLabel", "HeartPoints": g + "Heart/HeartPoints",
        "Scores": g + "Scores", "ScoresLabel": g + "Scores/ScoresLabel", "ScoresPoints": g + "Scores/ScoresPoints",
        "Total": e + "Total", "End": "Canvas/End", "Fail": e + "Fail", "EndScore": e + "EndScore", "Retry": e + "Retry",
        "Success": e + "Success", "EndStar1": e + "Stars/EndStar1", "EndStar2": e + "Stars/EndStar2",
        "EndStar3": e + "Stars/EndStar3", "Score": e + "EndScore/Score", "ScoreBest": e + "EndScore/ScoreBest",
        "Next": e + "Success/Next", "Reset": e + "Fail/Reset", "LootList": e + "Success/LootList",
        "EndLootList": e + "EndScore/EndLootList", "UpgradesTaken": g + "UpgradesTaken", "DeathFade": "Canvas/DeathFade",
        "Loading": "Canvas/Loading", "Shop": "Canvas/Shop", "ShopBackButton": "Canvas/Shop/ShopBackButton",
        "Settings": "Canvas/Settings", "SettingsBackButton": "Canvas/Settings/SettingsBackButton",
        "PauseConfirm": "Canvas/PauseMenu/Confirm", "PauseQuestion": "Canvas/PauseMenu/Confirm/Box/Question",
        "PauseToMap": "Canvas/PauseMenu/ToMap",
    }
    return {"name": "Canvas", "components": [
        {"type": "RectTransform"},
        # The HUD is laid out edge to edge for 1280x720: it shrinks to fit other shapes.
        # An upright phone lays it out against 720x1280, the elements with a PortraitRect moved.
        {"type": "Canvas", "ReferenceResolution": [1280, 720], "Match": 0.5, "Expand": True,
         "PortraitReference": [720, 1280], "SortOrder": 10},
        dict({"type": "UICanvas"}, **refs),
        {"type": "UILevelEvents"},
        {"type": "UIMusic", "Canvas": "Canvas", "MapMusic": "Sounds/Music/map_loop",
         "MapAmbience": "Sounds/Ambient/map_wind_loop", "ResultsMusic": "Sounds/Music/results_loop"},
        {"type": "UIMapPlaces", "Label": "UI/PlaceLabel", "Container": "Canvas/Menu/Places", "Legend": "Canvas/Legend"},
        # Escape presses the first of these that is on screen: it closes the controls card,
        # resumes, pauses, or leaves the shop or the settings.
        {"type": "UIBackAction", "Buttons": ["Canvas/Controls/Panel/Close", "Canvas/Legend/Card/Close",
                                             "Canvas/Settings/SettingsBackButton",
                                             "Canvas/PauseMenu/Confirm/Box/No", "Canvas/PauseMenu/Resume",
                                             "Canvas/Game/Pause", "Canvas/Shop/ShopBackButton"]}], "children": [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        menu(), legend(), game(), upgrade(),
        # The death moment's red veil, under the results that follow it.
        node("DeathFade", stretch(), [group(0), image(None, [0.55, 0.02, 0.02, 0.6])], active=False),
        end(),
        node("Amazing", rect("center", (0, 150), (700, 120)), [group(0)], [
            node("Text", stretch(), [text("Amazing!", 72, bold=True, tint=AMBER)])], active=False),
        node("Loading", stretch(), [group()], [backdrop(1.0), label("Text", "LOADING...", "center", (0, 0), (600, 80),
                                                                      size=48, bold=True)]),
        pause_menu(),
        controls_help(),
        plain_panel("Shop", "WEAPON SHOP", "ShopBackButton", "UI/ShopView"),
        plain_panel("Settings", "SETTINGS", "SettingsBackButton", "UI/SettingsView"),
        button("Debug", "bottom-left", (6, 6), (56, 40), "LOG", sprite="pill", tint=[0.2, 0.2, 0.2, 0.5], caption_size=16),
    ]}


# Boxes of the level canvas on a screen held upright (720x1280 reference pixels): the HUD's top
# rows stack instead of sharing one line, the wide panels narrow and the cards stack. Paths
# from the canvas root; (anchor, position, size), and optionally fields for the element's Text.
PORTRAIT = {
    "Game/Progress": ("top", (0, -180), (460, 58)),
    "Game/Headshot": ("top", (0, -250), (460, 130)),
    "Game/Timer": ("top", (0, -250), (300, 56)),
    "Game/Heart": ("top", (0, -320), (300, 56)),
    "Game/Scores": ("top", (0, -386), (300, 56)),
    "Game/Info": ("bottom", (0, 300), (680, 150)),
    "Game/UpgradesTaken": ("bottom-left", (20, 190), (480, 36)),
    "Menu/Level": ("top", (0, -110), (420, 70)),
    "Menu/TravelBg": ("bottom", (0, 170), (560, 132)),
    "Menu/Travel": ("bottom", (-60, 186), (360, 100)),
    # Below the goal's star badge, which the level keeps over every panel at the top right.
    "Upgrade/UpgradePanel": ("center", (0, -56), (680, 1048)),
    "Upgrade/UpgradePanel/Title": ("top", (0, -22), (640, 64)),
    "Upgrade/UpgradePanel/Card0": ("center", (0, 262), (600, 280)),
    "Upgrade/UpgradePanel/Card1": ("center", (0, -48), (600, 280)),
    "Upgrade/UpgradePanel/Card2": ("center", (0, -358), (600, 280)),
    "Upgrade/UpgradePanel/Card0/Label": ("bottom", (0, 20), (560, 100)),
    "Upgrade/UpgradePanel/Card1/Label": ("bottom", (0, 20), (560, 100)),
    "Upgrade/UpgradePanel/Card2/Label": ("bottom", (0, 20), (560, 100)),
    "End/Success/Title": ("top", (0, -112), (680, 76), {"AutoSize": True, "MinSize": 36}),
    "End/Fail/Title": ("top", (0, -112), (680, 76), {"AutoSize": True, "MinSize": 36}),
    "End/Success/LootList": ("center", (0, -150), (680, 80)),
    "End/EndScore/EndLootList": ("center", (0, -246), (680, 80)),
    "End/Success/Note": ("bottom", (0, 150), (680, 64)),
    "End/Fail/Note": ("bottom", (0, 150), (680, 64)),
    "End/EndScore/Note": ("bottom", (0, 150), (680, 64)),
    "Amazing": ("center", (0, 150), (680, 120), {"AutoSize": True, "MinSize": 36}),
}


def apply_portrait(root):
    def find(o, parts):
        if not parts:
            return o
        for c in o.get("children", []):
            if c.get("name") == parts[0]:
                return find(c, parts[1:])
        return None
    for path, spec in PORTRAIT.items():
        o = find(root, path.split("/"))
        if o is None:
            raise SystemExit(f"canvas_content: no element {path} for its upright box")
        portrait(o, *spec[:3])
        if len(spec) > 3:
            for c in o["components"]:
                if c["type"] == "Text":
                    c.update(spec[3])
            for child in o.get("children", []):
                for c in child["components"]:
                    if c["type"] == "Text":
                        c.update(spec[3])
    return root


def found():
    return node("Found", rect("bottom-left", (0, 0), (96, 96)), [{"type": "UIFound", "Icon": "Found/Icon", "Count": "Found/Count"}], [
        node("Back", stretch(), [image("circle", DARK)]),
        node("Icon", rect("center", (0, 4), (62, 62)), [image("fuel", WHITE, PreserveAspect=True)]),
        node("Count", rect("bottom-right", (6, -6), (60, 40)), [text("+1", 30, "Right", bold=True)]),
    ])


def resource_row():
    return node("UIResource", rect("top-left", (0, 0), (130, 72)), [
        image("panel", DARK, sliced=True), {"type": "UIResource", "Icon": "UIResource/Icon", "Count": "UIResource/Count"}], [
        node("Icon", rect("left", (8, 0), (56, 56)), [image("fuel", WHITE, PreserveAspect=True)]),
        # One line whatever the count: 180 must not wrap into "18" over "0".
        node("Count", rect("right", (-8, 0), (64, 50)), [text("0", 34, "Right", bold=True, Wrap=False, AutoSize=True,
                                                              MinSize=20)]),
    ])


def upgrade_atlas():
    skin = read("UI/Skin.atlas.json")
    by_kind = {"damage": "star", "ammo": "ammo", "slow": "pause", "accuracy": "circle", "rate": "arrow",
               "grenade": "grenade", "money": "money", "reload": "ring"}
    return {"texture": skin["texture"], "width": skin["width"], "height": skin["height"],
            "sprites": {k: {"rect": skin["sprites"][v]["rect"]} for k, v in by_kind.items()}}


def add_to_scene(name):
    rel = "scenes/%s.scene.json" % name
    with open(os.path.join(ROOT, rel)) as f:
        raw = f.read()
    indent = len(raw.split("\n")[1]) - len(raw.split("\n")[1].lstrip(" "))
    doc = json.loads(raw)
    objects = [o for o in doc["objects"] if o.get("template") != "UI/Canvas"]
    objects.append({"template": "UI/Canvas", "name": "Canvas"})
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "GameManager":
                c["PauseMenu"] = "Canvas/PauseMenu"
    doc["objects"] = objects
    write(rel, doc, indent)


if __name__ == "__main__":
    write("UI/Canvas.json", apply_portrait(canvas()))
    write("UI/Found.json", found())
    write("UI/PlaceLabel.json", place_label())
    write("UI/SettingsView.json", settings_view())
    write("UI/UIResource.json", resource_row())
    write("UI/Upgrades.atlas.json", upgrade_atlas())
    for scene in LEVEL_SCENES:
        add_to_scene(scene)
