#!/usr/bin/env python3
"""Writes the skeletons of the ball, its effects and the level objects into content/skeletons/.

The ball's skins come from content/skins/skins.json, so a new or recoloured skin there only
needs this script run again (and the avatars rebuilt) to match in game. Stdlib only.

    scripts/make-skeletons.py            # writes every file
    scripts/make-skeletons.py --check    # fails if a written file would change

Skeleton units: the ball is 1 unit across with its centre at the origin; the house, the coin,
the star and the flag stand on the origin (y = 0 is the ground) unless noted. See
docs/skeleton-format.md for the format.
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "content", "skeletons")
SKINS_FILE = os.path.join(ROOT, "content", "skins", "skins.json")

INK = "#1E1E2A"  # the avatars' ink: pupils, mouths, outlines
WHITE = "#FFFFFF"
GOLD = "#FFD23A"
GOLD_SHADE = "#E0A21C"
SPARK = "#FFF3A6"
HEART = "#FF6F91"
MOUTH_INSIDE = "#B8323A"
GLOVE = "#FFFFFF"
OUTLINE = 0.035  # ink outline width of the ball and its props

# --------------------------------------------------------------------------------------------
# Geometry helpers (all in skeleton units, y up)


def r4(v):
    v = round(float(v), 4)
    return 0.0 if v == 0 else v


def flat(points):
    out = []
    for x, y in points:
        out += [r4(x), r4(y)]
    return out


def circle_points(r, n=48, cx=0.0, cy=0.0):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n))
            for i in range(n)]


def clip(poly, nx, ny, d, keep_above):
    """Sutherland-Hodgman against the line n.p = d; keeps n.p >= d (or <= d)."""
    def inside(p):
        s = nx * p[0] + ny * p[1] - d
        return s >= 0 if keep_above else s <= 0

    out = []
    for i, cur in enumerate(poly):
        prev = poly[i - 1]
        if inside(cur):
            if not inside(prev):
                out.append(cross(prev, cur, nx, ny, d))
            out.append(cur)
        elif inside(prev):
            out.append(cross(prev, cur, nx, ny, d))
    return out


def cross(a, b, nx, ny, d):
    sa = nx * a[0] + ny * a[1] - d
    sb = nx * b[0] + ny * b[1] - d
    t = sa / (sa - sb)
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def strip(r, normal_deg, d0, d1, n=64):
    """The part of the circle of radius r between two parallel chords: d0 <= n.p <= d1.
    A chord region rotated about the centre stays inside the circle, so rolling patterns
    built from these never leave the ball."""
    nx, ny = math.cos(math.radians(normal_deg)), math.sin(math.radians(normal_deg))
    poly = clip(circle_points(r, n), nx, ny, d0, True)
    return clip(poly, nx, ny, d1, False)


def star_points(n, r_out, r_in, rot=90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def heart_points(size, n=28):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x * size / 32.0, (y + 2) * size / 32.0))
    return pts


def drop_points(r):
    """A drop: round at the bottom, a point on top."""
    return [(0.0, 2.1 * r)] + arc_points(r, 20, -200, 14)


def arc_points(r, start_deg, end_deg, n=10, cx=0.0, cy=0.0):
    return [(cx + r * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / n)),
             cy + r * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / n)))
            for i in range(n + 1)]


# --------------------------------------------------------------------------------------------
# Attachments


def att(kind, colors, offset=None, rotation=0.0, points=None, **params):
    a = {"kind": kind}
    if params:
        a["params"] = {k: r4(v) for k, v in params.items()}
    a["colors"] = list(colors)
    if offset and (offset[0] or offset[1]):
        a["offset"] = [r4(offset[0]), r4(offset[1])]
    if rotation:
        a["rotation"] = r4(rotation)
    if points is not None:
        a["points"] = flat(points)
    return a


def circle(radius, fill, outline=0.0, line=INK, offset=None):
    if outline:
        return att("circle", [fill, line], offset, radius=radius, outline=outline)
    return att("circle", [fill], offset, radius=radius)


def ellipse(rx, ry, fill, offset=None, rotation=0.0, outline=0.0, line=INK):
    if outline:
        return att("ellipse", [fill, line], offset, rotation, radiusX=rx, radiusY=ry,
                   outline=outline)
    return att("ellipse", [fill], offset, rotation, radiusX=rx, radiusY=ry)


def polygon(points, fill, outline=0.0, line=INK, offset=None, rotation=0.0):
    if outline:
        return att("polygon", [fill, line], offset, rotation, points, outline=outline)
    return att("polygon", [fill], offset, rotation, points)


def polyline(points, color, thickness, offset=None, closed=False):
    params = {"thickness": thickness}
    if closed:
        params["closed"] = 1
    return att("line", [color], offset, 0.0, points, **params)


def roundrect(w, h, corner, fill, outline=0.0, line=INK, offset=None, rotation=0.0):
    if outline:
        return att("roundrect", [fill, line], offset, rotation, width=w, height=h,
                   corner=corner, outline=outline)
    return att("roundrect", [fill], offset, rotation, width=w, height=h, corner=corner)


def alpha(hex_color, a):
    """#RRGGBB plus an alpha in 0..1 as #RRGGBBAA."""
    return "%s%02X" % (hex_color[:7], max(0, min(255, int(round(a * 255)))))


# --------------------------------------------------------------------------------------------
# Animations


class Anim:
    def __init__(self, duration):
        self.duration = duration
        self.bones = {}
        self.slots = {}
        self.channels = {}
        self.events = []

    @staticmethod
    def _key(t, curve, **fields):
        k = {"time": r4(t)}
        for name, v in fields.items():
            k[name] = r4(v) if isinstance(v, (int, float)) else v
        if curve and curve != "linear":
            k["curve"] = curve
        return k

    def _bone(self, bone, timeline, keys):
        tl = self.bones.setdefault(bone, {})
        tl[timeline] = keys
        return self

    def translate(self, bone, keys):
        """keys: (t, x, y[, curve])"""
        return self._bone(bone, "translate", [
            self._key(k[0], k[3] if len(k) > 3 else None, x=k[1], y=k[2]) for k in keys])

    def rotate(self, bone, keys):
        """keys: (t, degrees[, curve])"""
        return self._bone(bone, "rotate", [
            self._key(k[0], k[2] if len(k) > 2 else None, value=k[1]) for k in keys])

    def scale(self, bone, keys):
        """keys: (t, sx, sy[, curve])"""
        return self._bone(bone, "scale", [
            self._key(k[0], k[3] if len(k) > 3 else None, x=k[1], y=k[2]) for k in keys])

    def squash(self, bone, anchor, keys):
        """Scales `bone` while the point `anchor` of it stays put (the foot on the ground,
        the side on a wall): a scale key plus the translate that holds the anchor."""
        ax, ay = anchor
        self.scale(bone, keys)
        return self.translate(bone, [
            (k[0], ax * (1 - k[1]), ay * (1 - k[2])) + tuple(k[3:]) for k in keys])

    def attach(self, slot, keys):
        """keys: (t, name or None)"""
        self.slots.setdefault(slot, {})["attachment"] = [
            {"time": r4(t), "name": n} for t, n in keys]
        return self

    def color(self, slot, keys):
        """keys: (t, #RRGGBBAA[, curve])"""
        self.slots.setdefault(slot, {})["color"] = [
            self._key(k[0], k[2] if len(k) > 2 else None, color=k[1]) for k in keys]
        return self

    def chan(self, name, keys):
        """keys: (t, value[, curve])"""
        self.channels[name] = [
            self._key(k[0], k[2] if len(k) > 2 else None, value=k[1]) for k in keys]
        return self

    def event(self, t, name, **payload):
        e = {"time": r4(t), "name": name}
        e.update(payload)
        self.events.append(e)
        return self

    def to_json(self):
        out = {"duration": r4(self.duration)}
        if self.bones:
            out["bones"] = self.bones
        if self.slots:
            out["slots"] = self.slots
        if self.channels:
            out["channels"] = self.channels
        if self.events:
            out["events"] = sorted(self.events, key=lambda e: e["time"])
        return out


def blink(at, length=0.1, base=1.0):
    """eyeOpen keys of one blink starting at `at`."""
    return [(at, base), (at + length * 0.45, 0.0), (at + length, base)]


def fade(slot_color, keys):
    """Colour keys that only change alpha: keys (t, alpha[, curve])."""
    return [(k[0], alpha(slot_color, k[1])) + tuple(k[2:]) for k in keys]


# --------------------------------------------------------------------------------------------
# The ball

R = 0.5
BOTTOM = (0.0, -R)
CENTRE = (0.0, 0.0)
RIGHT = (R, 0.0)
EYE_R = 0.1
EYE_STRETCH = 1.22  # the eye bones' y scale: eyes a little taller than wide, as on the avatars
LOOK = 0.55  # pupils turned towards the running direction (+x)


def load_skins():
    with open(SKINS_FILE, encoding="utf-8") as f:
        doc = json.load(f)
    skins = doc.get("skins")
    if not isinstance(skins, list) or not skins:
        sys.exit("content/skins/skins.json: expected a non-empty 'skins' list")
    for s in skins:
        for field in ("skin", "body", "shade", "cheek"):
            if field not in s:
                sys.exit("content/skins/skins.json: skin %r lacks '%s'" % (s.get("skin"), field))
    return skins


PATTERN_SLOTS = ["pattern_%d" % i for i in range(1, 6)]
# The avatars' dots, in ball units (avatar pixels / 112, y flipped).
DOTS = [(-0.268, -0.25), (0.25, -0.286), (0.0, -0.375), (-0.357, 0.071), (0.357, 0.036)]
PATTERN_R = R - OUTLINE * 0.5  # patterns end under the rim


def pattern_attachments(kind, color):
    """slot -> attachment for the rolling pattern of a skin."""
    if kind == "stripes":
        # Three slanted stripes, as on the avatar, as chord regions so they roll in the ball.
        c = alpha(color, 0.8)
        out = {}
        for i, d in enumerate((-0.262, 0.0, 0.262)):
            out[PATTERN_SLOTS[i]] = polygon(strip(PATTERN_R, 77.2, d - 0.036, d + 0.036), c)
        return out
    if kind == "dots":
        return {PATTERN_SLOTS[i]: circle(0.054, color, offset=p) for i, p in enumerate(DOTS)}
    if kind == "band":
        return {PATTERN_SLOTS[0]: polygon(strip(PATTERN_R, 90.0, 0.268, 0.375), color)}
    return {}


def plain_marks(shade):
    """Plain skins still need something that turns when the ball rolls: two soft seams."""
    c = alpha(shade, 0.7)
    return {PATTERN_SLOTS[i]: att("arc", [c], radius=0.43, inner=0.385, start=start, sweep=55)
            for i, start in enumerate((195.0, 15.0))}


def ball_skin(s):
    body, shade, cheek = s["body"], s["shade"], s["cheek"]
    skin = {
        "shade": {"shade": circle(R, shade)},
        # The lit part, shifted up and back like the avatars' so a crescent of shade shows.
        "body": {"body": circle(0.455, body, offset=(-0.036, 0.045))},
        "cheek_l": {"cheek": ellipse(0.066, 0.04, alpha(cheek, 0.7), offset=(-0.255, -0.075))},
        "cheek_r": {"cheek": ellipse(0.066, 0.04, alpha(cheek, 0.7), offset=(0.285, -0.075))},
    }
    pattern = pattern_attachments(s.get("pattern", ""), s.get("pattern_color", WHITE))
    if not pattern:
        pattern = plain_marks(shade)
    # Every skin names all pattern slots: a slot a skin leaves out would show the default
    # skin's piece, so unused ones get a shape of zero size, which draws nothing.
    for slot in PATTERN_SLOTS:
        skin[slot] = {"pattern": pattern.get(slot, circle(0.0, WHITE))}
    return skin


def ball_shared():
    """Attachments every skin shares: eyes, mouths, the rim, effects and props."""
    eye = att("eye", [WHITE, INK, INK], radius=EYE_R, pupil=0.056, pupilY=0.012, shine=0.02,
              outline=0.016)
    happy = polyline(arc_points(0.075, 200, -20, 10, 0, -0.035), INK, 0.034)
    sad = att("eye", [WHITE, INK, INK], radius=EYE_R, pupil=0.05, pupilY=-0.035, shine=0.016,
              open=0.78, outline=0.016)
    star = polygon(star_points(5, 0.11, 0.05), GOLD, 0.018)
    hurt_l = polyline([(-0.06, 0.06), (0.06, 0.0), (-0.06, -0.06)], INK, 0.034)
    hurt_r = polyline([(0.06, 0.06), (-0.06, 0.0), (0.06, -0.06)], INK, 0.034)
    mouth_at = (0.015, -0.135)
    return {
        # Cartoon gloves: white mitts read as hands on every skin, and apart from the body.
        "hand_l": {"hand": ellipse(0.1, 0.092, GLOVE, outline=OUTLINE * 0.85)},
        "hand_r": {"hand": ellipse(0.1, 0.092, GLOVE, outline=OUTLINE * 0.85)},
        "thumb": {"thumb": roundrect(0.07, 0.15, 0.035, GLOVE, OUTLINE * 0.85,
                                     offset=(-0.005, 0.1))},
        "rim": {"rim": att("ring", [INK], radius=R + OUTLINE * 0.5, inner=R - OUTLINE * 0.5)},
        "shine": {"shine": ellipse(0.1, 0.055, alpha(WHITE, 0.55), offset=(-0.23, 0.28),
                                   rotation=38)},
        "flash": {"flash": circle(R + OUTLINE * 0.5, WHITE)},
        "eye_l": {"eye": eye, "happy": happy, "sad": sad, "star": star, "hurt": hurt_l},
        "eye_r": {"eye": eye, "happy": happy, "sad": sad, "star": star, "hurt": hurt_r},
        "mouth": {
            "mouth": att("mouth", [INK, MOUTH_INSIDE], mouth_at, width=0.2, height=0.13,
                         thickness=0.032),
            "big": att("mouth", [INK, MOUTH_INSIDE], mouth_at, width=0.26, height=0.17,
                       thickness=0.032, open=0.8),
            "sad": att("mouth", [INK, MOUTH_INSIDE], (0.015, -0.17), width=0.16, height=0.1,
                       thickness=0.032, curve=-1),
            "o": ellipse(0.042, 0.052, MOUTH_INSIDE, (0.015, -0.15), outline=0.028),
            "grit": roundrect(0.13, 0.055, 0.022, WHITE, 0.026, offset=(0.015, -0.15)),
        },
        "tear": {"tear": polygon(drop_points(0.035), "#7FD0FF", 0.014)},
        "sweat": {"sweat": polygon(drop_points(0.05), "#9EDCFF", 0.018)},
        "prop_shaft": {"key": polygon([(0.07, 0.026), (0.34, 0.026), (0.34, -0.1),
                                       (0.285, -0.1), (0.285, -0.026), (0.235, -0.026),
                                       (0.235, -0.075), (0.18, -0.075), (0.18, -0.026),
                                       (0.07, -0.026)], GOLD, 0.022)},
        "prop_ring": {"key": att("ring", [GOLD, INK], radius=0.1, inner=0.045, outline=0.022)},
        "fx_1": {"star": polygon(star_points(4, 0.14, 0.045), SPARK, 0.02, GOLD_SHADE),
                 "heart": polygon(heart_points(0.2), HEART, 0.022)},
        "fx_2": {"star": polygon(star_points(4, 0.11, 0.036), SPARK, 0.018, GOLD_SHADE),
                 "heart": polygon(heart_points(0.17), HEART, 0.02)},
        "fx_3": {"star": polygon(star_points(4, 0.12, 0.04), SPARK, 0.018, GOLD_SHADE),
                 "heart": polygon(heart_points(0.15), HEART, 0.018)},
        # Brows: determined (slanting down to the middle) or worried (up to the middle).
        "brow_l": {"firm": polyline([(-0.07, 0.035), (0.07, -0.01)], INK, 0.032),
                   "worried": polyline([(-0.07, -0.01), (0.07, 0.03)], INK, 0.03)},
        "brow_r": {"firm": polyline([(0.07, 0.035), (-0.07, -0.01)], INK, 0.032),
                   "worried": polyline([(0.07, -0.01), (-0.07, 0.03)], INK, 0.03)},
    }


def ball_bones():
    return [
        {"name": "root"},
        {"name": "body", "parent": "root"},
        {"name": "roll", "parent": "body"},
        {"name": "face", "parent": "body", "x": 0.03},
        {"name": "eye_l", "parent": "face", "x": -0.135, "y": 0.085, "scaleY": EYE_STRETCH},
        {"name": "eye_r", "parent": "face", "x": 0.14, "y": 0.085, "scaleY": EYE_STRETCH},
        {"name": "brow_l", "parent": "eye_l", "y": 0.13},
        {"name": "brow_r", "parent": "eye_r", "y": 0.13},
        {"name": "tear", "parent": "face", "x": -0.17, "y": -0.03},
        {"name": "sweat", "parent": "body", "x": -0.4, "y": 0.32},
        {"name": "arm_l", "parent": "body", "x": -0.3, "y": -0.1},
        {"name": "hand_l", "parent": "arm_l", "x": -0.2},
        {"name": "arm_r", "parent": "body", "x": 0.3, "y": -0.1},
        {"name": "hand_r", "parent": "arm_r", "x": 0.2},
        {"name": "prop", "parent": "hand_r", "scaleX": 1.3, "scaleY": 1.3},
        {"name": "fx_1", "parent": "root", "x": -0.55, "y": 0.45},
        {"name": "fx_2", "parent": "root", "x": 0.6, "y": 0.35},
        {"name": "fx_3", "parent": "root", "x": 0.05, "y": 0.72},
    ]


def ball_slots():
    s = [
        ("shade", "body", "shade"),
        ("body", "body", "body"),
    ]
    s += [(p, "roll", "pattern") for p in PATTERN_SLOTS]
    s += [
        ("shine", "body", "shine"),
        ("rim", "body", "rim"),
        ("cheek_l", "face", "cheek"),
        ("cheek_r", "face", "cheek"),
        ("eye_l", "eye_l", "eye"),
        ("eye_r", "eye_r", "eye"),
        ("brow_l", "brow_l", ""),
        ("brow_r", "brow_r", ""),
        ("mouth", "face", "mouth"),
        ("tear", "tear", ""),
        ("sweat", "sweat", ""),
        ("flash", "body", "flash"),
        ("prop_shaft", "prop", ""),
        ("prop_ring", "prop", ""),
        ("hand_l", "hand_l", ""),
        ("hand_r", "hand_r", ""),
        ("thumb", "hand_r", ""),
        ("fx_1", "fx_1", ""),
        ("fx_2", "fx_2", ""),
        ("fx_3", "fx_3", ""),
    ]
    out = []
    for name, bone, attachment in s:
        slot = {"name": name, "bone": bone}
        if attachment:
            slot["attachment"] = attachment
        if name == "flash":
            slot["color"] = "#FFFFFF00"  # keyed up for a hit or a revive
        out.append(slot)
    return out


def sparkle(a, slot, t0, t1, spin=90.0, grow=1.0, attachment="star", loop_end=None):
    """A sparkle (or heart) that pops in at t0, turns and fades out by t1. In a loop,
    `loop_end` puts it back, hidden, as it was at the start."""
    mid = t0 + (t1 - t0) * 0.35
    bone = slot
    a.attach(slot, [(0, None), (t0, attachment), (t1, None)])
    scale = [(t0, 0.2, 0.2, "easeOut"), (mid, 1.1 * grow, 1.1 * grow), (t1, 0.6 * grow, 0.6 * grow)]
    turn = [(t0, 0.0), (t1, -spin)]
    color = [(t0, 1.0), (mid, 1.0), (t1, 0.0, "easeIn")]
    if loop_end is not None:
        scale.append((loop_end, 0.2, 0.2))
        turn.append((loop_end, 0.0))
        color.append((loop_end, 1.0))
    a.scale(bone, scale)
    a.rotate(bone, turn)
    a.color(slot, fade(WHITE, color))


def ball_animations():
    A = {}

    # -- on the ground ----------------------------------------------------------------------
    a = Anim(1.2)
    a.squash("body", BOTTOM, [(0, 1.025, 0.975, "easeInOut"), (0.6, 0.985, 1.015, "easeInOut"),
                              (1.2, 1.025, 0.975)])
    a.chan("eyeOpen", blink(0.85, 0.12))
    A["idle"] = a

    a = Anim(2.0)
    a.squash("body", BOTTOM, [(0, 1.025, 0.975, "easeInOut"), (0.5, 0.985, 1.015, "easeInOut"),
                              (1.0, 1.025, 0.975, "easeInOut"), (1.5, 0.985, 1.015, "easeInOut"),
                              (2.0, 1.025, 0.975)])
    a.translate("face", [(0, 0, 0), (0.45, 0, 0, "easeInOut"), (0.65, -0.07, 0.01),
                         (1.15, -0.07, 0.01, "easeInOut"), (1.35, 0, 0)])
    a.chan("look", [(0, LOOK), (0.45, LOOK, "easeInOut"), (0.65, -0.7),
                    (1.15, -0.7, "easeInOut"), (1.35, LOOK)])
    a.chan("eyeOpen", blink(0.55, 0.12) + blink(1.65, 0.12))
    A["1_idle_inhome"] = a

    a = Anim(0.4)
    a.translate("root", [(0, 0, 0, "easeOut"), (0.2, 0, 0.045, "easeIn"), (0.4, 0, 0)])
    a.squash("body", BOTTOM, [(0, 1.07, 0.93, "easeOut"), (0.08, 0.97, 1.04, "easeOut"),
                              (0.2, 1.0, 1.0, "easeIn"), (0.34, 0.99, 1.01, "easeIn"),
                              (0.4, 1.07, 0.93)])
    a.rotate("roll", [(0, 0), (0.4, -360)])
    a.translate("face", [(0, 0.03, -0.01), (0.2, 0.03, 0.01), (0.4, 0.03, -0.01)])
    a.chan("look", [(0, 0.85)])
    A["run"] = a

    a = Anim(0.8)
    a.rotate("root", [(0, -7, "easeInOut"), (0.4, -9, "easeInOut"), (0.8, -7)])
    a.squash("body", RIGHT, [(0, 0.9, 1.06, "easeInOut"), (0.4, 0.94, 1.03, "easeInOut"),
                             (0.8, 0.9, 1.06)])
    a.rotate("roll", [(0, 0), (0.8, -360)])
    a.translate("face", [(0, 0.02, 0.0)])
    a.chan("eyeOpen", [(0, 0.8)])
    a.chan("look", [(0, 1.0)])
    a.attach("brow_l", [(0, "firm")])
    a.attach("brow_r", [(0, "firm")])
    a.attach("mouth", [(0, "grit")])
    a.attach("sweat", [(0, "sweat")])
    a.translate("sweat", [(0, 0, 0, "easeIn"), (0.7, -0.04, -0.12), (0.8, 0, 0)])
    a.color("sweat", fade(WHITE, [(0, 0.0), (0.15, 1.0), (0.55, 1.0), (0.7, 0.0)]))
    A["push_2"] = a

    # -- jumping and landing ----------------------------------------------------------------
    def takeoff(a, peak_x, peak_y):
        a.squash("body", BOTTOM, [(0, 1.12, 0.88, "easeOut"), (0.08, peak_x, peak_y, "easeInOut"),
                                  (0.35, 1.0, 1.0)])

    a = Anim(0.35)  # a forward flip of the face
    takeoff(a, 0.88, 1.14)
    a.rotate("face", [(0, 0), (0.04, 0, "easeInOut"), (0.32, -360)])
    a.rotate("roll", [(0, 0, "easeOut"), (0.35, -360)])
    a.chan("mouth", [(0, 0.0), (0.06, 0.6), (0.3, 0.2)])
    A["jumpup_1"] = a

    a = Anim(0.35)  # a long stretch, eyes wide
    a.squash("body", BOTTOM, [(0, 1.14, 0.86, "easeOut"), (0.1, 0.8, 1.25, "easeInOut"),
                              (0.24, 0.96, 1.05, "easeInOut"), (0.35, 1.0, 1.0)])
    a.scale("eye_l", [(0, 1, 1), (0.08, 1.15, 1.15), (0.35, 1.05, 1.05)])
    a.scale("eye_r", [(0, 1, 1), (0.08, 1.15, 1.15), (0.35, 1.05, 1.05)])
    a.translate("face", [(0, 0, 0), (0.1, 0.02, 0.05), (0.35, 0.02, 0.03)])
    a.attach("mouth", [(0.04, "o")])
    a.chan("look", [(0, LOOK), (0.1, 0.9)])
    A["jumpup_2"] = a

    a = Anim(0.35)  # tucked into a small ball, eyes shut happily
    a.squash("body", CENTRE, [(0, 1.1, 0.9, "easeOut"), (0.09, 0.84, 0.84),
                              (0.24, 0.86, 0.86, "easeInOut"), (0.35, 1.0, 1.0)])
    a.rotate("roll", [(0, 0, "easeOut"), (0.35, -360)])
    a.attach("eye_l", [(0.04, "happy"), (0.27, "eye")])
    a.attach("eye_r", [(0.04, "happy"), (0.27, "eye")])
    a.chan("mouth", [(0, 0.0), (0.06, 0.5), (0.3, 0.0)])
    A["jumpup_3"] = a

    a = Anim(0.3)
    a.squash("body", CENTRE, [(0, 1.0, 1.0, "easeOut"), (0.3, 0.95, 1.06)])
    a.translate("face", [(0, 0, 0, "easeOut"), (0.3, 0.02, -0.045)])
    a.chan("look", [(0, LOOK), (0.3, 0.7)])
    a.scale("eye_l", [(0, 1, 1), (0.2, 1.08, 1.08)])
    a.scale("eye_r", [(0, 1, 1), (0.2, 1.08, 1.08)])
    a.attach("mouth", [(0.08, "o")])
    A["jump_down"] = a

    a = Anim(0.25)
    a.squash("body", BOTTOM, [(0, 1.28, 0.72, "easeOut"), (0.1, 0.93, 1.08, "easeInOut"),
                              (0.18, 1.03, 0.97, "easeInOut"), (0.25, 1.0, 1.0)])
    a.chan("eyeOpen", [(0, 0.3), (0.1, 1.0)])
    A["tiepdat"] = a

    # -- walls (the wall is on the +x side) ---------------------------------------------------
    WALL_FACE = (-0.08, 0.0)
    WALL_LOOK = -0.45
    a = Anim(0.25)
    a.squash("body", RIGHT, [(0, 0.68, 1.22, "easeOut"), (0.12, 0.87, 1.09, "easeInOut"),
                             (0.25, 0.9, 1.06)])
    a.attach("eye_l", [(0, "hurt"), (0.12, "eye")])
    a.attach("eye_r", [(0, "hurt"), (0.12, "eye")])
    a.translate("face", [(0, 0.06, 0.0, "easeInOut"), (0.25, WALL_FACE[0], WALL_FACE[1])])
    a.chan("look", [(0.12, 0.6, "easeInOut"), (0.25, WALL_LOOK)])
    a.attach("mouth", [(0, "o"), (0.14, "mouth")])
    A["tieptuong"] = a

    def cling(a):
        a.squash("body", RIGHT, [(0, 0.9, 1.06, "easeInOut"), (0.5, 0.93, 1.03, "easeInOut"),
                                 (1.0, 0.9, 1.06)])
        a.translate("face", [(0, WALL_FACE[0], WALL_FACE[1], "easeInOut"),
                             (0.5, WALL_FACE[0], WALL_FACE[1] - 0.012, "easeInOut"),
                             (1.0, WALL_FACE[0], WALL_FACE[1])])
        a.chan("look", [(0, WALL_LOOK)])

    a = Anim(1.0)
    cling(a)
    A["bamtuong_idle"] = a

    a = Anim(1.0)
    cling(a)
    a.chan("eyeOpen", blink(0.3, 0.12) + blink(0.56, 0.12))
    A["bamtuong_nhaymat"] = a

    BOTTOM_RIGHT = (R * 0.7, -R * 0.7)
    a = Anim(1.0)
    a.squash("body", BOTTOM_RIGHT, [(0, 0.94, 1.04, "easeInOut"), (0.5, 0.97, 1.01, "easeInOut"),
                                    (1.0, 0.94, 1.04)])
    a.translate("face", [(0, 0.02, 0.05)])
    a.chan("look", [(0, 0.8)])
    a.chan("eyeOpen", blink(0.7, 0.12))
    A["bamtuong_dinhdat_idle"] = a

    a = Anim(0.3)
    a.translate("root", [(0, 0, 0, "easeOut"), (0.1, -0.06, 0, "easeInOut"), (0.3, 0, 0)])
    a.squash("body", BOTTOM_RIGHT, [(0, 0.74, 1.16, "easeOut"), (0.1, 1.06, 0.95, "easeInOut"),
                                    (0.2, 0.92, 1.05, "easeInOut"), (0.3, 0.94, 1.04)])
    a.attach("eye_l", [(0, "hurt"), (0.14, "eye")])
    a.attach("eye_r", [(0, "hurt"), (0.14, "eye")])
    a.attach("mouth", [(0, "o"), (0.16, "mouth")])
    a.translate("face", [(0, 0.06, 0.0, "easeOut"), (0.3, 0.02, 0.05)])
    a.chan("look", [(0.14, 0.8)])
    A["run_bamtuong_dinhdat"] = a

    # -- hurt, win, finish --------------------------------------------------------------------
    a = Anim(0.5)
    a.translate("root", [(0, 0, 0, "easeOut"), (0.08, -0.12, 0.02), (0.16, -0.07, 0),
                         (0.22, -0.11, 0), (0.28, -0.08, 0, "easeInOut"), (0.5, -0.03, 0)])
    a.rotate("root", [(0, 0, "easeOut"), (0.08, 14, "easeInOut"), (0.5, 0)])
    a.squash("body", CENTRE, [(0, 0.84, 1.13, "easeOut"), (0.14, 1.06, 0.95, "easeInOut"),
                              (0.3, 0.98, 1.02, "easeInOut"), (0.5, 1.0, 1.0)])
    a.attach("eye_l", [(0, "hurt"), (0.4, "eye")])
    a.attach("eye_r", [(0, "hurt"), (0.4, "eye")])
    a.attach("mouth", [(0, "o"), (0.42, "mouth")])
    a.color("flash", fade(WHITE, [(0, 0.85, "easeOut"), (0.12, 0.0), (0.2, 0.0),
                                  (0.24, 0.6, "easeIn"), (0.36, 0.0)]))
    A["hit"] = a

    a = Anim(1.0)
    a.translate("root", [(0, 0, 0), (0.12, 0, 0, "easeOut"), (0.4, 0, 0.45, "easeIn"),
                         (0.66, 0, 0), (0.8, 0, 0, "easeOut"), (0.88, 0, 0.08, "easeIn"),
                         (0.96, 0, 0)])
    a.squash("body", BOTTOM, [(0, 1.0, 1.0), (0.12, 1.2, 0.8, "easeOut"), (0.24, 0.88, 1.14),
                              (0.5, 1.0, 1.0), (0.66, 1.0, 1.0), (0.72, 1.16, 0.86),
                              (0.82, 0.98, 1.03), (0.96, 1.06, 0.94), (1.0, 1.0, 1.0)])
    a.rotate("roll", [(0.12, 0, "easeInOut"), (0.62, -360)])
    a.attach("eye_l", [(0.1, "happy")])
    a.attach("eye_r", [(0.1, "happy")])
    a.attach("mouth", [(0.1, "big")])
    a.chan("mouth", [(0.1, 0.3), (0.4, 0.2), (0.7, 0.3)])
    arms_up(a, 0.12, 1.0)
    sparkle(a, "fx_1", 0.3, 0.8)
    sparkle(a, "fx_2", 0.4, 0.9)
    sparkle(a, "fx_3", 0.5, 1.0)
    A["win"] = a

    a = Anim(0.6)
    a.squash("body", BOTTOM, [(0, 1.0, 1.0, "easeOut"), (0.08, 1.12, 0.88, "easeOut"),
                              (0.18, 0.92, 1.08, "easeIn"), (0.6, 0.2, 0.2)])
    a.translate("root", [(0, 0, 0), (0.08, 0, 0, "easeOut"), (0.2, 0, 0.12, "easeIn"),
                         (0.36, 0, 0)])
    a.attach("eye_l", [(0, "happy")])
    a.attach("eye_r", [(0, "happy")])
    a.chan("mouth", [(0, 0.4)])
    A["finish"] = a

    a = Anim(0.6)
    a.attach("hand_r", [(0, "hand")])
    a.attach("prop_shaft", [(0, "key")])
    a.attach("prop_ring", [(0, "key")])
    a.translate("arm_r", [(0, 0.1, 0.05)])
    a.scale("hand_r", [(0, 0.2, 0.2, "easeOut"), (0.12, 1, 1)])
    # Turning the key about its shaft: the teeth flip from below to above.
    a.scale("prop", [(0, 1, 1), (0.18, 1, 1, "easeInOut"), (0.4, 1, -1)])
    a.translate("root", [(0, 0, 0, "easeOut"), (0.16, 0.05, 0, "easeInOut"), (0.6, 0, 0)])
    a.rotate("root", [(0, 0, "easeOut"), (0.16, -6, "easeInOut"), (0.6, 0)])
    a.chan("look", [(0, 1.0)])
    a.attach("eye_l", [(0.42, "happy")])
    a.attach("eye_r", [(0.42, "happy")])
    a.chan("mouth", [(0.42, 0.0), (0.48, 0.5)])
    for slot in ("hand_r", "prop_shaft", "prop_ring"):
        a.color(slot, fade(WHITE, [(0.44, 1.0), (0.6, 0.0)]))
    sparkle(a, "fx_2", 0.38, 0.6, grow=1.3)
    a.translate("fx_2", [(0, 0.15, -0.2)])
    a.event(0.4, "unlock")
    A["unlock_key"] = a

    # -- reactions for the shop and the menus ---------------------------------------------------
    a = Anim(1.0)
    a.squash("body", BOTTOM, [(0, 1.04, 0.96), (0.1, 0.97, 1.03), (0.2, 1.04, 0.96),
                              (0.3, 0.97, 1.03), (0.4, 1.04, 0.96), (0.5, 0.97, 1.03),
                              (0.6, 1.04, 0.96), (0.7, 0.97, 1.03), (0.8, 1.04, 0.96),
                              (0.9, 0.97, 1.03), (1.0, 1.04, 0.96)])
    a.rotate("root", [(0, 0), (0.25, 4), (0.5, 0), (0.75, -4), (1.0, 0)])
    a.attach("eye_l", [(0, "happy")])
    a.attach("eye_r", [(0, "happy")])
    a.attach("mouth", [(0, "big")])
    a.chan("mouth", [(0, 0.2), (0.1, 0.05), (0.2, 0.2), (0.3, 0.05), (0.4, 0.2), (0.5, 0.05),
                     (0.6, 0.2), (0.7, 0.05), (0.8, 0.2), (0.9, 0.05), (1.0, 0.2)])
    a.translate("face", [(0, 0.0, 0.02)])
    A["3_laugh"] = a

    a = Anim(1.0)
    a.squash("body", BOTTOM, [(0, 1.04, 0.95, "easeInOut"), (0.5, 1.06, 0.93, "easeInOut"),
                              (1.0, 1.04, 0.95)])
    a.translate("face", [(0, 0.0, -0.04)])
    a.attach("eye_l", [(0, "sad")])
    a.attach("eye_r", [(0, "sad")])
    a.attach("brow_l", [(0, "worried")])
    a.attach("brow_r", [(0, "worried")])
    a.attach("mouth", [(0, "sad")])
    a.chan("look", [(0, 0.1)])
    a.attach("tear", [(0, "tear")])
    a.translate("tear", [(0, 0, 0.0), (0.15, 0, 0.0, "easeIn"), (0.85, 0, -0.2), (0.9, 0, -0.2),
                         (1.0, 0, 0.0)])
    a.scale("tear", [(0, 0.3, 0.3, "easeOut"), (0.15, 1, 1), (0.9, 1, 1), (1.0, 0.3, 0.3)])
    a.color("tear", fade(WHITE, [(0, 0.0), (0.12, 1.0), (0.7, 1.0), (0.9, 0.0)]))
    A["4_sad"] = a

    a = Anim(1.0)
    a.translate("root", [(0, 0, 0), (0.1, 0, 0, "easeOut"), (0.35, 0, 0.3, "easeIn"),
                         (0.6, 0, 0), (1.0, 0, 0)])
    a.squash("body", BOTTOM, [(0, 1.0, 1.0), (0.1, 1.16, 0.84, "easeOut"), (0.22, 0.9, 1.1),
                              (0.5, 1.0, 1.0), (0.6, 1.0, 1.0), (0.68, 1.12, 0.88),
                              (0.8, 0.98, 1.02), (1.0, 1.0, 1.0)])
    a.attach("eye_l", [(0, "star")])
    a.attach("eye_r", [(0, "star")])
    pulse = [(0, 0.9, 0.75), (0.15, 1.15, 0.95), (0.3, 0.95, 0.8), (0.45, 1.15, 0.95),
             (0.6, 0.95, 0.8), (0.75, 1.15, 0.95), (1.0, 0.9, 0.75)]
    a.scale("eye_l", pulse)
    a.scale("eye_r", pulse)
    a.rotate("roll", [(0.1, 0, "easeInOut"), (0.55, -360)])
    a.attach("mouth", [(0, "big")])
    a.chan("mouth", [(0, 0.3)])
    sparkle(a, "fx_1", 0.15, 0.65)
    sparkle(a, "fx_2", 0.3, 0.8)
    sparkle(a, "fx_3", 0.45, 1.0)
    A["5_skinbuy"] = a

    a = Anim(1.0)
    a.squash("body", BOTTOM, [(0, 0.05, 0.05, "easeOut"), (0.25, 1.15, 1.12, "easeInOut"),
                              (0.4, 0.94, 0.96, "easeInOut"), (0.55, 1.0, 1.0)])
    a.color("flash", fade(WHITE, [(0, 1.0), (0.15, 1.0, "easeIn"), (0.4, 0.0)]))
    a.chan("eyeOpen", [(0, 0.0), (0.42, 0.0, "easeOut"), (0.52, 1.0)] + blink(0.8, 0.12))
    a.chan("mouth", [(0.5, 0.0), (0.56, 0.4), (0.8, 0.0)])
    sparkle(a, "fx_1", 0.1, 0.6, grow=1.2)
    sparkle(a, "fx_2", 0.18, 0.7, grow=1.2)
    sparkle(a, "fx_3", 0.26, 0.8, grow=1.2)
    A["6_revive"] = a

    a = Anim(1.0)  # claps, beaming
    a.attach("hand_l", [(0, "hand")])
    a.attach("hand_r", [(0, "hand")])
    clap_l, clap_r = [], []
    for i, t in enumerate((0.0, 0.2, 0.4, 0.6, 0.8)):
        open_ = i % 2 == 0
        clap_l += [(t, 0.0 if open_ else 0.22, 0.05 if open_ else 0.0, "easeInOut")]
        clap_r += [(t, 0.0 if open_ else -0.22, 0.05 if open_ else 0.0, "easeInOut")]
    clap_l.append((1.0, 0.0, 0.05))
    clap_r.append((1.0, 0.0, 0.05))
    a.translate("hand_l", clap_l)
    a.translate("hand_r", clap_r)
    a.translate("arm_l", [(0, 0.1, -0.1)])
    a.translate("arm_r", [(0, -0.1, -0.1)])
    a.translate("root", [(0, 0, 0, "easeOut"), (0.25, 0, 0.12, "easeIn"), (0.5, 0, 0, "easeOut"),
                         (0.75, 0, 0.12, "easeIn"), (1.0, 0, 0)])
    a.squash("body", BOTTOM, [(0, 1.06, 0.94), (0.1, 0.97, 1.03), (0.25, 1.0, 1.0),
                              (0.5, 1.06, 0.94), (0.6, 0.97, 1.03), (0.75, 1.0, 1.0),
                              (1.0, 1.06, 0.94)])
    a.attach("eye_l", [(0, "happy")])
    a.attach("eye_r", [(0, "happy")])
    a.attach("mouth", [(0, "big")])
    a.chan("mouth", [(0, 0.3)])
    A["7_getads1"] = a

    a = Anim(1.0)  # a spinning hop
    a.translate("root", [(0, 0, 0), (0.12, 0, 0, "easeOut"), (0.42, 0, 0.4, "easeIn"),
                         (0.7, 0, 0), (1.0, 0, 0)])
    a.squash("body", BOTTOM, [(0, 1.0, 1.0), (0.12, 1.18, 0.82, "easeOut"), (0.24, 0.9, 1.1),
                              (0.5, 1.0, 1.0), (0.7, 1.0, 1.0), (0.78, 1.15, 0.86),
                              (0.9, 0.98, 1.02), (1.0, 1.0, 1.0)])
    a.rotate("face", [(0.12, 0, "easeInOut"), (0.66, -360)])
    a.rotate("roll", [(0.12, 0, "easeInOut"), (0.66, -360)])
    a.attach("mouth", [(0.1, "big")])
    a.chan("mouth", [(0.1, 0.35), (0.8, 0.1)])
    a.chan("look", [(0, 0.0)])
    sparkle(a, "fx_1", 0.35, 0.85)
    sparkle(a, "fx_2", 0.45, 0.95)
    A["8_getads2"] = a

    a = Anim(1.0)  # thumbs up and a wink
    a.attach("hand_r", [(0, "hand")])
    a.attach("thumb", [(0, "thumb")])
    a.translate("arm_r", [(0, 0.02, -0.05)])
    a.scale("hand_r", [(0, 0.2, 0.2, "easeOut"), (0.15, 1.15, 1.15, "easeInOut"),
                       (0.28, 1.0, 1.0)])
    a.rotate("hand_r", [(0, -30, "easeOut"), (0.18, 0, "easeInOut"), (0.5, 6, "easeInOut"),
                        (0.8, 0)])
    a.attach("eye_r", [(0.18, "happy"), (0.75, "eye")])
    a.chan("mouth", [(0.15, 0.0), (0.22, 0.35), (0.75, 0.35), (0.85, 0.0)])
    a.squash("body", BOTTOM, [(0, 1.0, 1.0), (0.12, 1.06, 0.94, "easeInOut"),
                              (0.3, 0.98, 1.02, "easeInOut"), (0.5, 1.0, 1.0)])
    sparkle(a, "fx_2", 0.25, 0.9, spin=-20, attachment="heart")
    a.translate("fx_2", [(0.25, 0, 0, "easeOut"), (0.9, 0.05, 0.3)])
    A["9_like"] = a

    def wave(a, side):
        sign = 1 if side == "r" else -1
        a.attach("hand_" + side, [(0, "hand")])
        a.translate("arm_" + side, [(0, 0.05 * sign, 0.2)])
        swing = [(0, 40 * sign, "easeInOut"), (0.25, 10 * sign, "easeInOut"),
                 (0.5, 40 * sign, "easeInOut"), (0.75, 10 * sign, "easeInOut"),
                 (1.0, 40 * sign)]
        a.rotate("arm_" + side, swing)
        a.squash("body", BOTTOM, [(0, 1.02, 0.98, "easeInOut"), (0.5, 0.99, 1.01, "easeInOut"),
                                  (1.0, 1.02, 0.98)])
        a.rotate("root", [(0, -3 * sign, "easeInOut"), (0.5, -5 * sign, "easeInOut"),
                          (1.0, -3 * sign)])
        a.chan("look", [(0, 0.7 * sign)])
        a.translate("face", [(0, 0.03 * sign, 0.01)])
        a.chan("mouth", [(0, 0.3)])
        a.chan("eyeOpen", blink(0.6, 0.12))

    a = Anim(1.0)
    wave(a, "r")
    A["tayphai"] = a
    a = Anim(1.0)
    wave(a, "l")
    A["taytrai"] = a

    return A


def arms_up(a, t0, t1):
    """Both hands thrown up beside the body in a cheer from t0 until t1, wiggling."""
    a.attach("hand_l", [(0, None), (t0, "hand")])
    a.attach("hand_r", [(0, None), (t0, "hand")])
    a.translate("arm_l", [(t0, 0.0, 0.12)])
    a.translate("arm_r", [(t0, 0.0, 0.12)])
    a.translate("hand_l", [(t0, -0.1, 0.0)])
    a.translate("hand_r", [(t0, 0.1, 0.0)])
    wiggle_l, wiggle_r = [], []
    t, i = t0, 0
    while t < t1 - 1e-6:
        up = 40 if i % 2 == 0 else 20
        wiggle_l.append((t, -up, "easeInOut"))
        wiggle_r.append((t, up, "easeInOut"))
        t, i = min(t1, t + 0.12), i + 1
    wiggle_l.append((t1, -30))
    wiggle_r.append((t1, 30))
    a.rotate("arm_l", wiggle_l)
    a.rotate("arm_r", wiggle_r)
    a.scale("hand_l", [(t0, 0.3, 0.3, "easeOut"), (t0 + 0.1, 1, 1)])
    a.scale("hand_r", [(t0, 0.3, 0.3, "easeOut"), (t0 + 0.1, 1, 1)])


def ball():
    skins_list = load_skins()
    skins = {}
    shared = ball_shared()
    for s in skins_list:
        skins[str(s["skin"])] = ball_skin(s)
    first = next((s for s in skins_list if s["skin"] == 3), skins_list[0])
    default = dict(shared)
    default.update(ball_skin(first))
    skins = {"default": default, **skins}
    anims = {name: a.to_json() for name, a in ball_animations().items()}
    return {
        "name": "ball",
        "bones": ball_bones(),
        "slots": ball_slots(),
        "channels": {"eyeOpen": 1, "look": LOOK, "mouth": 0},
        "skins": skins,
        "animations": anims,
    }


# --------------------------------------------------------------------------------------------
# Effects


def skeleton(name, bones, slots, skins, animations, channels=None):
    """bones: (name, parent, x, y[, extra dict]); slots: (name, bone, attachment[, color])."""
    bone_list = []
    for b in bones:
        d = {"name": b[0]}
        if b[1]:
            d["parent"] = b[1]
        if b[2]:
            d["x"] = r4(b[2])
        if b[3]:
            d["y"] = r4(b[3])
        if len(b) > 4:
            d.update(b[4])
        bone_list.append(d)
    slot_list = []
    for s in slots:
        d = {"name": s[0], "bone": s[1]}
        if s[2]:
            d["attachment"] = s[2]
        if len(s) > 3:
            d["color"] = s[3]
        slot_list.append(d)
    doc = {"name": name, "bones": bone_list, "slots": slot_list}
    if channels:
        doc["channels"] = channels
    doc["skins"] = {"default": skins}
    doc["animations"] = {n: a.to_json() for n, a in animations.items()}
    return doc


PUFF = "#F1F1F4"
PUFF_LINE = "#BCC1CE"


def effect_jump():
    """A dust puff where the ball touches the ground; the origin is the contact point."""
    puffs = [(-1, 0.1, 0.12, 0.38), (1, 0.1, 0.12, 0.38), (-1, 0.45, 0.09, 0.24),
             (1, 0.45, 0.09, 0.24), (0, 1.0, 0.1, 0.08)]  # side, rise, radius, distance
    bones = [("root", None, 0, 0)]
    slots, skins = [], {}
    a = Anim(0.35)
    for i, (side, rise, radius, dist) in enumerate(puffs):
        name = "puff_%d" % (i + 1)
        bones.append((name, "root", side * 0.08, 0.06))
        slots.append((name, name, "puff"))
        skins[name] = {"puff": circle(radius, PUFF, 0.02, PUFF_LINE)}
        up = 0.08 + rise * 0.2
        a.translate(name, [(0, 0, 0, "easeOut"), (0.35, side * dist, up)])
        a.scale(name, [(0, 0.3, 0.3, "easeOut"), (0.16, 1.0, 1.0), (0.35, 1.25, 1.25)])
        a.color(name, fade(WHITE, [(0, 1.0), (0.15, 1.0, "easeIn"), (0.35, 0.0)]))
    return skeleton("effect-jump", bones, slots, skins, {"animation": a})


CONFETTI = ["#F7C531", "#F25C4B", "#5FD3A5", "#5BB8F5", "#A47BE8", "#FFA229", "#FF8CB0",
            "#8ED94F"]


def effect_dead():
    """The ball bursts: a star flash, a shock ring and a ring of coloured bits that fly out,
    tumble and fall. The origin is the ball's centre."""
    bones = [("root", None, 0, 0), ("flash", "root", 0, 0), ("ring", "root", 0, 0)]
    slots = [("ring", "ring", "ring"), ("flash", "flash", "star"), ("glow", "flash", "glow")]
    skins = {
        "ring": {"ring": att("ring", [WHITE], radius=0.5, inner=0.42)},
        "flash": {"star": polygon(star_points(5, 0.6, 0.26), SPARK, 0.04, GOLD_SHADE)},
        "glow": {"glow": circle(0.2, WHITE)},
    }
    a = Anim(0.8)
    a.scale("flash", [(0, 0.2, 0.2, "easeOut"), (0.12, 1.2, 1.2), (0.35, 0.6, 0.6)])
    a.rotate("flash", [(0, 0), (0.35, -40)])
    a.color("flash", fade(WHITE, [(0, 1.0), (0.16, 1.0, "easeIn"), (0.35, 0.0)]))
    a.color("glow", fade(WHITE, [(0, 1.0), (0.2, 0.0)]))
    a.scale("ring", [(0, 0.5, 0.5, "easeOut"), (0.4, 2.6, 2.6)])
    a.color("ring", fade(WHITE, [(0, 0.9), (0.4, 0.0, "easeIn")]))
    a.attach("flash", [(0, "star"), (0.35, None)])
    count = 12
    for i in range(count):
        name = "bit_%d" % (i + 1)
        ang = math.radians(90 + 360.0 * i / count)
        dist = 1.15 if i % 2 == 0 else 0.9
        bones.append((name, "root", 0.3 * math.cos(ang), 0.3 * math.sin(ang)))
        slots.append((name, name, "bit"))
        color = CONFETTI[i % len(CONFETTI)]
        if i % 3 == 0:
            shape = circle(0.1, color, 0.025)
        elif i % 3 == 1:
            shape = roundrect(0.17, 0.13, 0.04, color, 0.025, rotation=20)
        else:
            shape = polygon(star_points(5, 0.12, 0.055), color, 0.022)
        skins[name] = {"bit": shape}
        dx, dy = dist * math.cos(ang), dist * math.sin(ang)
        a.translate(name, [(0, 0, 0, "easeOut"), (0.45, dx, dy, "easeIn"),
                           (0.8, dx * 1.15, dy * 1.15 - 0.35)])
        a.rotate(name, [(0, 0), (0.8, (-1 if i % 2 else 1) * 300)])
        a.scale(name, [(0, 0.4, 0.4, "easeOut"), (0.15, 1.1, 1.1), (0.8, 0.7, 0.7)])
        a.color(name, fade(WHITE, [(0, 1.0), (0.55, 1.0, "easeIn"), (0.8, 0.0)]))
    # The flash and ring go on top of the bits' start.
    slots = slots[3:] + slots[:3]
    return skeleton("effect-dead", bones, slots, skins, {"animation": a})


# --------------------------------------------------------------------------------------------
# The level exit: a small house, about 3 units wide and 3 high, standing on the origin.

WALL = "#FFF1D6"
WALL_SHADE = "#F0D9B0"
ROOF = "#E8504A"
ROOF_SHADE = "#C23B30"
WOOD = "#C27C4A"
WOOD_DARK = "#8E5532"
STONE = "#B7A58C"
GLASS = "#BFE8FF"
WARM = "#FFE08A"
BUSH = "#6CC24A"
BUSH_SHADE = "#4E9E36"
HOUSE_LINE = 0.05

DOOR_Y = 0.62
DOOR_R = 0.5


def house_chimney_puffs(a, period):
    """Three puffs rise from the chimney, grow and fade, a third of the loop apart."""
    for i in range(3):
        name = "smoke_%d" % (i + 1)
        t0 = period * (2 * i + 1) / 6.0
        a.translate(name, staggered(period, t0, [(0.0, 0.0, 0.0), (1.0, 0.18, 0.7)]))
        a.scale(name, staggered(period, t0, [(0.0, 0.4, 0.4), (1.0, 1.2, 1.2)]))
        a.color(name, [(t, alpha(WHITE, v)) for t, v in
                       staggered(period, t0, [(0.0, 0.0), (0.15, 0.95), (0.6, 0.8), (1.0, 0.0)])])


def staggered(period, t0, keys):
    """Keys (fraction of the cycle, value...) of a cycle that restarts at t0 of a loop of
    `period` seconds, as (time, value...) keys of that loop: the part after the loop's end
    wraps to its start, and the restart at t0 is a jump."""
    def at(frac):
        for k0, k1 in zip(keys, keys[1:]):
            if k0[0] <= frac <= k1[0]:
                u = 0.0 if k1[0] == k0[0] else (frac - k0[0]) / (k1[0] - k0[0])
                return tuple(p + (q - p) * u for p, q in zip(k0[1:], k1[1:]))
        return tuple(keys[-1][1:])

    if t0 <= 0:
        return [(k[0] * period,) + tuple(k[1:]) for k in keys]
    w = 1.0 - t0 / period  # the cycle's fraction at the loop's start
    out = [(0.0,) + at(w)]
    out += [((k[0] - w) * period,) + tuple(k[1:]) for k in keys if k[0] > w]
    out += [(t0,) + at(1.0), (t0,) + at(0.0)]
    out += [(t0 + k[0] * period,) + tuple(k[1:]) for k in keys if 0 < k[0] < w]
    out += [(period,) + at(w)]
    return out


def home():
    wheel_y = 2.62
    bones = [
        ("root", None, 0, 0),
        ("house", "root", 0, 0),
        ("door", "house", -DOOR_R, DOOR_Y),
        ("wheel", "house", 0, wheel_y),
        ("smoke_1", "house", 0.82, 2.65),
        ("smoke_2", "house", 0.82, 2.65),
        ("smoke_3", "house", 0.82, 2.65),
        ("glow", "house", 0, DOOR_Y),
    ]
    slots = [
        ("smoke_1", "smoke_1", "puff", "#FFFFFF00"),
        ("smoke_2", "smoke_2", "puff", "#FFFFFF00"),
        ("smoke_3", "smoke_3", "puff", "#FFFFFF00"),
        ("chimney", "house", "chimney"),
        ("wall", "house", "wall"),
        ("wall_shade", "house", "shade"),
        ("foundation", "house", "stones"),
        ("roof", "house", "roof"),
        ("roof_trim", "house", "trim"),
        ("window_l", "house", "window"),
        ("window_l_light", "house", "light", "#FFFFFF00"),
        ("window_l_bars", "house", "bars"),
        ("window_r", "house", "window"),
        ("window_r_light", "house", "light", "#FFFFFF00"),
        ("window_r_bars", "house", "bars"),
        ("doorway", "house", "dark"),
        ("door_glow", "glow", "glow", "#FFFFFF00"),
        ("door_frame", "house", "frame"),
        ("door", "door", "door"),
        ("door_planks", "door", "planks"),
        ("door_knob", "door", "knob"),
        ("bush_l_back", "house", "bush"),
        ("bush_l", "house", "bush"),
        ("bush_r_back", "house", "bush"),
        ("bush_r", "house", "bush"),
        ("wheel_blades", "wheel", "blades"),
        ("wheel_hub", "wheel", "hub"),
    ]
    roof = [(-1.55, 1.62), (-0.25, 2.62), (0.25, 2.62), (1.55, 1.62)]
    # Four sails as one polygon each quarter would seam; one star-like outline draws them all.
    blades = []
    for k in range(4):
        base = 90 * k
        for ang, rad in ((base - 8, 0.1), (base - 17, 0.64), (base + 17, 0.64), (base + 8, 0.1)):
            blades.append((rad * math.cos(math.radians(ang)), rad * math.sin(math.radians(ang))))
    window = lambda x: circle(0.26, GLASS, HOUSE_LINE, offset=(x, 1.2))
    bars = lambda x: polyline([(x - 0.26, 1.2), (x + 0.26, 1.2)], INK, 0.04)
    skins = {
        "smoke_1": {"puff": circle(0.16, PUFF, 0.03, PUFF_LINE)},
        "smoke_2": {"puff": circle(0.14, PUFF, 0.03, PUFF_LINE)},
        "smoke_3": {"puff": circle(0.15, PUFF, 0.03, PUFF_LINE)},
        "chimney": {"chimney": roundrect(0.36, 0.8, 0.05, "#D9774F", HOUSE_LINE,
                                         offset=(0.82, 2.2))},
        "wall": {"wall": roundrect(2.5, 1.75, 0.16, WALL, HOUSE_LINE, offset=(0, 0.95))},
        "wall_shade": {"shade": roundrect(2.4, 0.22, 0.08, WALL_SHADE, offset=(0, 1.54))},
        "foundation": {"stones": roundrect(2.75, 0.26, 0.12, STONE, HOUSE_LINE,
                                           offset=(0, 0.13))},
        "roof": {"roof": polygon(roof, ROOF, HOUSE_LINE)},
        "roof_trim": {"trim": roundrect(3.3, 0.22, 0.11, ROOF_SHADE, HOUSE_LINE,
                                        offset=(0, 1.62))},
        "window_l": {"window": window(-0.8)},
        "window_l_light": {"light": circle(0.24, WARM, offset=(-0.8, 1.2))},
        "window_r_light": {"light": circle(0.24, WARM, offset=(0.8, 1.2))},
        "bush_l_back": {"bush": circle(0.2, BUSH_SHADE, HOUSE_LINE, offset=(-1.02, 0.36))},
        "bush_l": {"bush": ellipse(0.3, 0.22, BUSH, offset=(-1.22, 0.26), outline=HOUSE_LINE)},
        "bush_r_back": {"bush": circle(0.2, BUSH_SHADE, HOUSE_LINE, offset=(1.02, 0.36))},
        "bush_r": {"bush": ellipse(0.3, 0.22, BUSH, offset=(1.22, 0.26), outline=HOUSE_LINE)},
        "window_l_bars": {"bars": bars(-0.8)},
        "window_r": {"window": window(0.8)},
        "window_r_bars": {"bars": bars(0.8)},
        "doorway": {"dark": circle(DOOR_R, "#3A2A33", offset=(0, DOOR_Y))},
        "door_glow": {"glow": circle(DOOR_R * 0.82, WARM)},
        "door_frame": {"frame": att("ring", [WOOD_DARK, INK], offset=(0, DOOR_Y),
                                    radius=DOOR_R + 0.09, inner=DOOR_R - 0.01,
                                    outline=HOUSE_LINE)},
        # The door hangs on its left hinge (the bone), so scaling x swings it open.
        "door": {"door": circle(DOOR_R, WOOD, HOUSE_LINE, offset=(DOOR_R, 0))},
        "door_planks": {"planks": polyline([(DOOR_R - 0.17, 0.45), (DOOR_R - 0.17, -0.45)],
                                           WOOD_DARK, 0.045)},
        "door_knob": {"knob": circle(0.06, GOLD, 0.03, offset=(DOOR_R + 0.28, 0.0))},
        "wheel_blades": {"blades": polygon(blades, WHITE, HOUSE_LINE)},
        "wheel_hub": {"hub": circle(0.11, ROOF_SHADE, HOUSE_LINE)},
    }

    idle = Anim(2.0)
    house_chimney_puffs(idle, 2.0)
    idle.rotate("wheel", [(0, 0, "easeInOut"), (1.0, -8, "easeInOut"), (2.0, 0)])

    open_ = Anim(0.8)
    open_.scale("door", [(0, 1, 1, "easeIn"), (0.45, 0.12, 1.0, "easeOut"), (0.6, 0.22, 1.0,
                                                                             "easeInOut"),
                         (0.8, 0.16, 1.0)])
    open_.color("door_glow", fade(WHITE, [(0.1, 0.0), (0.5, 1.0)]))
    open_.scale("glow", [(0.1, 0.6, 0.6, "easeOut"), (0.5, 1.0, 1.0)])
    open_.rotate("wheel", [(0, 0, "easeIn"), (0.8, -90)])
    open_.squash("house", (0, 0), [(0, 1.0, 1.0), (0.08, 1.03, 0.97, "easeOut"),
                                   (0.2, 0.99, 1.02, "easeInOut"), (0.35, 1.0, 1.0)])
    for w in ("window_l_light", "window_r_light"):
        open_.color(w, fade(WHITE, [(0.2, 0.0), (0.6, 0.9)]))
    house_chimney_puffs(open_, 0.8)
    open_.event(0.45, "opened")

    open2 = Anim(1.0)
    open2.scale("door", [(0, 0.16, 1.0)])
    open2.rotate("wheel", [(0, 0), (1.0, -180)])  # four sails: half a turn loops seamlessly
    open2.scale("glow", [(0, 1.0, 1.0, "easeInOut"), (0.5, 0.92, 0.92, "easeInOut"),
                         (1.0, 1.0, 1.0)])
    open2.color("door_glow", [(0, "#FFFFFFFF")])
    for w in ("window_l_light", "window_r_light"):
        open2.color(w, fade(WHITE, [(0, 0.9, "easeInOut"), (0.5, 0.75, "easeInOut"),
                                    (1.0, 0.9)]))
    house_chimney_puffs(open2, 1.0)

    return skeleton("home", bones, slots, skins,
                    {"idle": idle, "open": open_, "open2": open2})


# --------------------------------------------------------------------------------------------
# Pick-ups and the save point (centred on the origin; the flag stands on it)

COIN = "#FFC933"
COIN_RIM = "#E39A1B"
COIN_FACE = "#FFE27A"


def collect(a, bone, slots, duration=0.3, rise=0.5):
    a.translate(bone, [(0, 0, 0, "easeOut"), (duration, 0, rise)])
    a.scale(bone, [(0, 1.0, 1.0, "easeOut"), (duration * 0.4, 1.35, 1.35), (duration, 0.6, 0.6)])
    for s in slots:
        a.color(s, fade(WHITE, [(0, 1.0), (duration * 0.45, 1.0, "easeIn"), (duration, 0.0)]))


def coin():
    bones = [("root", None, 0, 0), ("coin", "root", 0, 0), ("spark", "root", 0.22, 0.22)]
    slots = [("rim", "coin", "rim"), ("face", "coin", "face"), ("mark", "coin", "star"),
             ("shine", "coin", "shine"), ("spark", "spark", "")]
    skins = {
        "rim": {"rim": circle(0.3, COIN_RIM, OUTLINE)},
        "face": {"face": circle(0.22, COIN, 0.0)},
        "mark": {"star": polygon(star_points(5, 0.12, 0.055), COIN_FACE, 0.022, COIN_RIM)},
        "shine": {"shine": ellipse(0.05, 0.1, alpha(WHITE, 0.7), offset=(-0.13, 0.08),
                                   rotation=-25)},
        "spark": {"star": polygon(star_points(4, 0.12, 0.035), SPARK, 0.018, GOLD_SHADE)},
    }
    idle = Anim(0.8)  # the coin turns about its vertical axis: its width goes 1 -> 0 -> -1
    idle.scale("coin", [(0, 1, 1, "easeInOut"), (0.2, 0.1, 1, "easeInOut"), (0.4, -1, 1,
                                                                             "easeInOut"),
                        (0.6, 0.1, 1, "easeInOut"), (0.8, 1, 1)])
    idle.translate("coin", [(0, 0, 0, "easeInOut"), (0.4, 0, 0.04, "easeInOut"), (0.8, 0, 0)])
    grab = Anim(0.3)
    collect(grab, "coin", ["rim", "face", "mark", "shine"])
    sparkle(grab, "spark", 0.05, 0.3, grow=1.2)
    return skeleton("coin", bones, slots, skins, {"idle": idle, "collect": grab})


def star():
    bones = [("root", None, 0, 0), ("star", "root", 0, 0), ("twinkle", "root", 0.3, 0.28),
             ("twinkle_2", "root", -0.32, -0.18)]
    slots = [("glow", "star", "glow"), ("star", "star", "star"), ("face", "star", "shine"),
             ("twinkle", "twinkle", ""), ("twinkle_2", "twinkle_2", "")]
    skins = {
        "glow": {"glow": circle(0.36, alpha(WHITE, 0.35))},
        "star": {"star": polygon(star_points(5, 0.38, 0.18), GOLD, OUTLINE, INK)},
        "face": {"shine": polygon(star_points(5, 0.2, 0.095), alpha("#FFF3A6", 0.9),
                                  offset=(-0.02, 0.03))},
        "twinkle": {"star": polygon(star_points(4, 0.11, 0.03), SPARK, 0.016, GOLD_SHADE)},
        "twinkle_2": {"star": polygon(star_points(4, 0.08, 0.024), SPARK, 0.014, GOLD_SHADE)},
    }
    idle = Anim(1.2)
    idle.translate("star", [(0, 0, 0, "easeInOut"), (0.6, 0, 0.06, "easeInOut"), (1.2, 0, 0)])
    idle.rotate("star", [(0, -5, "easeInOut"), (0.6, 5, "easeInOut"), (1.2, -5)])
    idle.scale("star", [(0, 1, 1, "easeInOut"), (0.6, 1.06, 1.06, "easeInOut"), (1.2, 1, 1)])
    idle.color("glow", fade(WHITE, [(0, 0.4, "easeInOut"), (0.6, 1.0, "easeInOut"),
                                    (1.2, 0.4)]))
    sparkle(idle, "twinkle", 0.1, 0.6, loop_end=1.2)
    sparkle(idle, "twinkle_2", 0.6, 1.1, loop_end=1.2)
    grab = Anim(0.4)
    collect(grab, "star", ["glow", "star", "face"], 0.4, 0.6)
    grab.rotate("star", [(0, 0, "easeOut"), (0.4, -180)])
    sparkle(grab, "twinkle", 0.0, 0.3, grow=1.3)
    sparkle(grab, "twinkle_2", 0.08, 0.4, grow=1.3)
    return skeleton("star", bones, slots, skins, {"idle": idle, "collect": grab})


FLAG_DOWN = 0.66
FLAG_UP = 1.45
FLAG_DULL = "#A9B1C2FF"
FLAG_BRIGHT = "#4CC96AFF"


def save_point():
    bones = [("root", None, 0, 0), ("flag", "root", 0.06, FLAG_DOWN), ("tail", "flag", 0.36, 0),
             ("emblem", "flag", 0.3, -0.2)]
    slots = [("base", "root", "base"), ("pole", "root", "pole"), ("knob", "root", "knob"),
             ("flag", "flag", "flag", FLAG_DULL), ("tail", "tail", "tail", FLAG_DULL),
             ("emblem", "emblem", "star", "#FFFFFF00")]
    skins = {
        "base": {"base": roundrect(0.5, 0.16, 0.07, STONE, OUTLINE, offset=(0, 0.08))},
        "pole": {"pole": roundrect(0.08, 1.75, 0.04, "#E6E9F0", OUTLINE, offset=(0, 0.95))},
        "knob": {"knob": circle(0.075, GOLD, OUTLINE, offset=(0, 1.86))},
        # Two halves: the tail on its own bone flutters behind the part at the pole.
        "flag": {"flag": polygon([(0, 0.0), (0.4, 0.02), (0.4, -0.42), (0, -0.4)], WHITE,
                                 OUTLINE)},
        "tail": {"tail": polygon([(0.0, 0.02), (0.38, 0.05), (0.24, -0.2), (0.38, -0.46),
                                  (0.0, -0.42)], WHITE, OUTLINE)},
        "emblem": {"star": polygon(star_points(5, 0.11, 0.05), WHITE, 0.02, INK)},
    }
    lowered = Anim(1.6)
    lowered.rotate("tail", [(0, -4, "easeInOut"), (0.8, 4, "easeInOut"), (1.6, -4)])

    raise_ = Anim(0.5)
    raise_.translate("flag", [(0, 0, 0, "easeIn"), (0.35, 0, FLAG_UP - FLAG_DOWN + 0.06,
                                                       "easeOut"),
                              (0.5, 0, FLAG_UP - FLAG_DOWN)])
    for s in ("flag", "tail"):
        raise_.color(s, [(0, FLAG_DULL), (0.35, FLAG_BRIGHT)])
    raise_.color("emblem", fade(WHITE, [(0.25, 0.0), (0.4, 1.0)]))
    raise_.scale("emblem", [(0.25, 0.3, 0.3, "easeOut"), (0.4, 1.2, 1.2), (0.5, 1, 1)])
    raise_.rotate("tail", [(0, 0), (0.2, 14, "easeInOut"), (0.5, -6)])
    raise_.event(0.35, "raised")

    flying = Anim(0.8)
    flying.translate("flag", [(0, 0, FLAG_UP - FLAG_DOWN)])
    for s in ("flag", "tail"):
        flying.color(s, [(0, FLAG_BRIGHT)])
    flying.color("emblem", [(0, "#FFFFFFFF")])
    flying.rotate("tail", [(0, -6, "easeInOut"), (0.4, 8, "easeInOut"), (0.8, -6)])
    flying.scale("tail", [(0, 1, 1, "easeInOut"), (0.4, 0.9, 1.04, "easeInOut"), (0.8, 1, 1)])
    flying.scale("flag", [(0, 1, 1, "easeInOut"), (0.4, 1, 0.96, "easeInOut"), (0.8, 1, 1)])
    return skeleton("save-point", bones, slots, skins,
                    {"idle": lowered, "active": raise_, "active_idle": flying})


# --------------------------------------------------------------------------------------------
# Mechanisms: the door panel and the pressure plate (origin: the panel's centre; the plate
# stands on it)

IRON = "#5A626B"
IRON_DARK = "#2A2E33"
IRON_LIGHT = "#8D959E"
PLATE_RED = "#E8453C"
PLATE_RED_DARK = "#8E1F1A"


def door():
    """A plank door with two iron bands, 0.9 wide and 4 high."""
    bones = [("root", None, 0, 0), ("panel", "root", 0, 0)]
    slots = [("panel", "panel", "panel"), ("grain", "panel", "grain"),
             ("band_top", "panel", "band"), ("band_bot", "panel", "band")]
    skins = {
        "panel": {"panel": roundrect(0.9, 3.96, 0.1, WOOD, OUTLINE, INK)},
        "grain": {"grain": polyline([(-0.15, -1.85), (-0.15, 1.85)], WOOD_DARK, 0.04)},
        "band_top": {"band": roundrect(0.96, 0.24, 0.05, IRON, OUTLINE, IRON_DARK,
                                       offset=(0, 1.25))},
        "band_bot": {"band": roundrect(0.96, 0.24, 0.05, IRON, OUTLINE, IRON_DARK,
                                       offset=(0, -1.25))},
    }
    for i, (x, y) in enumerate([(-0.3, 1.25), (0.3, 1.25), (-0.3, -1.25), (0.3, -1.25)]):
        slots.append(("rivet_%d" % (i + 1), "panel", "rivet"))
        skins["rivet_%d" % (i + 1)] = {"rivet": circle(0.05, IRON_LIGHT, offset=(x, y))}
    slots.append(("shine", "panel", "shine"))
    skins["shine"] = {"shine": roundrect(0.08, 3.4, 0.04, alpha(WHITE, 0.25), offset=(-0.32, 0))}
    return skeleton("door", bones, slots, skins, {"idle": Anim(1.0)})


def switch_press():
    """A red button on a stone base, 1.6 wide; "down" presses it flat, "up" lets it spring."""
    up_y, down_y = 0.3, 0.17
    bones = [("root", None, 0, 0), ("button", "root", 0, up_y)]
    slots = [("button", "button", "button"), ("button_shine", "button", "shine"),
             ("base", "root", "base"), ("base_top", "root", "top")]
    skins = {
        "button": {"button": roundrect(1.1, 0.3, 0.1, PLATE_RED, OUTLINE, PLATE_RED_DARK)},
        "button_shine": {"shine": roundrect(0.5, 0.05, 0.025, alpha(WHITE, 0.45),
                                            offset=(-0.18, 0.07))},
        "base": {"base": roundrect(1.6, 0.2, 0.06, STONE, OUTLINE, INK, offset=(0, 0.1))},
        "base_top": {"top": roundrect(1.3, 0.05, 0.02, alpha(WHITE, 0.35), offset=(0, 0.16))},
    }
    down = Anim(0.12)
    down.translate("button", [(0, 0, 0, "easeIn"), (0.12, 0, down_y - up_y)])
    down.scale("button", [(0, 1, 1), (0.08, 1.06, 0.8, "easeOut"), (0.12, 1.04, 0.85)])
    up = Anim(0.2)
    up.translate("button", [(0, 0, down_y - up_y, "easeOut"), (0.12, 0, 0.03, "easeInOut"),
                            (0.2, 0, 0)])
    up.scale("button", [(0, 1.04, 0.85, "easeOut"), (0.12, 0.97, 1.06), (0.2, 1, 1)])
    return skeleton("switch-press", bones, slots, skins, {"down": down, "up": up})


# --------------------------------------------------------------------------------------------
# Platforms: the cloud, the floating island (origin: the middle of the surface the ball stands
# on, 0.3 below it) and the shatter of a falling spike

CLOUD = "#FFFFFF"
CLOUD_SHADE = "#DCE6F5"
CLOUD_LINE = "#9FB3CF"
CHEEK = "#FFB3C1"


def cloud():
    """A sleepy cloud 3 wide: "idle" breathes, "hit" trembles with open eyes, "off" bursts into
    puffs and fades, "on" gathers again."""
    puffs = [(-1.05, -0.02, 0.42), (-0.45, 0.2, 0.55), (0.3, 0.22, 0.58), (1.0, 0.0, 0.45),
             (-0.2, -0.12, 0.5), (0.55, -0.12, 0.45)]  # x, y, radius
    bones = [("root", None, 0, 0), ("cloud", "root", 0, 0), ("face", "cloud", 0, 0.02)]
    slots, skins = [], {}
    for i, (x, y, r) in enumerate(puffs):
        name = "puff_%d" % (i + 1)
        bones.append((name, "cloud", x, y))
        slots.append((name + "_line", name, "line"))
        skins[name + "_line"] = {"line": circle(r + 0.04, CLOUD_LINE)}
    for i, (x, y, r) in enumerate(puffs):
        name = "puff_%d" % (i + 1)
        slots.append((name, name, "puff"))
        skins[name] = {"puff": circle(r, CLOUD)}
    slots += [("belly", "cloud", "belly"), ("eye_l", "face", "closed"),
              ("eye_r", "face", "closed"), ("cheek_l", "face", "cheek"),
              ("cheek_r", "face", "cheek"), ("mouth", "face", "mouth")]
    skins["belly"] = {"belly": roundrect(2.3, 0.22, 0.1, CLOUD_SHADE, offset=(0.0, -0.32))}
    for side, x in (("l", -0.3), ("r", 0.3)):
        skins["eye_" + side] = {
            "closed": polyline([(x - 0.1, 0.08), (x, 0.02), (x + 0.1, 0.08)], INK, 0.035),
            "open": att("eye", [WHITE, INK, INK], offset=(x, 0.06), radius=0.1, pupil=0.06,
                        shine=0.02, outline=0.02),
        }
        skins["cheek_" + side] = {"cheek": ellipse(0.09, 0.05, alpha(CHEEK, 0.8),
                                                   offset=(x * 1.7, -0.08))}
    skins["mouth"] = {"mouth": att("mouth", [INK, MOUTH_INSIDE], offset=(0, -0.1), width=0.16,
                                   height=0.06, thickness=0.03, curve=0.8)}
    idle = Anim(2.0)
    idle.translate("cloud", [(0, 0, 0, "easeInOut"), (1.0, 0, 0.05, "easeInOut"), (2.0, 0, 0)])
    idle.scale("cloud", [(0, 1, 1, "easeInOut"), (1.0, 1.02, 0.97, "easeInOut"), (2.0, 1, 1)])
    hit = Anim(0.24)
    hit.translate("cloud", [(0, 0, 0), (0.06, -0.05, -0.02), (0.12, 0.05, -0.03),
                            (0.18, -0.03, -0.02), (0.24, 0, 0)])
    hit.attach("eye_l", [(0, "open")])
    hit.attach("eye_r", [(0, "open")])
    off = Anim(0.4)
    on = Anim(0.4)
    for i, (x, y, r) in enumerate(puffs):
        name = "puff_%d" % (i + 1)
        out = 0.5 + 0.25 * (i % 3)
        off.translate(name, [(0, 0, 0, "easeOut"), (0.4, x * out * 0.6, y * out + 0.25)])
        off.scale(name, [(0, 1, 1, "easeOut"), (0.4, 1.35, 1.35)])
        on.translate(name, [(0, x * 0.3, 0.15, "easeOut"), (0.4, 0, 0)])
        on.scale(name, [(0, 0.3, 0.3, "easeOut"), (0.3, 1.08, 1.08), (0.4, 1, 1)])
        for suffix in ("", "_line"):
            off.color(name + suffix, fade(WHITE, [(0, 1.0), (0.1, 1.0, "easeIn"), (0.4, 0.0)]))
            on.color(name + suffix, fade(WHITE, [(0, 0.0), (0.25, 1.0)]))
    for slot in ("belly", "eye_l", "eye_r", "cheek_l", "cheek_r", "mouth"):
        off.color(slot, fade(WHITE, [(0, 1.0), (0.15, 0.0)]))
        on.color(slot, fade(WHITE, [(0, 0.0), (0.25, 0.0), (0.4, 1.0)]))
    return skeleton("cloud", bones, slots, skins, {"idle": idle, "hit": hit, "off": off, "on": on},
                    channels={"eyeOpen": 1, "mouth": 0})


ROCK = "#9C8A74"
ROCK_DARK = "#6F604F"
SEASONS = {
    "spring": {"grass": "#6CC24A", "shade": "#4E9E36", "deco": ("#FF8CB0", "#FFF3A6")},
    "summer": {"grass": "#A5D63F", "shade": "#7FAF24", "deco": ("#FFD23A", "#E0A21C")},
    "autumn": {"grass": "#E8963A", "shade": "#C0702A", "deco": ("#C23B30", "#FFC933")},
    "winter": {"grass": "#F4F8FF", "shade": "#C9D8EE", "deco": ("#BFE8FF", "#FFFFFF")},
}


def island():
    """A floating rock 3 wide with a cap of its season: spring flowers, summer sunflowers,
    autumn leaves, winter snow and icicles. Skins "spring" (also the default), "summer",
    "autumn", "winter"; "idle" lets the tufts sway."""
    rock = [(-1.5, 0.2), (1.5, 0.2), (1.25, -0.35), (0.8, -0.75), (0.25, -1.25), (-0.15, -1.45),
            (-0.45, -1.05), (-0.95, -0.7), (-1.35, -0.3)]
    bones = [("root", None, 0, 0), ("island", "root", 0, 0), ("tuft_l", "island", -0.9, 0.3),
             ("tuft_r", "island", 0.85, 0.3)]
    slots = [("rock", "island", "rock"), ("stones", "island", "stones"),
             ("cap", "island", "cap"), ("cap_shade", "island", "shade"),
             ("deco_l", "tuft_l", "deco"), ("deco_r", "tuft_r", "deco"),
             ("drip", "island", "drip")]
    common = {
        "rock": {"rock": polygon(rock, ROCK, OUTLINE, INK)},
        "stones": {"stones": polygon(circle_points(0.12, 10, 0.35, -0.5), ROCK_DARK)},
    }

    def season(name):
        c = SEASONS[name]
        petal, heart = c["deco"]
        cap = roundrect(3.1, 0.34, 0.15, c["grass"], OUTLINE, INK, offset=(0, 0.17))
        shade = roundrect(2.8, 0.08, 0.04, c["shade"], offset=(0, 0.05))
        if name == "winter":
            deco = polygon([(-0.12, 0.0), (0.12, 0.0), (0.0, -0.32)], petal, 0.02, INK,
                           offset=(0, -0.25))
            drip = polygon([(-0.9, 0.0), (-0.7, 0.0), (-0.8, -0.35), (0.4, 0.0), (0.62, 0.0),
                            (0.5, -0.45)], petal, 0.02, INK)
        elif name == "autumn":
            deco = ellipse(0.12, 0.06, petal, offset=(0, 0.08), rotation=30, outline=0.02)
            drip = ellipse(0.1, 0.05, heart, offset=(0.3, 0.36), rotation=-20)
        else:
            deco = polygon(star_points(5, 0.13, 0.07), petal, 0.02, INK, offset=(0, 0.12))
            drip = circle(0.05, heart, offset=(-0.9, 0.42))
        skin = dict(common)
        skin.update({"cap": {"cap": cap}, "cap_shade": {"shade": shade},
                     "deco_l": {"deco": deco}, "deco_r": {"deco": deco}, "drip": {"drip": drip}})
        return skin

    idle = Anim(2.4)
    idle.rotate("tuft_l", [(0, -6, "easeInOut"), (1.2, 6, "easeInOut"), (2.4, -6)])
    idle.rotate("tuft_r", [(0, 5, "easeInOut"), (1.2, -5, "easeInOut"), (2.4, 5)])
    doc = skeleton("island", bones, slots, season("spring"), {"idle": idle})
    for name in SEASONS:
        doc["skins"][name] = season(name)
    return doc


SHARD = "#CFEFFF"
SHARD_LINE = "#5E8FB0"


def effect_shatter():
    """A falling spike breaking: icy shards burst out and drop, a puff of dust at the point."""
    bones = [("root", None, 0, 0), ("dust", "root", 0, 0)]
    slots = [("dust", "dust", "dust")]
    skins = {"dust": {"dust": circle(0.35, alpha(PUFF, 0.9), 0.03, PUFF_LINE)}}
    a = Anim(0.55)
    a.scale("dust", [(0, 0.3, 0.3, "easeOut"), (0.3, 1.3, 1.0)])
    a.color("dust", fade(WHITE, [(0, 1.0), (0.3, 0.0)]))
    for i, ang in enumerate((20, 60, 100, 140, 170, 10)):
        name = "shard_%d" % (i + 1)
        bones.append((name, "root", 0, 0.05))
        slots.append((name, name, "shard"))
        skins[name] = {"shard": polygon([(0, 0.13), (0.06, -0.06), (-0.06, -0.08)], SHARD, 0.02,
                                        SHARD_LINE)}
        dx, dy = 0.8 * math.cos(math.radians(ang)), 0.6 * math.sin(math.radians(ang))
        a.translate(name, [(0, 0, 0, "easeOut"), (0.3, dx, dy + 0.2, "easeIn"),
                           (0.55, dx * 1.3, dy - 0.4)])
        a.rotate(name, [(0, 0), (0.55, (1 if i % 2 else -1) * 240)])
        a.color(name, fade(WHITE, [(0, 1.0), (0.35, 1.0, "easeIn"), (0.55, 0.0)]))
    return skeleton("effect-shatter", bones, slots, skins, {"animation": a})


# --------------------------------------------------------------------------------------------
# Shooting monsters and their bullet (origin: the body's centre). They share the monsters'
# look: a round body with a thick dark outline, big eyes, and a pink bulb for a weak spot.

MONSTER_LINE = "#2A1E3A"
WEAK_SPOT = "#FF4FA3"
SHOOTER = "#F0703A"
SHOOTER_BELLY = "#FFB07A"
BOMBER = "#3FA7D6"
BOMBER_BELLY = "#9ED8F0"
SHOT = "#B45CFF"
SHOT_CORE = "#FFE9FF"


def monster_eye(radius=0.11):
    return att("eye", [WHITE, INK, MONSTER_LINE], radius=radius, pupil=radius * 0.5,
               shine=0.02, outline=0.02)


def monster_dead(a, body, slots):
    """The shared fall: a squash, a spin and a fade."""
    a.scale(body, [(0, 1, 1, "easeOut"), (0.12, 1.25, 0.8), (a.duration, 0.7, 0.7)])
    a.rotate(body, [(0, 0), (a.duration, 180)])
    a.translate(body, [(0, 0, 0, "easeIn"), (a.duration, 0, -0.8)])
    a.chan("eyeOpen", [(0, 0)])
    for slot in slots:
        a.color(slot, fade(WHITE, [(0.15, 1.0, "easeIn"), (a.duration, 0.0)]))


def monster_fire():
    """A squat cannon frog facing left, its snout the muzzle: "stand" breathes, "attack" draws
    back and fires ("attackready" at 0.3 s), "dead" falls over."""
    bones = [("root", None, 0, 0), ("body", "root", 0, 0), ("snout", "body", -0.42, 0.02),
             ("eye_l", "body", -0.16, 0.16), ("eye_r", "body", 0.12, 0.16),
             ("bulb", "body", 0.0, 0.46)]
    slots = [("snout", "snout", "snout"), ("snout_hole", "snout", "hole"),
             ("body", "body", "body"), ("belly", "body", "belly"),
             ("eye_l", "eye_l", "eye"), ("eye_r", "eye_r", "eye"),
             ("mouth", "body", "mouth"), ("stalk", "bulb", "stalk"), ("bulb", "bulb", "bulb")]
    skins = {
        "snout": {"snout": roundrect(0.36, 0.3, 0.1, SHOOTER, 0.04, MONSTER_LINE)},
        "snout_hole": {"hole": ellipse(0.06, 0.1, INK, offset=(-0.17, 0))},
        "body": {"body": ellipse(0.5, 0.44, SHOOTER, outline=0.04, line=MONSTER_LINE)},
        "belly": {"belly": ellipse(0.3, 0.16, SHOOTER_BELLY, offset=(0.02, -0.22))},
        "eye_l": {"eye": monster_eye()},
        "eye_r": {"eye": monster_eye()},
        "mouth": {"mouth": att("mouth", [INK, MOUTH_INSIDE], offset=(-0.04, -0.05), width=0.16,
                               height=0.06, thickness=0.03, curve=-0.5)},
        "stalk": {"stalk": polyline([(0, -0.1), (0, 0.05)], MONSTER_LINE, 0.05)},
        "bulb": {"bulb": circle(0.14, WEAK_SPOT, 0.035, MONSTER_LINE, offset=(0, 0.1))},
    }
    stand = Anim(1.2)
    stand.squash("body", (0, -0.44), [(0, 1, 1, "easeInOut"), (0.6, 1.03, 0.96, "easeInOut"),
                                      (1.2, 1, 1)])
    stand.chan("eyeOpen", blink(0.8))
    attack = Anim(0.6)
    attack.translate("body", [(0, 0, 0, "easeOut"), (0.25, 0.1, 0.02, "easeIn"),
                              (0.3, -0.06, 0, "easeOut"), (0.6, 0, 0)])
    attack.scale("snout", [(0, 1, 1, "easeOut"), (0.25, 0.8, 1.2, "easeIn"), (0.3, 1.3, 0.85,
                                                                              "easeOut"),
                           (0.6, 1, 1)])
    attack.chan("mouth", [(0.2, 0), (0.3, 1), (0.5, 0)])
    attack.event(0.3, "attackready")
    dead = Anim(0.5)
    monster_dead(dead, "body", [sl[0] for sl in slots])
    return skeleton("monster-fire", bones, slots, skins,
                    {"stand": stand, "attack": attack, "dead": dead},
                    channels={"eyeOpen": 1, "squashX": 1, "squashY": 1, "mouth": 0})


def monster_bomber():
    """A round flyer under a spinning propeller with a hatch in its belly: "idle" hovers,
    "attack" opens the hatch and lets go ("attackready" at 0.25 s), "dead" falls."""
    bones = [("root", None, 0, 0), ("body", "root", 0, 0), ("prop", "body", 0, 0.5),
             ("hatch", "body", 0, -0.4), ("eye_l", "body", -0.15, 0.08),
             ("eye_r", "body", 0.15, 0.08)]
    slots = [("prop_stem", "body", "stem"), ("prop", "prop", "blades"), ("bulb", "prop", "bulb"),
             ("hatch", "hatch", "hatch"), ("body", "body", "body"), ("belly", "body", "belly"),
             ("eye_l", "eye_l", "eye"), ("eye_r", "eye_r", "eye"), ("mouth", "body", "mouth")]
    skins = {
        "prop_stem": {"stem": polyline([(0, 0.35), (0, 0.5)], MONSTER_LINE, 0.05)},
        "prop": {"blades": ellipse(0.36, 0.06, "#E8F7FF", outline=0.03, line=MONSTER_LINE)},
        "bulb": {"bulb": circle(0.12, WEAK_SPOT, 0.035, MONSTER_LINE, offset=(0, 0.08))},
        "hatch": {"hatch": roundrect(0.34, 0.14, 0.05, "#2E6F8E", 0.03, MONSTER_LINE)},
        "body": {"body": circle(0.42, BOMBER, 0.04, MONSTER_LINE)},
        "belly": {"belly": ellipse(0.26, 0.12, BOMBER_BELLY, offset=(0, -0.2))},
        "eye_l": {"eye": monster_eye(0.1)},
        "eye_r": {"eye": monster_eye(0.1)},
        "mouth": {"mouth": att("mouth", [INK, MOUTH_INSIDE], offset=(0, -0.1), width=0.14,
                               height=0.06, thickness=0.03, curve=0.6)},
    }
    idle = Anim(0.4)
    idle.scale("prop", [(0, 1, 1), (0.1, 0.2, 1), (0.2, -1, 1), (0.3, 0.2, 1), (0.4, 1, 1)])
    idle.translate("body", [(0, 0, 0, "easeInOut"), (0.2, 0, 0.04, "easeInOut"), (0.4, 0, 0)])
    attack = Anim(0.5)
    attack.scale("prop", [(0, 1, 1), (0.1, 0.2, 1), (0.2, -1, 1), (0.3, 0.2, 1), (0.4, 1, 1),
                          (0.5, 0.2, 1)])
    attack.scale("hatch", [(0, 1, 1, "easeOut"), (0.2, 1.4, 0.4), (0.35, 1.4, 0.4, "easeIn"),
                           (0.5, 1, 1)])
    attack.translate("body", [(0, 0, 0, "easeOut"), (0.25, 0, 0.08, "easeIn"), (0.5, 0, 0)])
    attack.chan("mouth", [(0.1, 0), (0.25, 1), (0.45, 0)])
    attack.event(0.25, "attackready")
    dead = Anim(0.4)
    monster_dead(dead, "body", [sl[0] for sl in slots])
    return skeleton("monster-bomber", bones, slots, skins,
                    {"idle": idle, "attack": attack, "dead": dead},
                    channels={"eyeOpen": 1, "mouth": 0})


def bullet():
    """A spinning ball of violet light: "bullet" loops, "fx_enemi" bursts it."""
    bones = [("root", None, 0, 0), ("ball", "root", 0, 0), ("ring", "root", 0, 0)]
    slots = [("glow", "ball", "glow"), ("ball", "ball", "ball"), ("core", "ball", "core"),
             ("spark", "ball", "spark"), ("ring", "ring", "")]
    skins = {
        "glow": {"glow": circle(0.3, alpha(SHOT, 0.35))},
        "ball": {"ball": circle(0.2, SHOT, 0.03, MONSTER_LINE)},
        "core": {"core": circle(0.09, SHOT_CORE, offset=(-0.04, 0.04))},
        "spark": {"spark": polygon(star_points(4, 0.14, 0.04), SHOT_CORE, offset=(0.1, 0.1))},
        "ring": {"ring": att("ring", [SHOT_CORE], radius=0.3, inner=0.24)},
    }
    fly = Anim(0.4)
    fly.rotate("ball", [(0, 0), (0.4, -360)])
    fly.scale("ball", [(0, 1, 1, "easeInOut"), (0.2, 1.12, 1.12, "easeInOut"), (0.4, 1, 1)])
    burst = Anim(0.3)
    burst.scale("ball", [(0, 1, 1, "easeOut"), (0.3, 1.8, 1.8)])
    for slot in ("glow", "ball", "core", "spark"):
        burst.color(slot, fade(WHITE, [(0, 1.0), (0.25, 0.0)]))
    burst.attach("ring", [(0, "ring")])
    burst.scale("ring", [(0, 0.5, 0.5, "easeOut"), (0.3, 2.2, 2.2)])
    burst.color("ring", fade(WHITE, [(0, 1.0), (0.3, 0.0)]))
    return skeleton("bullet", bones, slots, skins, {"bullet": fly, "fx_enemi": burst})


# --------------------------------------------------------------------------------------------
# The home screen's rewards: the treasure chest and the pictures of gifts (centred on the
# origin, about 1 unit across)

CHEST_WOOD = "#C27C4A"
CHEST_WOOD_DARK = "#8E5532"
CHEST_INSIDE = "#5A2E1A"
CHECK_GREEN = "#4CC96A"
RAY = "#FFF3A6"


def chest():
    """A wooden chest with gold bands. "idle" breathes and glints; "open" shakes, pops the
    lid up and back and lets a burst of light out. The lid's bone sits on the hinge."""
    bones = [("root", None, 0, 0), ("rays", "root", 0, 0.05), ("body", "root", 0, -0.12),
             ("lid", "body", 0, 0.18), ("lock", "body", 0, 0.12),
             ("spark", "root", 0.3, 0.32), ("spark_2", "root", -0.34, 0.12)]
    slots = [("shadow", "root", "shadow"), ("rays", "rays", "", alpha(WHITE, 0.0)),
             ("inside", "body", "inside"), ("body", "body", "body"), ("band", "body", "band"),
             ("lid", "lid", "lid"), ("lid_band", "lid", "band"), ("lock", "lock", "lock"),
             ("keyhole", "lock", "keyhole"),
             ("spark", "spark", "star", alpha(WHITE, 0.0)),
             ("spark_2", "spark_2", "star", alpha(WHITE, 0.0))]
    skins = {
        "shadow": {"shadow": ellipse(0.42, 0.06, alpha(INK, 0.18), offset=(0, -0.42))},
        "rays": {"rays": polygon(star_points(12, 0.62, 0.12), RAY)},
        "inside": {"inside": roundrect(0.74, 0.12, 0.04, CHEST_INSIDE, offset=(0, 0.18))},
        "body": {"body": roundrect(0.8, 0.5, 0.08, CHEST_WOOD, OUTLINE, offset=(0, -0.05))},
        "band": {"band": roundrect(0.12, 0.5, 0.03, GOLD, OUTLINE, offset=(0, -0.05))},
        "lid": {"lid": polygon([(-0.42, 0.0), (0.42, 0.0), (0.4, 0.16), (0.3, 0.25),
                                (-0.3, 0.25), (-0.4, 0.16)], CHEST_WOOD_DARK, OUTLINE)},
        "lock": {"lock": roundrect(0.22, 0.2, 0.06, GOLD, OUTLINE)},
        "keyhole": {"keyhole": polygon([(0, 0.05), (0.035, 0.02), (0.02, -0.01), (0.035, -0.06),
                                        (-0.035, -0.06), (-0.02, -0.01), (-0.035, 0.02)],
                                       INK)},
        "spark": {"star": polygon(star_points(4, 0.1, 0.03), SPARK, 0.016, GOLD_SHADE)},
        "spark_2": {"star": polygon(star_points(4, 0.08, 0.024), SPARK, 0.014, GOLD_SHADE)},
    }
    # The lid's band is the body's band shortened to the lid.
    skins["lid_band"] = {"band": roundrect(0.12, 0.25, 0.03, GOLD, OUTLINE, offset=(0, 0.125))}

    idle = Anim(1.6)
    idle.squash("body", (0, -0.3), [(0, 1.0, 1.0, "easeInOut"), (0.8, 1.03, 0.97, "easeInOut"),
                                     (1.6, 1.0, 1.0)])
    idle.rotate("lid", [(0, 0, "easeInOut"), (0.7, 0, "easeOut"), (0.8, 4, "easeIn"),
                        (0.9, 0), (1.6, 0)])
    idle.scale("lock", [(0, 1, 1), (0.8, 1, 1, "easeOut"), (0.9, 1.2, 1.2, "easeIn"),
                        (1.0, 1, 1), (1.6, 1, 1)])
    sparkle(idle, "spark", 0.75, 1.25, loop_end=1.6)

    opening = Anim(0.7)
    opening.rotate("body", [(0, 0), (0.06, -6), (0.12, 6), (0.18, -5), (0.24, 4), (0.3, 0)])
    opening.squash("body", (0, -0.3), [(0, 1, 1), (0.24, 1.08, 0.9, "easeOut"),
                                        (0.36, 0.96, 1.08, "easeOut"), (0.5, 1, 1)])
    opening.rotate("lid", [(0, 0), (0.3, 0, "easeOut"), (0.45, 28, "easeInOut"), (0.7, 22)])
    opening.translate("lid", [(0, 0, 0), (0.3, 0, 0, "easeOut"), (0.45, -0.16, 0.34, "easeInOut"),
                              (0.7, -0.14, 0.3)])
    opening.color("rays", fade(WHITE, [(0, 0.0), (0.32, 0.0, "easeOut"), (0.5, 1.0),
                                       (0.7, 0.85)]))
    opening.scale("rays", [(0, 0.2, 0.2), (0.32, 0.2, 0.2, "easeOut"), (0.55, 1.1, 1.1),
                           (0.7, 1.0, 1.0)])
    opening.rotate("rays", [(0.32, 0), (0.7, -25)])
    opening.attach("rays", [(0, "rays")])
    sparkle(opening, "spark", 0.35, 0.7, grow=1.4)
    sparkle(opening, "spark_2", 0.42, 0.7, grow=1.3)
    opening.event(0.45, "opened")
    return skeleton("chest", bones, slots, skins, {"idle": idle, "open": opening})


def gift_coin(bone, x, y, scale=1.0):
    return [(bone, "root", x, y)], {
        bone: {"coin": circle(0.22 * scale, COIN_RIM, OUTLINE)},
        bone + "_face": {"face": circle(0.16 * scale, COIN)},
        bone + "_mark": {"star": polygon(star_points(5, 0.085 * scale, 0.04 * scale), COIN_FACE,
                                         0.018, COIN_RIM)},
    }


def icon_coins():
    """A heap of coins: what a coin gift or a big coin reward shows."""
    places = [(-0.26, -0.22), (0.26, -0.22), (0.0, -0.2), (-0.13, 0.06), (0.15, 0.06),
              (0.0, 0.3)]
    bones, slots, skins = [("root", None, 0, 0)], [], {}
    for i, (x, y) in enumerate(places):
        name = "coin_%d" % (i + 1)
        b, sk = gift_coin(name, x, y)
        bones += b
        slots += [(name, name, "coin"), (name + "_face", name, "face"),
                  (name + "_mark", name, "star")]
        skins.update(sk)
    return skeleton("icon-coins", bones, slots, skins, {})


def icon_hearts():
    """Three hearts together: a gift of several hearts."""
    places = [(-0.2, -0.12, 0.62, 12), (0.22, -0.1, 0.62, -12), (0.0, 0.12, 0.75, 0)]
    bones, slots, skins = [("root", None, 0, 0)], [], {}
    for i, (x, y, size, rot) in enumerate(places):
        name = "heart_%d" % (i + 1)
        bones.append((name, "root", x, y, {"rotation": rot}))
        slots += [(name, name, "heart"), (name + "_shine", name, "shine")]
        skins[name] = {"heart": polygon(heart_points(size), HEART, 0.035)}
        skins[name + "_shine"] = {"shine": ellipse(0.05 * size, 0.08 * size,
                                                   alpha(WHITE, 0.75),
                                                   offset=(-0.14 * size, 0.16 * size),
                                                   rotation=30)}
    return skeleton("icon-hearts", bones, slots, skins, {})


def icon_check():
    """A green disc with a white tick: a day already claimed."""
    bones = [("root", None, 0, 0)]
    slots = [("disc", "root", "disc"), ("tick", "root", "tick")]
    skins = {
        "disc": {"disc": circle(0.45, CHECK_GREEN, 0.05)},
        "tick": {"tick": polyline([(-0.22, 0.0), (-0.06, -0.16), (0.24, 0.16)], WHITE, 0.11)},
    }
    return skeleton("icon-check", bones, slots, skins, {})


def hand():
    """The ball's white mitt pointing down at a button; "idle" taps it again and again. The
    origin is the fingertip."""
    bones = [("root", None, 0, 0), ("hand", "root", 0, 0)]
    slots = [("finger", "hand", "finger"), ("palm", "hand", "palm"), ("thumb", "hand", "thumb"),
             ("cuff", "hand", "cuff")]
    skins = {
        "finger": {"finger": roundrect(0.16, 0.46, 0.08, GLOVE, OUTLINE, offset=(0, 0.23))},
        "palm": {"palm": roundrect(0.42, 0.36, 0.15, GLOVE, OUTLINE, offset=(0.1, 0.5))},
        "thumb": {"thumb": roundrect(0.13, 0.24, 0.065, GLOVE, OUTLINE, offset=(-0.14, 0.46),
                                     rotation=-35)},
        "cuff": {"cuff": roundrect(0.36, 0.12, 0.05, "#E6E9F0", OUTLINE, offset=(0.12, 0.72),
                                   rotation=8)},
    }
    tap = Anim(0.8)
    tap.translate("hand", [(0, 0, 0.16, "easeIn"), (0.3, 0, 0, "easeOut"), (0.45, 0, 0.02),
                           (0.8, 0, 0.16)])
    tap.squash("hand", (0, 0), [(0, 1, 1), (0.3, 1.06, 0.92, "easeOut"), (0.45, 1, 1),
                                (0.8, 1, 1)])
    return skeleton("hand", bones, slots, skins, {"idle": tap})


def effect_win():
    """Confetti and stars burst from the middle and float down: a level won. The origin is
    the burst's centre; the pieces spread about 4 units across."""
    bones = [("root", None, 0, 0), ("flash", "root", 0, 0)]
    slots = [("flash", "flash", "", alpha(WHITE, 0.0))]
    skins = {"flash": {"star": polygon(star_points(8, 0.75, 0.3), SPARK)}}
    a = Anim(1.8)
    a.attach("flash", [(0, "star"), (0.5, None)])
    a.scale("flash", [(0, 0.2, 0.2, "easeOut"), (0.2, 1.3, 1.3), (0.5, 0.8, 0.8)])
    a.rotate("flash", [(0, 0), (0.5, 30)])
    a.color("flash", fade(WHITE, [(0, 0.9), (0.2, 0.9, "easeIn"), (0.5, 0.0)]))
    count = 24
    for i in range(count):
        name = "bit_%d" % (i + 1)
        ang = math.radians(90 + 360.0 * i / count + (7 if i % 2 else -5))
        dist = (2.1 if i % 3 == 0 else 1.6 if i % 3 == 1 else 1.2)
        bones.append((name, "root", 0, 0))
        slots.append((name, name, "bit"))
        color = CONFETTI[i % len(CONFETTI)]
        if i % 4 == 0:
            shape = polygon(star_points(5, 0.16, 0.07), GOLD, 0.03, GOLD_SHADE)
        elif i % 4 == 1:
            shape = roundrect(0.22, 0.1, 0.03, color, 0.02, rotation=25)
        elif i % 4 == 2:
            shape = circle(0.09, color, 0.02)
        else:
            shape = roundrect(0.08, 0.2, 0.03, color, 0.02, rotation=-15)
        skins[name] = {"bit": shape}
        dx, dy = dist * math.cos(ang), dist * math.sin(ang) * 0.8
        delay = 0.03 * (i % 5)
        a.attach(name, [(0, None), (delay, "bit")])
        a.translate(name, [(delay, 0, 0, "easeOut"), (delay + 0.45, dx, dy + 0.3, "easeIn"),
                           (1.8, dx * 1.1, dy - 1.4)])
        a.rotate(name, [(delay, 0), (1.8, (-1 if i % 2 else 1) * (240 + 40 * (i % 3)))])
        a.scale(name, [(delay, 0.3, 0.3, "easeOut"), (delay + 0.2, 1.1, 1.1), (1.8, 0.9, 0.9)])
        a.color(name, fade(WHITE, [(0, 1.0), (1.3, 1.0, "easeIn"), (1.8, 0.0)]))
    slots = slots[1:] + slots[:1]
    return skeleton("effect-win", bones, slots, skins, {"animation": a})


# --------------------------------------------------------------------------------------------
# Writing


def dump(value, indent=0, width=100):
    """JSON with small objects and key lists kept on one line."""
    compact = json.dumps(value, separators=(", ", ": "))
    if len(compact) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return compact
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + dump(v, indent + 2, width) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    if all(isinstance(v, (int, float)) for v in value):
        lines, line = [], []
        for v in value:
            line.append(json.dumps(v))
            if len(", ".join(line)) + indent + 4 > width:
                lines.append(", ".join(line[:-1]))
                line = line[-1:]
        lines.append(", ".join(line))
        return "[\n" + ",\n".join(pad + l for l in lines) + "\n" + " " * indent + "]"
    items = [pad + dump(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def main():
    check = "--check" in sys.argv[1:]
    files = {
        "ball.json": ball(),
        "effect-jump.json": effect_jump(),
        "effect-dead.json": effect_dead(),
        "home.json": home(),
        "coin.json": coin(),
        "star.json": star(),
        "save-point.json": save_point(),
        "door.json": door(),
        "switch-press.json": switch_press(),
        "cloud.json": cloud(),
        "island.json": island(),
        "effect-shatter.json": effect_shatter(),
        "monster-fire.json": monster_fire(),
        "monster-bomber.json": monster_bomber(),
        "bullet.json": bullet(),
        "chest.json": chest(),
        "icon-coins.json": icon_coins(),
        "icon-hearts.json": icon_hearts(),
        "icon-check.json": icon_check(),
        "hand.json": hand(),
        "effect-win.json": effect_win(),
    }
    stale = []
    for name, doc in files.items():
        text = dump(doc) + "\n"
        path = os.path.join(OUT_DIR, name)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(name)
            continue
        os.makedirs(OUT_DIR, exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, ROOT))
    if stale:
        sys.exit("out of date: " + ", ".join(stale) + " (run scripts/make-skeletons.py)")


if __name__ == "__main__":
    main()
