#!/usr/bin/env python3
"""Writes the Tiled project of the levels: the object classes a level can use and their
properties, so that a designer picks them from lists in Tiled instead of typing them.

  content/levels/ballrun.tiled-project  Tiled 1.9 and later: classes ("custom types") usable
                                        as objects; opening it in Tiled opens the levels folder
  content/levels/objecttypes.json       Tiled 1.8: the same classes as "object types"

The table below is the one place the classes are listed. A property's default is read from
the class's prefab (content/prefabs/level/NAME.json) when the prefab sets it, so Tiled shows
what an object gets when the property is left alone; otherwise the default given here (the
component's own) is shown. To add a class: add a line to CLASSES, run this script, commit both
files. The test suite checks that every class a shipped level or a level prefab uses is listed
and that every listed property sets a field of its object.

Usage: scripts/make-tiled-project.py [--check]   (--check: fail if the files are out of date)
"""
import json, os, sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "content", "levels")
PREFABS = os.path.join(ROOT, "content", "prefabs", "level")

# Colours in Tiled's #AARRGGBB, by kind of object.
STRUCTURE, TERRAIN, PICKUP, HAZARD, MONSTER, CAMERA, DECOR = (
    "#ff2e7d32", "#ff8b5a3c", "#ffe0b000", "#ffd03030", "#ff8e44ad", "#ff3070c0", "#ff808080")

# (class, colour, [(property, Tiled type, default when the prefab does not set it)]).
# Tiled types: string, int, float, bool, color. Lists are strings holding JSON ("[1, 2]").
CLASSES = [
    ("ball", STRUCTURE, []),
    ("Home", STRUCTURE, []),
    ("LevelSign", STRUCTURE, []),
    ("Hint", DECOR, [("m_text", "string", "TAP TO JUMP"), ("m_fontSize", "float", 0.9),
                     ("m_color", "color", "#3E5A78")]),
    ("Ground", TERRAIN, [("m_color", "color", "#8B5A3C"), ("m_topColor", "color", "#6CC24A")]),
    ("Wall", TERRAIN, [("m_color", "color", "#8B5A3C"), ("m_topColor", "color", "#6CC24A")]),
    ("DeathZone", HAZARD, [("m_healthReduce", "int", 1000)]),
    ("CameraBorder", CAMERA, []),
    ("ZoomCamera", CAMERA, [("m_ratio", "float", 1.5), ("m_time", "float", 2.0)]),
    ("ShapeRenderer", DECOR, [("m_shape", "string", "roundrect"), ("m_size", "string", "[1, 1]"),
                              ("m_cornerRadius", "float", 0.0), ("m_color", "color", "#FFFFFF"),
                              ("m_sortingOrder", "int", 0)]),
    ("Coin", PICKUP, []),
    ("Star", PICKUP, []),
    ("Key", PICKUP, [("m_key", "string", "")]),
    ("KeySpecial", PICKUP, []),
    ("SavePoint", PICKUP, [("m_onLoop", "string", "active_idle")]),
    ("Saw", HAZARD, [("m_moveTime", "float", 4.0), ("m_healthReduce", "int", 20),
                     ("m_spinSpeed", "float", -540.0), ("m_path", "string", "[]")]),
    ("Mace", HAZARD, [("m_timeWaitStart", "float", 2.0), ("m_timeMove", "float", 2.0),
                      ("m_timeWaitEnd", "float", 2.0), ("m_healthReduce", "int", 20),
                      ("m_layer", "int", 512), ("BoxCollider2D.m_size", "string", "[6, 8]"),
                      ("BoxCollider2D.m_offset", "string", "[0, -4]")]),
    ("Spring", HAZARD, [("m_force", "float", 4500.0)]),
    ("ObjectMonsterStatic", MONSTER, [("m_healthReduce", "int", 20), ("m_ballHitTimes", "int", -1)]),
    ("ObjectMonsterMoveFlat", MONSTER, [("m_healthReduce", "int", 20), ("m_speed", "float", 5.0),
                                        ("m_forceTopMagnitude", "int", 1000),
                                        ("m_wallLayer", "int", 512)]),
    ("ObjectMonsterMoveUpDown", MONSTER, [("m_range", "float", 10.0), ("m_moveTime", "float", 4.0),
                                          ("m_healthReduce", "int", 20)]),
    ("ObjectMonsterFly1", MONSTER, [("m_moveTime", "float", 4.0), ("m_healthReduce", "int", 20),
                                    ("m_path", "string", "[]")]),
    ("ObjectMonsterFly2", MONSTER, [("m_moveTime", "float", 4.0), ("m_healthReduce", "int", 20),
                                    ("m_path", "string", "[]")]),
    ("ObjectMonsterFollow", MONSTER, [("m_force", "int", 80), ("m_healthReduce", "int", 20),
                                      ("m_timeWaitToHit", "float", 1.0)]),
    ("ObjectMonsterFire", MONSTER, [("m_healthReducee", "int", 20), ("m_damage", "int", 20),
                                    ("m_bulletSpeed", "float", 5.0), ("m_timeShoot", "float", 2.0),
                                    ("m_flip", "bool", False)]),
    ("ObjectMonsterFly3", MONSTER, [("m_moveTime", "float", 4.0), ("m_healthReduce", "int", 20),
                                    ("m_bulletSpeed", "float", 5.0), ("m_timeShoot", "float", 2.0),
                                    ("m_damage", "int", 20), ("m_path", "string", "[]")]),
    ("Door", STRUCTURE, [("m_key", "string", ""), ("m_time", "float", 1.0),
                         ("m_distance", "float", 4.0)]),
    ("DoorKey", STRUCTURE, [("m_key", "string", ""), ("BoxCollider2D.m_size", "string", "[4.5, 3]"),
                            ("BoxCollider2D.m_offset", "string", "[0, 1.5]")]),
    ("Switch", STRUCTURE, [("m_keys", "string", "[]"), ("m_syncKey", "string", "SYNC-KEY-1")]),
    ("SwitchRight", STRUCTURE, [("m_keys", "string", "[]"), ("m_syncKey", "string", "SYNC-KEY-1")]),
    ("SwitchPress", STRUCTURE, [("m_key", "string", "")]),
    ("Box", STRUCTURE, []),
    ("Elevator", TERRAIN, [("m_key", "string", ""), ("m_time", "float", 4.0),
                           ("m_topToBot", "bool", False)]),
    ("Cloud", TERRAIN, [("m_timeShow", "float", 5.0), ("m_timeHide", "float", 2.0)]),
    ("Island", TERRAIN, [("m_moveTime", "float", 4.0), ("m_spriteType", "int", 0),
                         ("m_path", "string", "[]")]),
    ("Car", TERRAIN, []),
    ("Flax", HAZARD, [("m_healthReduce", "int", 20), ("m_forceMagnitude", "int", 10000)]),
    ("FlaxFall", HAZARD, [("m_healthReduce", "int", 20), ("m_timeDelay", "float", 0.0),
                          ("m_layerGround", "int", 512),
                          ("BoxCollider2D.m_size", "string", "[1.2, 1]"),
                          ("BoxCollider2D.m_offset", "string", "[0, -0.5]")]),
    ("Pillar", HAZARD, [("m_healthReduce", "int", 20)]),
    ("ObjectBoss1", MONSTER, [("m_healthPoint", "int", 100), ("m_damage", "int", 50),
                              ("m_hitDamage", "int", 20), ("m_timeStun", "float", 5.0),
                              ("m_itemDamage", "string", '{"price": 0, "ratio": 0, "active": false}'),
                              ("m_itemHealth", "string", '{"price": 0, "ratio": 0, "active": false}')]),
]


def prefab_value(cls, prop):
    path = os.path.join(PREFABS, cls + ".json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        root = json.load(f).get("root", {})
    comp_type, _, field = prop.rpartition(".")
    for comp in root.get("components", []):
        if comp_type and comp.get("type") != comp_type:
            continue
        if field in comp:
            return comp[field]
    return None


def tiled_value(kind, value):
    if kind == "color":
        text = str(value).lstrip("#")
        return "#" + ("ff" + text if len(text) == 6 else text[6:] + text[:6]).lower()
    if kind == "string" and isinstance(value, (list, dict)):
        return json.dumps(value)
    if kind == "float":
        return float(value)
    if kind == "int":
        return int(value)
    return value


def members(cls, props):
    out = []
    for name, kind, fallback in props:
        found = prefab_value(cls, name)
        out.append({"name": name, "type": kind,
                    "value": tiled_value(kind, fallback if found is None else found)})
    return out


def project():
    types = []
    for i, (cls, colour, props) in enumerate(CLASSES, start=1):
        types.append({"color": colour, "drawFill": True, "id": i, "members": members(cls, props),
                      "name": cls, "type": "class", "useAs": ["object"]})
    return {"automappingRulesFile": "", "commands": [],
            # Tiled 1.9 then writes "type" for an object's class as 1.8 and 1.10 do.
            "compatibilityVersion": 1080, "extensionsPath": "extensions", "folders": ["."],
            "objectTypesFile": "objecttypes.json", "propertyTypes": types}


def object_types():
    return [{"color": colour, "name": cls, "properties": members(cls, props)}
            for cls, colour, props in CLASSES]


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name, doc in (("ballrun.tiled-project", project()), ("objecttypes.json", object_types())):
        path = os.path.join(LEVELS, name)
        text = json.dumps(doc, indent=4) + "\n"
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(path)
        else:
            with open(path, "w") as f:
                f.write(text)
            print("wrote", path)
    if stale:
        sys.exit("out of date (run scripts/make-tiled-project.py): " + ", ".join(stale))


if __name__ == "__main__":
    main()
