#!/usr/bin/env python3
"""Writes what each row of content/weapons.json needs beside the row itself:

  content/UI/ShopView.json      the shop's view: one card per weapon in table order, then the
                                placeholder card for weapons to come
  content/Items/<id>.json       the inventory item that carries the weapon
  content/Weapons/<id>.json     only for a row with "like": the named weapon's template with
                                this weapon's id (its look and sound); other weapons keep
                                their own hand-made template

Shop keys of a row, which the game's table reader skips: "title" (the card's caption),
"name" (the item's name), "tint" (the picture's colour, RGB) and the optional "like".
The card's picture is the skin's sprite named after the id in lower case (tools/make_ui_skin.py).

Run from the repository root after editing the table: python3 tools/weapons_content.py"""
import os
import sys

from contentlib import ROOT, TAP, WHITE, box, image, node, read, rect, stretch, text, write

AMBER = [1, 0.85, 0.5, 1]
CARD = [0.16, 0.18, 0.23, 1]
EQUIPPED = [0.2, 0.45, 0.26, 1]
VIEWED = [0.85, 0.5, 0.14, 1]
MORE = {"id": "WeaponMore", "title": "MORE SOON", "tint": [0.8, 0.8, 0.85]}


def card(weapon):
    wid = weapon["id"]
    path = "ShopView/Row/ShopContent/" + wid
    tint = list(weapon.get("tint", [1, 1, 1])) + [1]
    return node(wid, rect("center", (0, 0), (210, 400)), [
        image("panel", CARD, sliced=True, raycast=True), {"type": "Button"}, dict(TAP),
        {"type": "UIShopWeapon", "Id": wid, "Name": weapon["title"], "Bg": path, "Selector": path,
         "Check": path + "/Check", "Lock": path + "/Lock", "Icon": path + "/Icon", "IconEffect": path + "/Icon",
         "NormalColor": CARD, "CurrentColor": EQUIPPED, "SelectedColor": VIEWED},
    ], [
        node("Icon", rect("center", (0, 36), (150, 150)),
             [image(wid.lower(), tint, PreserveAspect=True), {"type": "UIEffect", "Grey": 1.0, "Dim": 0.55}]),
        node("Name", box((0, 0), (1, 0), (0.5, 0), (0, 22), (-16, 60)),
             [text(weapon["title"], 26, bold=True, AutoSize=True, MinSize=14, Wrap=False)]),
        node("Check", rect("top-right", (-12, -12), (52, 52)), [image("check", [0.4, 0.95, 0.45, 1])]),
        node("Lock", rect("center", (0, 36), (168, 52)), [image("pill", [0.05, 0.05, 0.07, 0.9], sliced=True)],
             [node("Caption", stretch(), [text("LOCKED", 26, tint=AMBER, bold=True)])]),
    ])


def purchase(name, caption, live, active=True):
    """A purchase button, or (live False) the grey stand-in shown while the money falls short."""
    comps = [image("button", [0.35, 0.8, 0.35, 1] if live else [0.32, 0.33, 0.36, 1], sliced=True, raycast=True)]
    if live:
        comps += [{"type": "Button"}, dict(TAP)]
    caption = text(caption, 36, tint=WHITE if live else [0.75, 0.75, 0.78, 1], bold=True)
    return node(name, rect("bottom", (0, 24), (320, 96)), comps, [node("Caption", stretch((8, 0, 8, 0)), [caption])],
                active)


def shop_view(weapons):
    d = "ShopView/Detail/"
    row = node("Row", box((0, 0), (0.6, 1), (0.5, 0.5), (-8, 0), (-16, 0)), [
        image("panel", [0, 0, 0, 0.35], sliced=True, raycast=True),
        {"type": "ScrollView", "Content": "ShopView/Row/ShopContent", "Vertical": False},
        box((0, 0.55), (1, 1), (0.5, 0.5), (0, -4), (0, -8), "PortraitRect"),
    ], [
        node("ShopContent", box((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (10, 564)), [
            {"type": "LayoutGroup", "Direction": "Horizontal", "Spacing": [16, 0], "Padding": [20, 20, 20, 20],
             "FitContent": True, "ChildAlign": "Left"}], [card(w) for w in weapons + [MORE]]),
        node("ScrollHint", rect("right", (-4, 0), (44, 88)),
             [image("arrow", [1.0, 0.72, 0.2, 0.9], PreserveAspect=True)]),
    ])
    detail = node("Detail", box((0.6, 0), (1, 1), (0.5, 0.5), (8, 0), (-16, 0)), [
        image("panel", [0.08, 0.09, 0.12, 0.92], sliced=True, raycast=True),
        box((0, 0), (1, 0.55), (0.5, 0.5), (0, 4), (0, -8), "PortraitRect"),
    ], [
        node("WeaponTitle", box((0, 1), (1, 1), (0.5, 1), (0, -16), (-32, 52)),
             [text("", 38, tint=AMBER, bold=True, AutoSize=True, MinSize=18, Wrap=False)]),
        node("WeaponImage", rect("top-left", (20, -84), (150, 150)), [image("white", PreserveAspect=True)]),
        node("WeaponInfo", box((0, 1), (1, 1), (0, 1), (186, -84), (-202, 220)),
             [text("", 26, "TopLeft", TabStop=128, LineSpacing=1.15)]),
        node("WeaponPrice", rect("bottom", (0, 132), (320, 60)), [text("", 46, bold=True)]),
        purchase("UnlockButton", "UNLOCK", True),
        purchase("UnlockOff", "UNLOCK", False, False),
        purchase("UpgradeButton", "UPGRADE", True, False),
        purchase("UpgradeOff", "UPGRADE", False, False),
    ])
    wallet = node("Wallet", rect("top-right", (0, 108), (240, 64)), [
        {"type": "UIMoney", "Money": "ShopView/Wallet/Label/Amount"},
        rect("top-right", (0, 166), (240, 64), "PortraitRect"),
    ], [
        node("Label", stretch(), [image("pill", [0.07, 0.08, 0.1, 0.82], sliced=True)], [
            node("Icon", rect("left", (12, 0), (44, 44)), [image("money", [0.98, 0.82, 0.25, 1], PreserveAspect=True)]),
            node("Amount", stretch((56, 0, 8, 0)), [text("0$", 36, bold=True)]),
        ]),
    ])
    return node("ShopView", box((0, 0), (1, 1), (0.5, 0.5), (0, -54), (-48, -156)), [
        {"type": "UIShop", "WeaponImage": d + "WeaponImage", "WeaponTitle": d + "WeaponTitle",
         "WeaponPrice": d + "WeaponPrice", "WeaponInfo": d + "WeaponInfo",
         "WeaponPriceGood": [1, 0.9, 0.35, 1], "WeaponPriceBad": [1, 0.3, 0.25, 1],
         "UnlockButton": d + "UnlockButton", "UnlockOff": d + "UnlockOff", "UpgradeButton": d + "UpgradeButton",
         "UpgradeOff": d + "UpgradeOff", "ShopScroll": "ShopView/Row", "ShopContent": "ShopView/Row/ShopContent"},
        box((0, 0), (1, 1), (0.5, 0.5), (0, -93), (-48, -234), "PortraitRect"),
    ], [row, detail, wallet])


def item(weapon):
    wid = weapon["id"]
    return {"ItemID": wid, "ItemName": weapon["name"], "TargetInventoryName": "VantrelMainInventory",
            "TargetEquipmentInventoryName": "VantrelWeaponInventory", "Icon": "Sprites/Items/" + wid,
            "MaximumStack": 1, "Equippable": True, "Consumable": False, "EquippableWeapon": "Weapons/" + wid}


def weapon_like(weapon):
    """The named weapon's template under this weapon's id: the weapon component is found by its
    WeaponID, so the override names the component type the template uses."""
    like = weapon["like"]
    base = read("Weapons/%s.json" % like)
    kind = next(c["type"] for c in base["components"] if c.get("WeaponID") == like)
    return {"template": "Weapons/" + like, "name": weapon["id"],
            "overrides": {"": {kind: {"WeaponID": weapon["id"], "WeaponName": weapon["id"]}}}}


def main():
    weapons = read("weapons.json")["data"]
    bad = [w["id"] for w in weapons if not all(k in w for k in ("title", "name"))]
    bad += [w["id"] for w in weapons
            if "like" not in w and not os.path.exists(os.path.join(ROOT, "Weapons", w["id"] + ".json"))]
    if bad:
        sys.exit("weapons.json: %s need a \"title\", a \"name\" and a template (Weapons/<id>.json or \"like\")"
                 % ", ".join(bad))
    write("UI/ShopView.json", shop_view(weapons))
    for w in weapons:
        write("Items/%s.json" % w["id"], item(w), indent=2)
        if "like" in w:
            write("Weapons/%s.json" % w["id"], weapon_like(w))


if __name__ == "__main__":
    main()
