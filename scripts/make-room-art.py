#!/usr/bin/env python3
"""Writes the pictures of the ball's room, the lucky wheel and the store: skeletons in
content/skeletons/ and the icon recipes in content/icons/ that the content tool paints into
textures at build time.

    scripts/make-room-art.py            # writes every file
    scripts/make-room-art.py --check    # fails if a written file would change

Room items are drawn in the units of the room's wall (16 x 9 units over the whole screen,
80 screen units each), so an item painted at 80 pixels a unit stands in the room at its
natural size. The wall leaves the window's glass open: the home screen's sky shows through.
Item names are the pictures' names and the room catalogue's (content/catalogue/theme.json).
Stdlib only; the helpers and palette are the home art's.
"""

import importlib.util
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKELETONS = os.path.join(ROOT, "content", "skeletons")
ICONS = os.path.join(ROOT, "content", "icons")
CATALOGUE = os.path.join(ROOT, "content", "catalogue", "theme.json")

_spec = importlib.util.spec_from_file_location(
    "make_home_art", os.path.join(ROOT, "scripts", "make-home-art.py"))
home = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(home)
art = home.art
att, circle, ellipse, polygon, roundrect = art.att, art.circle, art.ellipse, art.polygon, art.roundrect
rect, line, arc, skeleton, recipe, dump = home.rect, home.line, home.arc, home.skeleton, home.recipe, home.dump
INK, WHITE, GOLD, GOLD_SHADE, OUTLINE, PINK = art.INK, art.WHITE, art.GOLD, art.GOLD_SHADE, art.OUTLINE, art.HEART
GREEN, GREEN_SHADE, SKY = home.GREEN, home.GREEN_SHADE, home.SKY
WOOD, WOOD_SHADE = "#B9784A", "#8C5530"

ITEM_PPU = 80  # pixels a wall unit: the screen's own scale
# The window's glass, open in every wall (the home background's sky behind it).
HOLE = (1.6, 4.1, 4.6, 6.3)


def box(x0, y0, x1, y1, fill):
    return rect(x1 - x0, y1 - y0, fill, offset=((x0 + x1) / 2, (y0 + y1) / 2))


def heart(size, fill, offset=(0.0, 0.0), outline=0.0):
    pts = [(x + offset[0], y + offset[1]) for x, y in art.heart_points(size)]
    return polygon(pts, fill, outline)


def star(r_out, r_in, center, fill):
    return polygon(home.star(r_out, r_in, center), fill)


# --------------------------------------------------------------------------------------------
# Walls: 16 x 9 units, origin bottom-left.

def wall(name, paint, band, floor, floor_shade, rug, rug_inner, pattern, pattern_color):
    x0, y0, x1, y1 = HOLE
    parts = [
        ("wall_l", box(0.0, 0.0, x0, 9.0, paint)),
        ("wall_r", box(x1, 0.0, 16.0, 9.0, paint)),
        # Overlapping a little: abutting edges would leave a seam of half-covered pixels.
        ("wall_t", box(x0 - 0.05, y1, x1 + 0.05, 9.0, paint)),
        ("wall_b", box(x0 - 0.05, 0.0, x1 + 0.05, y0, paint)),
    ]
    # Patterns stay off the glass and off the window frame around it.
    def clear(px, py, r):
        return not (x0 - 0.25 - r < px < x1 + 0.25 + r and y0 - 0.35 - r < py < y1 + 0.25 + r)
    if pattern == "stripes":
        for i, x in enumerate([0.6 + 1.2 * k for k in range(14)]):
            for (a, b) in ((2.8, 9.0),):
                if x0 - 0.5 < x < x1 + 0.5:
                    parts.append((f"stripe_{i}_t", box(x - 0.2, y1 + 0.25, x + 0.2, b, pattern_color)))
                    parts.append((f"stripe_{i}_b", box(x - 0.2, a, x + 0.2, y0 - 0.35, pattern_color)))
                else:
                    parts.append((f"stripe_{i}", box(x - 0.2, a, x + 0.2, b, pattern_color)))
    elif pattern == "dots":
        k = 0
        for row in range(6):
            for col in range(17):
                px = 0.5 + col * 1.0 + (0.5 if row % 2 else 0.0)
                py = 3.4 + row * 1.0
                if px < 16.0 and clear(px, py, 0.12):
                    parts.append((f"dot_{k}", circle(0.12, pattern_color, offset=(px, py))))
                    k += 1
    parts += [
        ("band", box(0.0, 2.3, 16.0, 2.8, band)),
        ("frame_l", box(x0 - 0.2, y0 - 0.2, x0, y1 + 0.2, WHITE)),
        ("frame_r", box(x1, y0 - 0.2, x1 + 0.2, y1 + 0.2, WHITE)),
        ("frame_t", box(x0, y1, x1, y1 + 0.2, WHITE)),
        ("frame_b", box(x0, y0 - 0.2, x1, y0, WHITE)),
        ("sill", roundrect(3.8, 0.22, 0.08, "#E8E8F0", 0.03, offset=((x0 + x1) / 2, y0 - 0.28))),
        ("rod", line([(x0 - 0.7, y1 + 0.45), (x1 + 0.7, y1 + 0.45)], WOOD_SHADE, 0.09)),
        ("rod_l", circle(0.1, WOOD_SHADE, offset=(x0 - 0.75, y1 + 0.45))),
        ("rod_r", circle(0.1, WOOD_SHADE, offset=(x1 + 0.75, y1 + 0.45))),
        ("floor", box(0.0, 0.0, 16.0, 2.3, floor)),
        ("floor_edge", box(0.0, 2.16, 16.0, 2.3, floor_shade)),
    ]
    for i, x in enumerate([1.5 + 2.6 * k for k in range(6)]):
        parts.append((f"plank_{i}", line([(x, 0.0), (x + 0.5, 2.16)], floor_shade, 0.035)))
    parts += [
        ("rug", ellipse(3.6, 0.55, rug, offset=(8.0, 1.0))),
        ("rug_inner", ellipse(2.8, 0.38, rug_inner, offset=(8.0, 1.0))),
    ]
    return skeleton("room-" + name.lower(), parts)


WALLS = [
    ("Tuong0", 0, dict(paint="#5A4E7A", band="#4A3F68", floor="#8A5D45", floor_shade="#6E4634",
                       rug=PINK, rug_inner="#FF9CB0", pattern=None, pattern_color=None)),
    ("Tuong1", 800, dict(paint="#8FD9C0", band="#5FB89C", floor="#D9A66E", floor_shade="#B5834F",
                         rug=SKY, rug_inner="#A8DDFB", pattern="stripes", pattern_color="#A6E3CF")),
    ("Tuong2", 1500, dict(paint="#F4B6C8", band="#E08AA6", floor="#6E4A3A", floor_shade="#523428",
                          rug=GOLD, rug_inner="#FFE9A0", pattern="dots", pattern_color="#FFFFFF")),
]


# --------------------------------------------------------------------------------------------
# Beds: origin at the middle of the floor line they stand on, about 3.4 x 1.8 units.

def bed(name, frame, frame_shade, blanket, blanket_shade, head):
    parts = [
        ("leg_l", box(-1.62, -0.05, -1.42, 0.35, frame_shade)),
        ("leg_r", box(1.42, -0.05, 1.62, 0.35, frame_shade)),
        ("base", roundrect(3.3, 0.35, 0.08, frame, OUTLINE, offset=(0.0, 0.48))),
        ("mattress", roundrect(3.0, 0.32, 0.12, WHITE, OUTLINE, offset=(0.1, 0.8))),
        ("blanket", roundrect(2.3, 0.5, 0.16, blanket, OUTLINE, offset=(0.45, 0.82))),
        ("fold", roundrect(0.3, 0.52, 0.12, blanket_shade, offset=(-0.55, 0.83))),
        ("pillow", ellipse(0.42, 0.2, "#F4F4FA", offset=(-1.05, 1.1), outline=OUTLINE)),
        ("foot", roundrect(0.22, 1.0, 0.08, frame, OUTLINE, offset=(1.6, 0.75))),
    ]
    parts += head(frame, frame_shade)
    return skeleton("room-" + name.lower(), parts)


def plain_head(frame, shade):
    return [("head", roundrect(0.28, 1.7, 0.1, frame, OUTLINE, offset=(-1.6, 1.05))),
            ("knob", circle(0.14, shade, OUTLINE, offset=(-1.6, 1.95)))]


def heart_head(frame, shade):
    return [("head", roundrect(0.28, 1.6, 0.1, frame, OUTLINE, offset=(-1.6, 1.0))),
            ("heart", heart(0.9, PINK, (-1.6, 1.25), OUTLINE))]


def royal_head(frame, shade):
    crown = [(-1.95, 1.7), (-1.95, 2.25), (-1.78, 2.0), (-1.6, 2.35), (-1.42, 2.0),
             (-1.25, 2.25), (-1.25, 1.7)]
    return [("head", roundrect(0.34, 1.7, 0.1, frame, OUTLINE, offset=(-1.6, 1.0))),
            ("crown", polygon(crown, GOLD, OUTLINE)),
            ("gem", circle(0.07, PINK, offset=(-1.6, 1.95)))]


BEDS = [
    ("Giuong0", 0, (WOOD, WOOD_SHADE, SKY, "#3A86C2", plain_head)),
    ("Giuong1", 1200, ("#F7A8C0", "#D97896", "#FFF0F5", "#FFD0DE", heart_head)),
    ("Giuong2", 2500, (GOLD, GOLD_SHADE, "#8E5BD8", "#6A3FAE", royal_head)),
]


# --------------------------------------------------------------------------------------------
# Curtains: one half, origin at its centre, 0.8 x 3.2 units (its height follows the room).

def curtain(name, cloth, fold, trim, marks):
    parts = [
        ("cloth", polygon([(-0.4, 1.6), (0.4, 1.6), (0.34, -0.2), (0.4, -1.6), (-0.4, -1.6),
                           (-0.3, -0.2)], cloth, OUTLINE)),
        ("fold_1", line([(-0.13, 1.55), (-0.1, -1.55)], fold, 0.07)),
        ("fold_2", line([(0.15, 1.55), (0.12, -1.55)], fold, 0.07)),
        ("tie", roundrect(0.78, 0.14, 0.06, trim, OUTLINE, offset=(0.02, -0.2))),
        ("ring_l", circle(0.07, WOOD_SHADE, offset=(-0.25, 1.62))),
        ("ring_r", circle(0.07, WOOD_SHADE, offset=(0.25, 1.62))),
    ]
    for i, (x, y) in enumerate(marks):
        if name == "Rem1":
            parts.append((f"mark_{i}", star(0.1, 0.045, (x, y), trim)))
        else:
            parts.append((f"mark_{i}", circle(0.06, trim, offset=(x, y))))
    return skeleton("room-" + name.lower(), parts)


_MARKS = [(-0.2, 1.1), (0.18, 0.7), (-0.15, 0.25), (0.2, -0.7), (-0.18, -1.15), (0.05, 1.35)]
CURTAINS = [
    ("Rem0", 0, ("#E0504A", "#B8323A", GOLD, [])),
    ("Rem1", 400, ("#3A6FC2", "#2A5296", GOLD, _MARKS)),
    ("Rem2", 900, ("#5BC94B", "#3F9A33", WHITE, _MARKS)),
]


# --------------------------------------------------------------------------------------------
# Ceiling lamps (the central decoration): origin at the ceiling, hanging down 2.2 units.

def lamp(name, kind):
    parts = [("glow", circle(0.85, "#FFF3A633", offset=(0.0, -1.55))),
             ("cord", box(-0.025, -1.0, 0.025, 0.0, INK))]
    if kind == "shade":
        parts += [("shade", polygon([(-0.48, -1.55), (0.48, -1.55), (0.26, -1.0), (-0.26, -1.0)],
                                    GOLD, OUTLINE)),
                  ("bulb", circle(0.14, "#FFF8D0", offset=(0.0, -1.6)))]
    elif kind == "chandelier":
        parts += [("bar", roundrect(1.2, 0.12, 0.05, GOLD_SHADE, OUTLINE, offset=(0.0, -1.05))),
                  ("hub", circle(0.12, GOLD, OUTLINE, offset=(0.0, -1.05)))]
        for i, x in enumerate((-0.55, 0.0, 0.55)):
            parts += [(f"candle_{i}", roundrect(0.12, 0.32, 0.04, WHITE, OUTLINE,
                                                offset=(x, -0.85))),
                      (f"flame_{i}", ellipse(0.06, 0.1, "#FFB020", offset=(x, -0.6)))]
        parts += [("drop", polygon([(0.0, -1.15), (0.1, -1.35), (0.0, -1.55), (-0.1, -1.35)],
                                   "#BFEFFF", OUTLINE))]
    else:  # paper lantern
        parts += [("lantern", ellipse(0.42, 0.36, "#E0504A", offset=(0.0, -1.4),
                                      outline=OUTLINE)),
                  ("rib_1", ellipse(0.22, 0.35, "#B8323A", offset=(0.0, -1.4))),
                  ("cap_t", roundrect(0.32, 0.1, 0.03, GOLD, OUTLINE, offset=(0.0, -1.02))),
                  ("cap_b", roundrect(0.32, 0.1, 0.03, GOLD, OUTLINE, offset=(0.0, -1.78))),
                  ("tassel", box(-0.03, -2.1, 0.03, -1.82, GOLD))]
    return skeleton("room-" + name.lower(), parts)


LAMPS = [("Den0", 0, ("shade",)), ("Den1", 600, ("chandelier",)), ("Den2", 1200, ("lantern",))]


# --------------------------------------------------------------------------------------------
# Floor things on the left and right: origin at the middle of the line they stand on.

def pot(leaves):
    return [("pot", polygon([(-0.4, 0.7), (0.4, 0.7), (0.3, 0.0), (-0.3, 0.0)], "#D9795B",
                            OUTLINE)),
            ("pot_rim", roundrect(0.92, 0.16, 0.05, "#C2633F", OUTLINE, offset=(0.0, 0.72)))] + leaves


def plant():
    return skeleton("room-trai0", pot([
        ("leaf_1", ellipse(0.2, 0.6, GREEN, offset=(-0.25, 1.35), rotation=25, outline=OUTLINE)),
        ("leaf_2", ellipse(0.2, 0.6, GREEN_SHADE, offset=(0.25, 1.35), rotation=-25,
                           outline=OUTLINE)),
        ("leaf_3", ellipse(0.2, 0.75, GREEN, offset=(0.0, 1.55), outline=OUTLINE)),
    ]))


def teddy():
    brown, light = "#B07A4F", "#E2B98C"
    return skeleton("room-trai1", [
        ("ear_l", circle(0.16, brown, OUTLINE, offset=(-0.3, 1.45))),
        ("ear_r", circle(0.16, brown, OUTLINE, offset=(0.3, 1.45))),
        ("body", ellipse(0.42, 0.46, brown, offset=(0.0, 0.48), outline=OUTLINE)),
        ("belly", ellipse(0.26, 0.3, light, offset=(0.0, 0.44))),
        ("foot_l", ellipse(0.16, 0.12, light, offset=(-0.26, 0.08), outline=OUTLINE)),
        ("foot_r", ellipse(0.16, 0.12, light, offset=(0.26, 0.08), outline=OUTLINE)),
        ("head", circle(0.36, brown, OUTLINE, offset=(0.0, 1.18))),
        ("muzzle", ellipse(0.16, 0.12, light, offset=(0.0, 1.08))),
        ("nose", ellipse(0.06, 0.045, INK, offset=(0.0, 1.13))),
        ("eye_l", circle(0.045, INK, offset=(-0.13, 1.26))),
        ("eye_r", circle(0.045, INK, offset=(0.13, 1.26))),
        ("bow", polygon([(-0.2, 0.88), (0.0, 0.8), (-0.2, 0.72), (0.2, 0.88), (0.0, 0.8),
                         (0.2, 0.72)], PINK)),
    ])


def floor_lamp():
    return skeleton("room-trai2", [
        ("glow", circle(0.7, "#FFF3A633", offset=(0.0, 2.0))),
        ("foot", ellipse(0.36, 0.08, INK, offset=(0.0, 0.05))),
        ("pole", box(-0.04, 0.05, 0.04, 1.85, INK)),
        ("shade", polygon([(-0.42, 1.75), (0.42, 1.75), (0.26, 2.3), (-0.26, 2.3)], "#FF9CB0",
                          OUTLINE)),
    ])


def cactus():
    return skeleton("room-phai0", pot([
        ("stem", roundrect(0.34, 1.2, 0.17, GREEN, OUTLINE, offset=(0.0, 1.25))),
        ("arm_l", roundrect(0.2, 0.5, 0.1, GREEN, OUTLINE, offset=(-0.3, 1.35))),
        ("arm_r", roundrect(0.2, 0.42, 0.1, GREEN, OUTLINE, offset=(0.3, 1.5))),
        ("flower", circle(0.1, PINK, offset=(0.0, 1.88))),
    ]))


def bookshelf():
    parts = [("case", roundrect(1.3, 2.0, 0.06, WOOD, OUTLINE, offset=(0.0, 1.0))),
             ("shelf_1", box(-0.6, 0.66, 0.6, 0.72, WOOD_SHADE)),
             ("shelf_2", box(-0.6, 1.32, 0.6, 1.38, WOOD_SHADE))]
    colors = [PINK, SKY, GOLD, GREEN, "#8E5BD8", "#E0504A"]
    for row, y in enumerate((0.1, 0.72, 1.38)):
        x = -0.52
        for i in range(5):
            w = 0.14 + 0.04 * ((i + row) % 3)
            h = 0.42 + 0.08 * ((i * 2 + row) % 3)
            parts.append((f"book_{row}_{i}", box(x, y, x + w, y + h, colors[(i + row * 2) % 6])))
            x += w + 0.05
    return skeleton("room-phai1", parts)


def globe():
    return skeleton("room-phai2", [
        ("foot", ellipse(0.34, 0.08, WOOD_SHADE, offset=(0.0, 0.06))),
        ("stand", box(-0.05, 0.06, 0.05, 0.55, WOOD_SHADE)),
        ("ring", att("arc", [GOLD_SHADE], (0.0, 1.05), radius=0.62, inner=0.54, start=200,
                     sweep=180)),
        ("ball", circle(0.5, SKY, OUTLINE, offset=(0.0, 1.05))),
        ("land_1", ellipse(0.2, 0.14, GREEN, offset=(-0.15, 1.2), rotation=20)),
        ("land_2", ellipse(0.16, 0.22, GREEN, offset=(0.2, 0.9), rotation=-15)),
    ])


LEFT = [("Trai0", 0, plant), ("Trai1", 500, teddy), ("Trai2", 900, floor_lamp)]
RIGHT = [("Phai0", 0, cactus), ("Phai1", 700, bookshelf), ("Phai2", 1100, globe)]


# --------------------------------------------------------------------------------------------
# Paintings: origin at the centre, about 1.8 x 1.4 units.

def painting(name, frame, picture):
    parts = [("frame", roundrect(1.8, 1.4, 0.1, frame, OUTLINE)),
             ("canvas", roundrect(1.45, 1.05, 0.06, picture[0]))]
    parts += picture[1]
    return skeleton("room-" + name.lower(), parts)


PAINTINGS = [
    ("Tranh0", 0, (GOLD, (SKY, [("star", star(0.32, 0.14, (0.0, 0.0), GOLD))]))),
    ("Tranh1", 500, (WOOD, ("#BFE6FA", [
        ("sun", circle(0.15, GOLD, offset=(0.42, 0.25))),
        ("hill_back", polygon([(-0.72, -0.52), (-0.25, 0.2), (0.2, -0.52)], "#8E9BB8")),
        ("hill_front", polygon([(-0.2, -0.52), (0.3, 0.05), (0.72, -0.52)], GREEN_SHADE)),
        ("snow", polygon([(-0.25, 0.2), (-0.36, 0.07), (-0.14, 0.07)], WHITE)),
    ]))),
    ("Tranh2", 1000, ("#8E5BD8", ("#FFE9F0", [
        ("ball", circle(0.36, "#F7C531", OUTLINE, offset=(0.0, -0.02))),
        ("eye_l", circle(0.05, INK, offset=(-0.12, 0.06))),
        ("eye_r", circle(0.05, INK, offset=(0.12, 0.06))),
        ("smile", att("arc", [INK], (0.0, -0.06), radius=0.14, inner=0.1, start=200,
                      sweep=140)),
        ("cheek_l", circle(0.05, "#FF8C8C", offset=(-0.22, -0.08))),
        ("cheek_r", circle(0.05, "#FF8C8C", offset=(0.22, -0.08))),
    ]))),
]


# --------------------------------------------------------------------------------------------
# The lucky wheel: ten wedges, the first centred at the top, the others counter-clockwise
# (the wheel turns clockwise, bringing them up in turn).

WHEEL_COLORS = [GOLD, PINK, SKY, GREEN, "#FF9E3D", "#8E5BD8", GOLD, PINK, SKY, GREEN]


def wheel():
    parts = [("rim", circle(2.3, INK)), ("rim_light", circle(2.22, "#FFE9A0"))]
    for i, c in enumerate(WHEEL_COLORS):
        parts.append((f"wedge_{i}", arc(2.1, 90.0 + 36.0 * i - 18.0, 36.0, c)))
    for i in range(10):
        a = math.radians(90.0 + 36.0 * i - 18.0)
        parts.append((f"line_{i}", line([(0.0, 0.0), (2.1 * math.cos(a), 2.1 * math.sin(a))],
                                        WHITE, 0.04)))
        parts.append((f"peg_{i}", circle(0.07, WHITE, 0.02, offset=(2.16 * math.cos(a),
                                                                    2.16 * math.sin(a)))))
    parts += [("hub", circle(0.36, WHITE, OUTLINE)), ("hub_dot", circle(0.16, GOLD, OUTLINE))]
    return skeleton("spin-wheel", parts)


def pointer():
    return skeleton("spin-pointer", [
        ("pointer", polygon([(-0.3, 0.4), (0.3, 0.4), (0.0, -0.42)], "#E0504A", 0.05)),
        ("shine", circle(0.09, WHITE, offset=(0.0, 0.2))),
    ])


def coin_disc(r, offset):
    return [circle(r, GOLD, 0.05, offset=offset), circle(r * 0.7, GOLD_SHADE, offset=offset),
            circle(r * 0.55, GOLD, offset=offset)]


def icon_coin_big():
    parts = []
    for i, (x, y) in enumerate([(-0.18, -0.2), (0.2, -0.16), (0.0, 0.16)]):
        for j, a in enumerate(coin_disc(0.24, (x, y))):
            parts.append((f"coin_{i}_{j}", a))
    return skeleton("icon-coin-big", parts)


def icon_heart_big():
    return skeleton("icon-heart-big", [
        ("back", heart(0.62, "#E04C72", (0.16, -0.06), 0.04)),
        ("front", heart(0.7, PINK, (-0.12, -0.14), 0.04)),
    ])


def icon_coin_heart():
    parts = [(f"coin_{j}", a) for j, a in enumerate(coin_disc(0.24, (-0.16, 0.1)))]
    parts.append(("heart", heart(0.58, PINK, (0.16, -0.24), 0.04)))
    return skeleton("icon-coin-heart", parts)


def icon_selected():
    return skeleton("icon-selected", [
        ("disc", circle(0.42, GREEN, 0.05)),
        ("tick", line([(-0.2, 0.0), (-0.05, -0.16), (0.22, 0.15)], WHITE, 0.1)),
    ])


def icon_gift_skin():
    """The skin prize's stand-in until the won skin's avatar is loaded: a ball with a bow."""
    return skeleton("icon-skin", [
        ("ball", circle(0.36, "#F7C531", 0.04)),
        ("bow_l", ellipse(0.14, 0.08, PINK, offset=(-0.12, 0.38), rotation=25)),
        ("bow_r", ellipse(0.14, 0.08, PINK, offset=(0.12, 0.38), rotation=-25)),
        ("eye_l", circle(0.05, INK, offset=(-0.12, 0.05))),
        ("eye_r", circle(0.05, INK, offset=(0.12, 0.05))),
    ])


# --------------------------------------------------------------------------------------------

def main():
    check = "--check" in sys.argv[1:]
    files = {}
    catalogue = {key: [] for key in ("wall", "bed", "curtains", "deco_right", "deco_left",
                                     "deco", "paint")}

    def item(name, price, list_key, doc, size, origin):
        files[os.path.join(SKELETONS, doc["name"] + ".json")] = doc
        ppu = 64 if list_key == "wall" else ITEM_PPU
        files[os.path.join(ICONS, name + ".json")] = recipe(doc["name"], size, ppu, None, origin)
        catalogue[list_key].append({"sprite_name": name, "price": price})

    for name, price, colors in WALLS:
        item(name, price, "wall", wall(name, **colors), (1024, 576), (0.0, 0.0))
    for name, price, args in BEDS:
        item(name, price, "bed", bed(name, *args), (328, 208), (0.5, 0.05))
    for name, price, args in CURTAINS:
        item(name, price, "curtains", curtain(name, *args), (72, 264), (0.5, 0.5))
    for name, price, args in LAMPS:
        item(name, price, "deco", lamp(name, *args), (160, 208), (0.5, 1.0))
    for name, price, make in LEFT:
        item(name, price, "deco_left", make(), (120, 200), (0.5, 0.03))
    for name, price, make in RIGHT:
        item(name, price, "deco_right", make(), (120, 176), (0.5, 0.03))
    for name, price, args in PAINTINGS:
        item(name, price, "paint", painting(name, *args), (152, 120), (0.5, 0.5))

    for make, size, ppu in ((wheel, 480, 100), (pointer, 72, 80), (icon_coin_big, 96, 96),
                            (icon_heart_big, 96, 96), (icon_coin_heart, 96, 96),
                            (icon_selected, 64, 64), (icon_gift_skin, 96, 96)):
        doc = make()
        files[os.path.join(SKELETONS, doc["name"] + ".json")] = doc
        files[os.path.join(ICONS, doc["name"] + ".json")] = recipe(doc["name"], (size, size), ppu)

    stale = []
    for path, doc in list(files.items()) + [(CATALOGUE, catalogue)]:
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
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, ROOT))
    if stale:
        sys.exit("out of date: " + ", ".join(stale) + " (run scripts/make-room-art.py)")


if __name__ == "__main__":
    main()
