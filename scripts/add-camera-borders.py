#!/usr/bin/env python3
"""Puts the camera's borders around a Tiled level: at the left and right ends of its terrain
(Ground and Wall pieces) and below the map's bottom, so the view never shows past the level.
Rerunning updates them in place.
Usage: scripts/add-camera-borders.py content/levels/NAME.tmj [...]
"""
import json, sys

THICK = 64  # pixels: two tiles


def terrain_span(m):
    xs = []
    def walk(layers):
        for l in layers:
            if l.get("type") == "group":
                walk(l.get("layers", []))
            for o in l.get("objects", []):
                if o.get("type", o.get("class")) not in ("Ground", "Wall"):
                    continue
                if "polygon" in o:
                    xs.extend(o["x"] + p["x"] for p in o["polygon"])
                else:
                    xs.extend((o["x"], o["x"] + o.get("width", 0)))
    walk(m["layers"])
    return (min(xs), max(xs)) if xs else (0, m["width"] * m["tilewidth"])


def borders(m):
    h = m["height"] * m["tileheight"]
    left, right = terrain_span(m)
    return {
        "camera border left": (left - THICK, -THICK, THICK, h + 2 * THICK),
        "camera border right": (right, -THICK, THICK, h + 2 * THICK),
        "camera border bottom": (left - THICK, h, right - left + 2 * THICK, THICK),
    }


def main():
    for path in sys.argv[1:]:
        with open(path) as f:
            m = json.load(f)
        layers = [l for l in m["layers"] if l.get("type") == "objectgroup"]
        if not layers:
            sys.exit(f"{path}: no object layer")
        layer = layers[0]
        wanted = borders(m)
        for l in layers:
            l["objects"] = [o for o in l["objects"] if o.get("name") not in wanted]
        for name, (x, y, w, h) in wanted.items():
            layer["objects"].append({"id": m["nextobjectid"], "name": name, "type": "CameraBorder",
                                     "x": x, "y": y, "width": w, "height": h, "rotation": 0,
                                     "visible": True})
            m["nextobjectid"] += 1
        with open(path, "w") as f:
            json.dump(m, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
