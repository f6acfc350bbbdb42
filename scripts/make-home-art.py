#!/usr/bin/env python3
"""Writes the home screen's pictures: the skeletons in content/skeletons/ and the icon
recipes in content/icons/ that the content tool paints into textures at build time.

    scripts/make-home-art.py            # writes every file
    scripts/make-home-art.py --check    # fails if a written file would change

Every icon is drawn in skeleton units around the origin, about 1 unit across; the room
backgrounds are 16 x 9 units with the origin at the bottom-left corner. The palette is the
one of scripts/make-skeletons.py (ink outlines, gold, the hearts' pink). Stdlib only.
"""

import importlib.util
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKELETONS = os.path.join(ROOT, "content", "skeletons")
ICONS = os.path.join(ROOT, "content", "icons")

# The attachment helpers and the palette are the ball's and the level objects' own.
_spec = importlib.util.spec_from_file_location(
    "make_skeletons", os.path.join(ROOT, "scripts", "make-skeletons.py"))
art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(art)
att, circle, ellipse, polygon, roundrect = art.att, art.circle, art.ellipse, art.polygon, art.roundrect
INK, WHITE, GOLD, GOLD_SHADE, OUTLINE = art.INK, art.WHITE, art.GOLD, art.GOLD_SHADE, art.OUTLINE

GREEN = "#5BC94B"
GREEN_SHADE = "#3F9A33"
PINK = art.HEART
SKY = "#5BB8F5"
PURPLE = "#8E5BD8"
PURPLE_SHADE = "#6A3FAE"


def rect(w, h, fill, offset=None):
    return att("rect", [fill], offset, width=w, height=h)


def line(points, color, thickness):
    return art.polyline(points, color, thickness)


def arc(radius, start, sweep, fill, inner=0.0, offset=None):
    return att("arc", [fill], offset, radius=radius, inner=inner, start=start, sweep=sweep)


def skeleton(name, parts, skins=None):
    """parts: (slot, attachment) drawn back to front on one bone; skins: extra skins as
    {skin: {slot: attachment}} that replace the default's pictures."""
    slots = [{"name": slot, "bone": "art", "attachment": slot} for slot, _ in parts]
    default = {slot: {slot: a} for slot, a in parts}
    doc = {
        "name": name,
        "bones": [{"name": "root"}, {"name": "art", "parent": "root"}],
        "slots": slots,
        "skins": {"default": default},
        "animations": {"idle": {"duration": 1.0, "bones": {}}},
    }
    for skin, pictures in (skins or {}).items():
        doc["skins"][skin] = {slot: {slot: a} for slot, a in pictures.items()}
    return doc


# --------------------------------------------------------------------------------------------
# Icons


def icon_shop():
    """A shopping bag."""
    body = [(-0.3, 0.14), (0.3, 0.14), (0.34, -0.38), (-0.34, -0.38)]
    return skeleton("icon-shop", [
        ("handle", att("arc", [INK], (0.0, 0.14), radius=0.17, inner=0.11, start=0, sweep=180)),
        ("body", polygon(body, PINK, OUTLINE)),
        ("flap", polygon([(-0.3, 0.14), (0.3, 0.14), (0.31, 0.04), (-0.31, 0.04)], "#E04C72")),
        ("coin", circle(0.11, GOLD, 0.025, offset=(0.0, -0.15))),
    ])


def icon_gift():
    """A gift box with a ribbon and a bow."""
    return skeleton("icon-gift", [
        ("bow_l", ellipse(0.13, 0.08, GOLD, offset=(-0.11, 0.24), rotation=25)),
        ("bow_r", ellipse(0.13, 0.08, GOLD, offset=(0.11, 0.24), rotation=-25)),
        ("box", roundrect(0.62, 0.46, 0.05, SKY, OUTLINE, offset=(0.0, -0.14))),
        ("lid", roundrect(0.72, 0.16, 0.04, "#3A86C2", OUTLINE, offset=(0.0, 0.13))),
        ("ribbon", rect(0.12, 0.62, GOLD, offset=(0.0, -0.08))),
        ("knot", circle(0.06, GOLD_SHADE, offset=(0.0, 0.22))),
    ])


def icon_wheel():
    """The lucky wheel: eight coloured wedges, a hub and the pointer on top."""
    colors = [PINK, GOLD, SKY, GREEN] * 2
    parts = [("rim", circle(0.42, INK))]
    for i, c in enumerate(colors):
        parts.append((f"wedge_{i}", arc(0.38, i * 45.0, 45.0, c)))
    parts += [
        ("hub", circle(0.08, WHITE, 0.03)),
        ("pointer", polygon([(-0.08, 0.47), (0.08, 0.47), (0.0, 0.3)], WHITE, 0.03)),
    ]
    return skeleton("icon-wheel", parts)


def icon_skip():
    """Two forward arrows: skip this level."""
    a = [(-0.34, 0.22), (-0.34, -0.22), (0.0, 0.0)]
    return skeleton("icon-skip", [
        ("back", polygon(a, WHITE, OUTLINE)),
        ("front", polygon([(x + 0.3, y) for x, y in a], WHITE, OUTLINE)),
    ])


def icon_play():
    """The big play mark."""
    return skeleton("icon-play", [
        ("play", polygon([(-0.24, 0.32), (-0.24, -0.32), (0.34, 0.0)], WHITE, OUTLINE)),
    ])


def icon_brush():
    """A paint roller: furnish the room."""
    return skeleton("icon-brush", [
        ("handle", line([(0.0, -0.02), (0.0, -0.42)], INK, 0.09)),
        ("arm", line([(0.34, 0.2), (0.34, 0.06), (0.0, 0.0)], INK, 0.05)),
        ("roller", roundrect(0.6, 0.22, 0.08, PINK, OUTLINE, offset=(0.04, 0.26))),
    ])


def icon_boss():
    """The boss still to come, when its own portrait is not in the game: a horned shadow
    with angry eyes."""
    return skeleton("icon-boss", [
        ("horn_l", polygon([(-0.3, 0.12), (-0.4, 0.44), (-0.12, 0.26)], GOLD, OUTLINE)),
        ("horn_r", polygon([(0.3, 0.12), (0.4, 0.44), (0.12, 0.26)], GOLD, OUTLINE)),
        ("head", circle(0.36, PURPLE, OUTLINE, offset=(0.0, -0.04))),
        ("jaw", ellipse(0.26, 0.1, PURPLE_SHADE, offset=(0.0, -0.24))),
        ("eye_l", polygon([(-0.22, 0.06), (-0.05, 0.0), (-0.2, -0.06)], GOLD)),
        ("eye_r", polygon([(0.22, 0.06), (0.05, 0.0), (0.2, -0.06)], GOLD)),
        ("teeth", polygon([(-0.12, -0.2), (-0.08, -0.28), (-0.04, -0.2), (0.04, -0.2),
                           (0.08, -0.28), (0.12, -0.2)], WHITE)),
    ])


# --------------------------------------------------------------------------------------------
# The ball's room, behind the home screen: one skeleton, one skin per time of day.

def room():
    def scene(wall, wall_band, floor, floor_shade, sky, sun, lamp_glow):
        window_x, window_y = 3.1, 5.2
        return [
            ("wall", rect(16.0, 9.0, wall, offset=(8.0, 4.5))),
            ("band", rect(16.0, 0.5, wall_band, offset=(8.0, 2.55))),
            ("window_frame", roundrect(3.4, 2.6, 0.2, WHITE, 0.06, offset=(window_x, window_y))),
            ("window_sky", roundrect(3.0, 2.2, 0.12, sky, offset=(window_x, window_y))),
            ("window_sun", circle(0.42, sun, offset=(window_x + 0.7, window_y + 0.45))),
            ("window_hill", polygon(hill(window_x - 1.45, window_y - 1.05, 2.9, 0.7), "#6CBF4B")),
            ("window_bar_v", rect(0.1, 2.2, WHITE, offset=(window_x, window_y))),
            ("window_bar_h", rect(3.0, 0.1, WHITE, offset=(window_x, window_y))),
            ("frame", roundrect(1.6, 1.2, 0.1, GOLD, 0.05, offset=(12.9, 5.9))),
            ("frame_picture", roundrect(1.3, 0.9, 0.06, SKY, offset=(12.9, 5.9))),
            ("frame_star", polygon(star(0.28, 0.12, (12.9, 5.9)), GOLD)),
            ("lamp_glow", circle(1.1, lamp_glow, offset=(8.0, 7.3))),
            ("lamp_cord", rect(0.05, 1.2, INK, offset=(8.0, 8.4))),
            ("lamp_shade", polygon([(7.55, 7.55), (8.45, 7.55), (8.25, 7.9), (7.75, 7.9)], GOLD,
                                   0.04)),
            ("floor", rect(16.0, 2.3, floor, offset=(8.0, 1.15))),
            ("floor_edge", rect(16.0, 0.14, floor_shade, offset=(8.0, 2.3))),
            ("rug", ellipse(3.6, 0.55, PINK, offset=(8.0, 1.0))),
            ("rug_inner", ellipse(2.8, 0.38, "#FF9CB0", offset=(8.0, 1.0))),
            ("plant_pot", polygon([(14.2, 2.2), (15.0, 2.2), (14.85, 1.5), (14.35, 1.5)],
                                  "#D9795B", 0.04)),
            ("plant_leaf_1", ellipse(0.22, 0.6, GREEN, offset=(14.4, 2.75), rotation=20)),
            ("plant_leaf_2", ellipse(0.22, 0.6, GREEN_SHADE, offset=(14.8, 2.75), rotation=-20)),
            ("plant_leaf_3", ellipse(0.2, 0.7, GREEN, offset=(14.6, 2.95))),
        ]

    day = scene("#F6E7C8", "#EBD3A6", "#C98F5C", "#A86F42", "#8FD3F4", "#FFE27A", "#FFF3A633")
    evening = scene("#5A4E7A", "#4A3F68", "#8A5D45", "#6E4634", "#F7A46B", "#FFD23A", "#00000000")
    parts = day
    doc = skeleton("home-room", parts)
    doc["skins"]["evening"] = {slot: {slot: a} for slot, a in evening}
    return doc


def hill(x0, y0, width, height, n=16):
    """A rounded hill standing on the line y = y0 from x0 to x0 + width."""
    return [(x0 + width * i / n, y0 + height * math.sin(math.pi * i / n)) for i in range(n + 1)]


def star(r_out, r_in, center, n=5):
    cx, cy = center
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(90 + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# --------------------------------------------------------------------------------------------

def recipe(skeleton_name, size, ppu=None, skin=None, origin=None):
    doc = {"skeleton": skeleton_name}
    if skin:
        doc["skin"] = skin
    doc["size"] = list(size)
    doc["pixelsPerUnit"] = ppu if ppu else min(size)
    if origin:
        doc["origin"] = list(origin)
    return doc


def dump(value):
    return json.dumps(value, indent=1) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    files = {}
    for make in (icon_shop, icon_gift, icon_wheel, icon_skip, icon_play, icon_brush,
                 icon_boss, room):
        doc = make()
        files[os.path.join(SKELETONS, doc["name"] + ".json")] = doc
    for name in ("icon-shop", "icon-gift", "icon-wheel", "icon-skip", "icon-play",
                 "icon-brush"):
        files[os.path.join(ICONS, name + ".json")] = recipe(name, (96, 96), 96)
    files[os.path.join(ICONS, "icon-boss.json")] = recipe("icon-boss", (72, 72), 72)
    files[os.path.join(ICONS, "icon-coin.json")] = recipe("coin", (64, 64), 92)
    for skin, name in ((None, "home-room-day"), ("evening", "home-room-evening")):
        files[os.path.join(ICONS, name + ".json")] = recipe("home-room", (1024, 576), 64, skin,
                                                            (0.0, 0.0))
    stale = []
    for path, doc in files.items():
        text = dump(doc)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, ROOT))
    if stale:
        sys.exit("out of date: " + ", ".join(stale) + " (run scripts/make-home-art.py)")


if __name__ == "__main__":
    main()
