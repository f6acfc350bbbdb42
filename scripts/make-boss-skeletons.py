#!/usr/bin/env python3
"""Writes the bosses' skeletons into content/skeletons/, with the drawing helpers of
make-skeletons.py so that the bosses share the look of the ball and the monsters. Stdlib only.

    scripts/make-boss-skeletons.py            # writes every file
    scripts/make-boss-skeletons.py --check    # fails if a written file would change

The first boss, a brute, stands on the origin (y = 0 is the ground), about 2.3 units wide and
2 high; its stun effect is drawn from the top of its head (the effect's origin sits at y = 2
of the boss). Its portrait is a separate skeleton painted into the texture "boss-1".
"""

import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_skeletons",
                                               os.path.join(HERE, "make-skeletons.py"))
base = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(base)

Anim, skeleton, att = base.Anim, base.skeleton, base.att
circle, ellipse, polygon, polyline = base.circle, base.ellipse, base.polygon, base.polyline
roundrect, alpha, fade, blink = base.roundrect, base.alpha, base.fade, base.blink
star_points, arc_points = base.star_points, base.arc_points
INK, WHITE, SPARK, GOLD, GOLD_SHADE = base.INK, base.WHITE, base.SPARK, base.GOLD, base.GOLD_SHADE

LINE = 0.05  # the boss's ink outline, a little heavier than the ball's

# The brute's palette: a violet hide, a pale belly, cream horns and tusks. The weak spot is the
# same pink as the flying monster's bulb, so a player who has met that monster reads it at once.
HIDE = "#7657CF"
HIDE_DARK = "#5A3EA6"
BELLY = "#B9A6F2"
SPOTS = "#6647BC"
HORN = "#F4E6C8"
HORN_SHADE = "#D9C29A"
WEAK = "#FF4FA3"
WEAK_LIGHT = "#FFB3D6"
HIT_FLASH = "#FFD0D0"

BODY_Y = 1.0     # the body's centre above the ground
BODY_RX = 1.15
BODY_RY = 1.0


# --------------------------------------------------------------------------------------------
# The brute


def brute_parts():
    """Bones, slots and the default skin of the brute's body, shared by the boss and its
    portrait. The body hangs from "lift" (moved in hops) through "body" (squashed)."""
    bones = [
        ("root", None, 0, 0),
        ("foot_l", "root", -0.58, 0.13),
        ("foot_r", "root", 0.58, 0.13),
        ("lift", "root", 0, 0),
        ("body", "lift", 0, BODY_Y),
        ("horn_l", "body", -0.55, 0.78),
        ("horn_r", "body", 0.55, 0.78),
        ("arm_l", "body", -1.02, -0.12),
        ("arm_r", "body", 1.02, -0.12),
        ("eye_l", "body", -0.36, 0.3),
        ("eye_r", "body", 0.36, 0.3),
        ("brow_l", "body", -0.38, 0.58),
        ("brow_r", "body", 0.38, 0.58),
        ("mouth", "body", 0, -0.22),
    ]
    slots = [
        ("foot_l", "foot_l", "foot"), ("foot_r", "foot_r", "foot"),
        ("horn_l", "horn_l", "horn"), ("horn_r", "horn_r", "horn"),
        ("arm_l", "arm_l", "fist"), ("arm_r", "arm_r", "fist"),
        ("body", "body", "body"), ("belly", "body", "belly"), ("spots", "body", "spots"),
        ("eye_l", "eye_l", "eye"), ("eye_r", "eye_r", "eye"),
        ("brow_l", "brow_l", "brow"), ("brow_r", "brow_r", "brow"),
        ("mouth", "mouth", "mouth"), ("tusk_l", "mouth", "tusk"), ("tusk_r", "mouth", "tusk"),
    ]
    eye = att("eye", ["#FFFFFF", INK, INK], radius=0.2, pupil=0.1, pupilY=-0.03, shine=0.035,
              outline=0.035)

    def horn(side):
        pts = [(-0.2 * side, 0.0), (0.17 * side, 0.02), (0.05 * side, 0.3), (-0.1 * side, 0.52),
               (-0.16 * side, 0.26)]
        return polygon([(x, y) for x, y in pts], HORN, LINE)

    def brow(side):
        return polyline([(-0.2 * side, 0.08), (0.18 * side, -0.06)], INK, 0.09)

    spots = [ellipse(0.16, 0.1, SPOTS, offset=(-0.72, 0.35), rotation=30),
             ellipse(0.11, 0.07, SPOTS, offset=(0.78, 0.45), rotation=-25),
             ellipse(0.09, 0.06, SPOTS, offset=(0.85, -0.35), rotation=10)]
    skins = {
        "foot_l": {"foot": ellipse(0.34, 0.15, HIDE_DARK, outline=LINE)},
        "foot_r": {"foot": ellipse(0.34, 0.15, HIDE_DARK, outline=LINE)},
        "horn_l": {"horn": horn(1)},
        "horn_r": {"horn": horn(-1)},
        "arm_l": {"fist": circle(0.3, HIDE_DARK, LINE, offset=(-0.08, -0.22))},
        "arm_r": {"fist": circle(0.3, HIDE_DARK, LINE, offset=(0.08, -0.22))},
        "body": {"body": ellipse(BODY_RX, BODY_RY, HIDE, outline=LINE)},
        "belly": {"belly": ellipse(0.68, 0.5, BELLY, offset=(0, -0.36))},
        "spots": {"spots": spots[0]},
        "eye_l": {"eye": eye},
        "eye_r": {"eye": eye},
        "brow_l": {"brow": brow(1)},
        "brow_r": {"brow": brow(-1)},
        "mouth": {"mouth": att("mouth", [INK, "#8C2345"], width=0.66, height=0.2,
                               thickness=0.06, curve=-0.6)},
        "tusk_l": {"tusk": polygon([(-0.33, -0.02), (-0.19, -0.06), (-0.27, 0.17)], HORN,
                                   0.03)},
        "tusk_r": {"tusk": polygon([(0.19, -0.06), (0.33, -0.02), (0.27, 0.17)], HORN, 0.03)},
    }
    # Extra spots on their own slots would need their own bones; two more sit on the body.
    slots.insert(9, ("spots_2", "body", "spots"))
    slots.insert(10, ("spots_3", "body", "spots"))
    skins["spots_2"] = {"spots": spots[1]}
    skins["spots_3"] = {"spots": spots[2]}
    return bones, slots, skins


def squash_body(a, keys):
    """Squashes the body about its bottom, which stays on the feet."""
    a.squash("body", (0, -BODY_RY), keys)


def brute_animations():
    A = {}

    stand = Anim(1.0)  # breathing, fists swinging, a blink
    squash_body(stand, [(0, 1.0, 1.0, "easeInOut"), (0.5, 1.03, 0.97, "easeInOut"),
                        (1.0, 1.0, 1.0)])
    for arm, side in (("arm_l", 1), ("arm_r", -1)):
        stand.rotate(arm, [(0, 0, "easeInOut"), (0.5, 8 * side, "easeInOut"), (1.0, 0)])
    stand.chan("eyeOpen", blink(0.7, 0.14))
    A["stand"] = stand

    hop = Anim(1.0)  # crouch, spring, fists up in the air, land heavily
    squash_body(hop, [(0, 1.0, 1.0, "easeOut"), (0.1, 1.16, 0.82, "easeOut"),
                      (0.24, 0.9, 1.12, "easeInOut"), (0.8, 0.95, 1.06, "easeIn"),
                      (0.9, 1.2, 0.8, "easeOut"), (1.0, 1.0, 1.0)])
    for arm, side in (("arm_l", 1), ("arm_r", -1)):
        hop.rotate(arm, [(0, 0, "easeOut"), (0.2, -70 * side, "easeInOut"),
                         (0.8, -60 * side, "easeIn"), (0.9, 15 * side, "easeOut"), (1.0, 0)])
    for foot, side in (("foot_l", -1), ("foot_r", 1)):
        hop.translate(foot, [(0, 0, 0, "easeOut"), (0.2, 0.1 * -side, 0.25, "easeInOut"),
                             (0.85, 0.05 * -side, 0.2, "easeIn"), (0.92, 0, 0)])
    hop.translate("lift", [(0, 0, 0), (0.2, 0, 0.25, "easeInOut"), (0.85, 0, 0.2, "easeIn"),
                           (0.92, 0, 0)])
    for brow, side in (("brow_l", 1), ("brow_r", -1)):
        hop.rotate(brow, [(0, 0), (0.1, -12 * side), (0.9, -12 * side), (1.0, 0)])
    hop.chan("mouth", [(0, 0.0), (0.12, 0.5), (0.8, 0.5), (0.9, 0.0)])
    A["jump_1"] = hop

    stun = Anim(1.2)  # dazed: eyes half shut, mouth hanging open, swaying, arms limp
    stun.rotate("body", [(0, -5, "easeInOut"), (0.6, 5, "easeInOut"), (1.2, -5)])
    stun.translate("lift", [(0, -0.08, 0, "easeInOut"), (0.6, 0.08, 0, "easeInOut"),
                            (1.2, -0.08, 0)])
    for arm, side in (("arm_l", 1), ("arm_r", -1)):
        stun.rotate(arm, [(0, 20 * side, "easeInOut"), (0.6, 30 * side, "easeInOut"),
                          (1.2, 20 * side)])
    for brow, side in (("brow_l", 1), ("brow_r", -1)):
        stun.rotate(brow, [(0, 28 * side)])
        stun.translate(brow, [(0, 0, 0.06)])
    stun.chan("eyeOpen", [(0, 0.35)])
    stun.chan("mouth", [(0, 0.6, "easeInOut"), (0.6, 0.8, "easeInOut"), (1.2, 0.6)])
    A["stun"] = stun

    hit = Anim(0.6)  # flattened, flashing, eyes squeezed shut
    squash_body(hit, [(0, 1.3, 0.7, "easeOut"), (0.25, 0.92, 1.08, "easeInOut"),
                      (0.45, 1.04, 0.96, "easeInOut"), (0.6, 1.0, 1.0)])
    for slot in ("body", "belly", "foot_l", "foot_r", "arm_l", "arm_r"):
        hit.color(slot, [(0, HIT_FLASH + "FF"), (0.12, "#FFFFFFFF"), (0.2, HIT_FLASH + "FF"),
                         (0.35, "#FFFFFFFF")])
    hit.chan("eyeOpen", [(0, 0.0), (0.4, 0.0), (0.5, 1.0)])
    hit.chan("mouth", [(0, 1.0), (0.4, 0.3), (0.6, 0.0)])
    for arm, side in (("arm_l", 1), ("arm_r", -1)):
        hit.rotate(arm, [(0, -40 * side, "easeOut"), (0.6, 0)])
    A["hit"] = hit

    dead = Anim(1.0)  # shudders, sinks flat and fades away
    dead.translate("lift", [(0, 0, 0), (0.06, 0.12, 0), (0.12, -0.12, 0), (0.18, 0.1, 0),
                            (0.24, -0.1, 0), (0.3, 0.06, 0), (0.36, 0, 0)])
    squash_body(dead, [(0, 1.3, 0.7, "easeOut"), (0.3, 1.1, 0.9, "easeIn"),
                       (1.0, 1.5, 0.25)])
    dead.chan("eyeOpen", [(0, 0.0)])
    dead.chan("mouth", [(0, 1.0), (0.5, 0.4)])
    for arm, side in (("arm_l", 1), ("arm_r", -1)):
        dead.rotate(arm, [(0, -50 * side, "easeOut"), (0.5, 40 * side)])
    slots = [s[0] for s in brute_parts()[1]]
    for s in slots:
        dead.color(s, fade(WHITE, [(0, 1.0), (0.5, 1.0, "easeIn"), (1.0, 0.0)]))
    A["dead"] = dead
    return A


def boss_1():
    bones, slots, skins = brute_parts()
    return skeleton("boss-1", bones, slots, skins, brute_animations(),
                    channels={"eyeOpen": 1, "mouth": 0})


# --------------------------------------------------------------------------------------------
# The stun effect: the weak spot (a glowing pink cap on the head) and stars circling above it


STAR_COUNT = 3
ORBIT_RX, ORBIT_RY, ORBIT_Y = 0.95, 0.25, 0.95


def boss_stun():
    bones = [("root", None, 0, 0), ("cap", "root", 0, 0), ("glow", "root", 0, 0.16)]
    slots = [("glow", "glow", "glow")]
    skins = {"glow": {"glow": ellipse(0.95, 0.42, alpha(WEAK, 0.35))}}
    # The cap fills the weak spot's collider: 1.3 wide, 0.4 high, sitting on the origin.
    cap = [(x, max(0.0, y)) for x, y in arc_points(0.65, 180, 0, 16)]
    cap = [(x, y * 0.4 / 0.65) for x, y in cap]
    skins["cap"] = {"cap": polygon(cap, WEAK, LINE)}
    skins["shine"] = {"shine": ellipse(0.2, 0.07, alpha(WEAK_LIGHT, 0.9), offset=(-0.22, 0.25),
                                       rotation=12)}
    slots += [("cap", "cap", "cap"), ("shine", "cap", "shine")]
    a = Anim(1.2)
    a.scale("cap", [(0, 1.0, 1.0, "easeInOut"), (0.3, 1.06, 1.12, "easeInOut"), (0.6, 1.0, 1.0,
                                                                                 "easeInOut"),
                    (0.9, 1.06, 1.12, "easeInOut"), (1.2, 1.0, 1.0)])
    a.scale("glow", [(0, 0.9, 0.9, "easeInOut"), (0.6, 1.15, 1.25, "easeInOut"),
                     (1.2, 0.9, 0.9)])
    a.color("glow", fade(WHITE, [(0, 0.6, "easeInOut"), (0.6, 1.0, "easeInOut"), (1.2, 0.6)]))
    # Stars go round an ellipse above the cap, smaller and paler when behind.
    steps = 12
    for i in range(STAR_COUNT):
        name = "star_%d" % (i + 1)
        bones.append((name, "root", 0, ORBIT_Y))
        slots.append((name, name, "star"))
        skins[name] = {"star": polygon(star_points(5, 0.3, 0.13), GOLD, 0.04, INK)}
        pos, size, tint = [], [], []
        for k in range(steps + 1):
            t = 1.2 * k / steps
            ang = 2 * math.pi * (k / steps + i / STAR_COUNT)
            depth = math.sin(ang)  # 1 in front, -1 behind
            pos.append((t, ORBIT_RX * math.cos(ang), ORBIT_RY * depth))
            s = 0.85 + 0.25 * depth
            size.append((t, s, s))
            tint.append((t, alpha(WHITE, 0.75 + 0.25 * depth)))
        a.translate(name, pos)
        a.scale(name, size)
        a.rotate(name, [(0, 0), (1.2, -360)])
        a.color(name, tint)
    return skeleton("boss-stun", bones, slots, skins, {"animation": a})


# --------------------------------------------------------------------------------------------
# The portrait (HUD and home screen): the brute's head and shoulders in a round badge


def icon_boss_1():
    bones, slots, skins = brute_parts()
    # The badge behind, centred on the brute's face; the icon recipe frames it.
    bones.insert(1, ("badge", "root", 0, 1.25))
    slots.insert(0, ("badge", "badge", "badge"))
    skins["badge"] = {"badge": att("circle", ["#3B2A6B", INK], radius=1.45, outline=0.09)}
    slots.insert(1, ("badge_rim", "badge", "rim"))
    skins["badge_rim"] = {"rim": att("ring", [alpha(WEAK, 0.9)], radius=1.3, inner=1.2)}
    # The feet are below the badge: leave them out.
    slots = [s for s in slots if not s[0].startswith("foot")]
    skins = {k: v for k, v in skins.items() if not k.startswith("foot")}
    return skeleton("icon-boss-1", bones, slots, skins, {}, channels={"eyeOpen": 1, "mouth": 0})


# --------------------------------------------------------------------------------------------
# Boosts: the panel's badges and the effects the ball shows before the fight. The damage boost
# is a sword on red, the protection boost a heart on a green shield; both skeletons are a unit
# across, centred on the origin.

BOOST_RED = "#F25C4B"
BOOST_GREEN = "#4CC26A"
STEEL = "#E8EDF5"
STEEL_SHADE = "#AEB7C6"


def sword_parts():
    blade = [(-0.07, -0.12), (0.07, -0.12), (0.07, 0.26), (0.0, 0.38), (-0.07, 0.26)]
    return {
        "blade": polygon(blade, STEEL, 0.035),
        "edge": polyline([(0.0, -0.1), (0.0, 0.3)], STEEL_SHADE, 0.03),
        "guard": roundrect(0.34, 0.08, 0.03, GOLD, 0.03, offset=(0, -0.14)),
        "grip": roundrect(0.07, 0.16, 0.02, "#8A5A3C", 0.03, offset=(0, -0.26)),
        "pommel": circle(0.055, GOLD, 0.03, offset=(0, -0.36)),
    }


def shield_points():
    top = [(-0.34, 0.3), (-0.17, 0.36), (0.0, 0.4), (0.17, 0.36), (0.34, 0.3)]
    side = [(0.33, 0.05), (0.26, -0.15), (0.14, -0.3), (0.0, -0.4)]
    return top + side + [(-x, y) for x, y in reversed(side)]


def boost_badge(kind):
    """Bones, slots and skins of one badge; kind is "damage" or "health"."""
    bones = [("root", None, 0, 0), ("badge", "root", 0, 0)]
    if kind == "damage":
        slots = [("back", "badge", "back")]
        skins = {"back": {"back": circle(0.46, BOOST_RED, LINE)}}
        bones.append(("sword", "badge", 0, 0, {"rotation": -35}))
        for name, shape in sword_parts().items():
            slots.append((name, "sword", name))
            skins[name] = {name: shape}
    else:
        slots = [("back", "badge", "back"), ("heart", "badge", "heart")]
        skins = {"back": {"back": polygon(shield_points(), BOOST_GREEN, LINE)},
                 "heart": {"heart": polygon(base.heart_points(0.3), WHITE, 0.03,
                                            offset=(-0.0, -0.03))}}
    slots.append(("shine", "badge", "shine"))
    skins["shine"] = {"shine": ellipse(0.1, 0.05, alpha(WHITE, 0.55), offset=(-0.2, 0.22),
                                       rotation=30)}
    return bones, slots, skins


def icon_boost(kind):
    bones, slots, skins = boost_badge(kind)
    return skeleton("icon-boost-" + kind, bones, slots, skins, {})


def effect_boost(kind):
    """Shown over the ball for 2.5 s: the badge pops up above it and bobs while rings of its
    colour spread from the ball. Loops every 1.25 s; the origin is the ball's centre."""
    bones, slots, skins = boost_badge(kind)
    color = BOOST_RED if kind == "damage" else BOOST_GREEN
    bones[1] = ("badge", "root", 0, 1.2)
    rings = [("ring_%d" % i, "ring_%d" % i, "ring") for i in (1, 2)]
    bones += [("ring_1", "root", 0, 0), ("ring_2", "root", 0, 0)]
    slots = rings + slots
    for name, _, _ in rings:
        skins[name] = {"ring": att("ring", [color], radius=0.6, inner=0.52)}
    a = Anim(1.25)
    a.translate("badge", [(0, 0, 0, "easeInOut"), (0.62, 0, 0.12, "easeInOut"), (1.25, 0, 0)])
    a.scale("badge", [(0, 1.0, 1.0, "easeInOut"), (0.62, 1.08, 1.08, "easeInOut"),
                      (1.25, 1.0, 1.0)])
    for i, (name, _, _) in enumerate(rings):
        t0 = 0.62 * i
        keys = [(t0, 0.7, 0.7, "easeOut"), (t0 + 0.62, 1.6, 1.6)]
        fades = [(t0, 0.9), (t0 + 0.62, 0.0, "easeIn")]
        if i == 0:
            keys.append((1.25, 0.7, 0.7))
            fades.append((1.25, 0.0))
        else:
            keys = [(0, 1.6, 1.6)] + keys
            fades = [(0, 0.0)] + fades
        a.scale(name, keys)
        a.color(name, fade(WHITE, fades))
    return skeleton("effect-boost-" + kind, bones, slots, skins, {"animation": a})


def main():
    check = "--check" in sys.argv[1:]
    files = {
        "boss-1.json": boss_1(),
        "boss-stun.json": boss_stun(),
        "icon-boss-1.json": icon_boss_1(),
        "icon-boost-damage.json": icon_boost("damage"),
        "icon-boost-health.json": icon_boost("health"),
        "effect-boost-damage.json": effect_boost("damage"),
        "effect-boost-health.json": effect_boost("health"),
    }
    stale = []
    for name, doc in files.items():
        text = base.dump(doc) + "\n"
        path = os.path.join(base.OUT_DIR, name)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(name)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, base.ROOT))
    if stale:
        sys.exit("out of date: " + ", ".join(stale) + " (run scripts/make-boss-skeletons.py)")


if __name__ == "__main__":
    main()
