#!/usr/bin/env python3
"""Writes the home screen's popups and room as prefabs of the scene-main bundle
(content/prefabs/main/): the skin store and its three kinds of row, the lucky spin, and the
ball's room with its editor and item entries. content/scenes/Home.json places them.

    scripts/make-home-ui.py            # writes every file
    scripts/make-home-ui.py --check    # fails if a written file would change

Layouts are in canvas units of the home canvas (1280 x 720, y up); the look follows the home
screen's own controls (ink panels at 35 % alpha, rounded corners, bold white captions).
The room's item names and slot order come from scripts/make-room-art.py's catalogue.
Stdlib only.
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "prefabs", "main")
CATALOGUE = os.path.join(ROOT, "content", "catalogue", "theme.json")

INK = "#1E1E2A"
CREAM = "#FFF6E5"
GREEN = "#5BC94B"
BLUE = "#3A86C2"
GOLD = "#F5B82E"
PURPLE = "#8E5BD8"
RED = "#E0504A"
DIM = "#1E1E2AB3"


# --------------------------------------------------------------------------------------------
# Building blocks

def rt(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "m_anchorMin": list(anchor),
            "m_anchorMax": list(anchor_max if anchor_max else anchor),
            "m_anchoredPosition": list(pos), "m_sizeDelta": list(size), "m_pivot": list(pivot)}


def stretch(inset=(0, 0)):
    return rt((0, 0), (0, 0), (-inset[0], -inset[1]), (0.5, 0.5), (1, 1))


def image(color="#FFFFFF", sprite=None, radius=0, raycast=False, preserve=True):
    c = {"type": "Image", "m_color": color, "m_raycastTarget": raycast}
    if sprite:
        c["m_sprite"] = sprite
        c["m_preserveAspect"] = preserve
    if radius:
        c["m_cornerRadius"] = radius
    return c


def label(text, size, color="#FFFFFF", align=4, bold=True):
    return {"type": "Label", "m_text": text, "m_fontSize": size, "m_bold": bold,
            "m_color": color, "m_alignment": align, "m_raycastTarget": False}


def act(target, method, component=None):
    a = {"target": {"ref": target}, "method": method}
    if component:
        a["component"] = component
    return a


def button(*actions):
    return {"type": "Button", "m_onClick": list(actions)}


def obj(name, components, children=None, oid=None, active=True, scale=None):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    if scale:
        o["scale"] = list(scale)
    o["components"] = components
    if children:
        o["children"] = children
    return o


def icon(name, sprite, pos, size, oid=None):
    return obj(name, [rt(pos=pos, size=size), image(sprite=sprite)], oid=oid)


def text(name, value, pos, size, font, color="#FFFFFF", oid=None, align=4):
    return obj(name, [rt(pos=pos, size=size), label(value, font, color, align)], oid=oid)


def pill(name, color, pos, size, actions, children, oid=None, anchor=(0.5, 0.5),
         pivot=(0.5, 0.5), active=True):
    """A rounded button."""
    return obj(name, [rt(anchor, pos, size, pivot), image(color, radius=size[1] / 2, raycast=True),
                      button(*actions)], children, oid, active)


def video_caption(caption, width, font=22):
    """A video badge and a caption, side by side in a button of `width`."""
    return [icon("Video", "icon-video", (-width / 2 + 28, 0), (34, 34)),
            text("Caption", caption, (16, 0), (width - 60, 40), font)]


def close_button(target, component):
    return pill("Close", RED, (-14, -14), (64, 64), [act(target, "CloseOnclick", component)],
                [text("X", "X", (0, 1), (64, 64), 34)], anchor=(1, 1), pivot=(1, 1))


def prefab(name, root):
    return name, {"prefab": name, "root": root}


# --------------------------------------------------------------------------------------------
# The skin store

ROW_SIZE = (184, 256)
BOTTOM = (0.5, 0)  # row controls stand on the row's bottom edge


def store_row(kind):
    """One row of a store tab; `kind` is "premium", "coin" or "rescue"."""
    component = {"premium": "StorePremiumSkinItem", "coin": "StoreCoinSkinItem",
                 "rescue": "StoreRescueSkinItem"}[kind]
    fields = {"type": component, "m_preview": {"ref": "preview"}, "m_check": {"ref": "check"},
              "m_buttonSelect": {"ref": "select"}, "m_buttonTry": {"ref": "try"},
              "m_buttnAds": {"ref": "ads"}, "m_textAds": {"ref": "ads-text"}}
    primary, secondary = (0, 78), (0, 26)
    width = 160
    children = [
        obj("Back", [rt((0.5, 1), (0, -14), (150, 150), (0.5, 1)),
                     image("#FFFFFF", radius=75)]),
        obj("Preview", [rt((0.5, 1), (0, -16), (146, 146), (0.5, 1)),
                        {"type": "SkeletonGraphic", "m_skeleton": "ball", "m_initialSkin": "3",
                         "m_animationName": "1_idle_inhome", "m_loop": True,
                         "m_pixelsPerUnit": 112, "m_origin": [0.5, 0.5]}], oid="preview"),
        icon("Check", "icon-selected", (58, 96), (46, 46), oid="check"),
        pill("Select", GREEN, primary, (width, 44), [act("row", "OnclickSelect")],
             [text("Caption", "SELECT", (0, 0), (width, 40), 22)], oid="select", anchor=BOTTOM),
        pill("Try", BLUE, secondary, (width, 44), [act("row", "OnclickTry")],
             video_caption("TRY", width), oid="try", anchor=BOTTOM),
        pill("Ads", PURPLE, secondary, (width, 44), [act("row", "OnclickAds")],
             [icon("Video", "icon-video", (-width / 2 + 28, 0), (34, 34)),
              icon("Coin", "icon-coin", (-width / 2 + 60, 0), (28, 28)),
              text("Amount", "500", (22, 0), (width - 90, 40), 22, oid="ads-text")], oid="ads",
             anchor=BOTTOM),
    ]
    if kind in ("premium", "coin"):
        fields["m_buttonBuy"] = {"ref": "buy"}
        fields["m_textPrice"] = {"ref": "price"}
        children.append(pill("Buy", GOLD, primary, (width, 44), [act("row", "OnClickBuy")],
                             [icon("Coin", "icon-coin", (-width / 2 + 26, 0), (30, 30)),
                              text("Price", "0", (14, 0), (width - 50, 40), 24, oid="price")],
                             oid="buy", active=kind == "coin", anchor=BOTTOM))
    else:
        fields["m_buttonGetFree"] = {"ref": "get"}
        fields["m_textUnlock"] = {"ref": "unlock"}
        children.append(pill("Get", GREEN, primary, (width, 44), [act("row", "OnClickGetFree")],
                             video_caption("GET", width), oid="get", anchor=BOTTOM))
        children.append(obj("Unlock", [rt(BOTTOM, primary, (width + 10, 48)),
                                       image("#1E1E2A26", radius=14),
                                       label("UNLOCK AT LEVEL 0", 17, INK)], oid="unlock"))
    return obj("Row", [rt(size=ROW_SIZE), image("#FFFFFFB3", radius=26), fields], children,
               oid="row")


def store_tab(name, component, row, oid, active):
    return obj(name, [stretch(), {"type": component, "m_item": row, "m_content": {"ref": oid + "-list"}}],
               [obj("List", [rt((0.5, 1), (0, -124), (980, 270), (0.5, 1)),
                             {"type": "GridLayout", "m_cellSize": list(ROW_SIZE),
                              "m_spacing": [14, 14], "m_columns": 5}], oid=oid + "-list")],
               oid=oid, active=active)


def store_toggle(name, caption, method, x, oid_label):
    return obj(name, [rt((0.5, 1), (x, -24), (200, 64), (0.5, 1)),
                      image("#1E1E2A33", radius=32, raycast=True),
                      {"type": "Toggle", "m_isOn": False, "m_group": {"ref": "tabs"},
                       "m_graphic": {"ref": name.lower() + "-on"},
                       "m_onValueChanged": [act("store", method, "PopupStore")]}],
               [obj("On", [stretch(), image(PURPLE, radius=32)], oid=name.lower() + "-on"),
                obj("Caption", [stretch(), label(caption, 26, "#8A7FA8")], oid=oid_label)])


def store_popup():
    fields = {"type": "PopupStore", "m_togglePremium": {"ref": "toggle-premium"},
              "m_tabPremiumSkins": {"ref": "tab-premium"}, "m_tabCoinSkins": {"ref": "tab-coin"},
              "m_tabRescueSkin": {"ref": "tab-rescue"},
              "m_textPremiumSkins": {"ref": "label-premium"},
              "m_textCoinSkins": {"ref": "label-coin"},
              "m_textRescueSkins": {"ref": "label-rescue"}, "m_textCoin": {"ref": "store-coins"},
              "m_activeColor": "#FFFFFF", "m_deactiveColor": "#8A7FA8"}
    tabs = obj("Tabs", [stretch(), {"type": "ToggleGroup", "m_allowSwitchOff": False}], [
        dict(store_toggle("Premium", "PREMIUM", "TabPremiumSkinOnclick", -150, "label-premium"),
             id="toggle-premium"),
        store_toggle("Coin", "COINS", "TabCoinSkinOnclick", 70, "label-coin"),
        store_toggle("Rescue", "RESCUE", "TabRescueSkinOnclick", 290, "label-rescue"),
    ], oid="tabs")
    coins = obj("Coins", [rt((0, 1), (24, -24), (200, 56), (0, 1)), image("#1E1E2A59", radius=28)],
                [icon("Icon", "icon-coin", (-70, 0), (44, 44)),
                 text("Value", "0", (20, 0), (140, 50), 28, oid="store-coins")])
    panel = obj("panel", [rt(size=(1080, 420)), image(CREAM, radius=40, raycast=True)], [
        obj("Header", [rt((0.5, 1), (0, 0), (1080, 112), (0.5, 1)), image("#F6E0B8", radius=40)]),
        coins, tabs,
        store_tab("PremiumTab", "TabStorePremiumSkins", "store-row-premium", "tab-premium", True),
        store_tab("CoinTab", "TabStoreCoinSkins", "store-row-coin", "tab-coin", False),
        store_tab("RescueTab", "TabStoreRescueSkins", "store-row-rescue", "tab-rescue", False),
        close_button("store", "PopupStore"),
    ])
    return obj("Store", [stretch(), image(DIM, raycast=True), fields], [panel], oid="store")


# --------------------------------------------------------------------------------------------
# The lucky spin

# Segment i sits at 90 + 36 i degrees (counter-clockwise from the top), on the wheel's wedge i.
PRIZES = [("1", "icon-coin", "100"), ("2", "icon-heart", "+1"), ("3", "icon-coin-big", "200"),
          ("4", "icon-heart-big", "+2"), ("5", "icon-coin", "100"),
          ("6", "icon-coin-heart", "500\n+2"), ("7", "icon-coin-big", "500"),
          ("8", "icon-heart", "+1"), ("9", "icon-coin", "100"), ("10", "icon-skin", "SKIN")]
WHEEL = 480
SEGMENT_RADIUS = 150


def segment(i, name, sprite, amount):
    a = math.radians(90.0 + 36.0 * i)
    o = obj(name, [rt(pos=(round(SEGMENT_RADIUS * math.cos(a), 2),
                           round(SEGMENT_RADIUS * math.sin(a), 2)), size=(110, 150)),
                   {"type": "CircleCollider2D", "m_radius": 24}],
            [icon("Icon", sprite, (0, 26), (62, 62)),
             text("Amount", amount, (0, -38), (110, 56), 22 if "\n" in amount else 26, INK)],
            oid="segment-" + name)
    o["rotation"] = round(36.0 * i, 2)
    return o


def lucky_spin_popup():
    fields = {"type": "PopupLuckySpin", "m_spin": {"ref": "wheel"},
              "m_buttonSpin": {"ref": "spin-free"}, "m_buttonSpinAds": {"ref": "spin-ads"},
              "m_textSpinCount": {"ref": "spin-count"}, "m_arrow": {"ref": "pointer-hit"},
              "m_rewards": [{"ref": "segment-" + p[0]} for p in PRIZES],
              "m_result": {"ref": "result"}, "m_textResult": {"ref": "result-text"},
              "m_buttonX2Reward": {"ref": "result-x2"}, "m_buttonNoThank": {"ref": "result-no"},
              "m_buttonGot": {"ref": "result-got"}}
    wheel = obj("WheelHolder", [rt(pos=(-230, -10), size=(WHEEL, WHEEL))], [
        obj("Wheel", [rt(size=(WHEEL, WHEEL)), image(sprite="spin-wheel")],
            [segment(i, *p) for i, p in enumerate(PRIZES)], oid="wheel"),
        obj("PointerHit", [rt(pos=(0, SEGMENT_RADIUS), size=(20, 20)),
                           {"type": "BoxCollider2D", "m_size": [16, 16]}], oid="pointer-hit"),
        icon("Pointer", "spin-pointer", (0, WHEEL / 2 - 6), (64, 64)),
    ])
    spin_free = pill("Spin", GREEN, (250, -60), (300, 104),
                     [act("luckyspin", "SpinOnclick", "PopupLuckySpin")],
                     [text("Caption", "SPIN", (0, 12), (280, 56), 44),
                      text("Count", "(0)", (0, -28), (280, 34), 26, oid="spin-count")],
                     oid="spin-free")
    spin_ads = pill("SpinAds", BLUE, (250, -60), (300, 104),
                    [act("luckyspin", "SpinAdsOnclick", "PopupLuckySpin")],
                    [icon("Video", "icon-video", (-96, 0), (56, 56)),
                     text("Caption", "SPIN", (30, 0), (200, 60), 44)], oid="spin-ads")
    panel = obj("panel", [rt(size=(1080, 660)), image(CREAM, radius=40, raycast=True)], [
        wheel,
        text("Title", "LUCKY SPIN", (250, 170), (440, 80), 52, PURPLE),
        text("Hint", "Spin the wheel and win coins,\nhearts or a new skin!", (250, 70),
             (440, 90), 24, "#6E6290"),
        spin_free, spin_ads,
        close_button("luckyspin", "PopupLuckySpin"),
    ])
    icons = [icon(n, n, (0, 80), (150, 150)) for n in
             ("icon-heart", "icon-heart-big", "icon-coin", "icon-coin-big", "icon-coin-heart")]
    icons.append(obj("icon-skin", [rt(pos=(0, 80), size=(150, 150)),
                                   image(sprite="icon-skin")]))
    content = obj("content", [rt(size=(560, 500)), image(CREAM, radius=40, raycast=True)], icons + [
        text("Text", "YOU GOT", (0, -50), (520, 130), 36, INK, oid="result-text"),
        pill("X2", PURPLE, (0, -160), (300, 76), [act("luckyspin", "X2RewardOnclick",
                                                      "PopupLuckySpin")],
             video_caption("x2 REWARD", 300, 30), oid="result-x2"),
        obj("NoThanks", [rt(pos=(0, -222), size=(220, 40)), image("#00000000", raycast=True),
                         button(act("luckyspin", "NoThankOnclick", "PopupLuckySpin")),
                         label("NO THANKS", 22, "#8A7FA8")], oid="result-no"),
        pill("Got", GREEN, (0, -170), (260, 76), [act("luckyspin", "GotOnclick",
                                                      "PopupLuckySpin")],
             [text("Caption", "GOT IT", (0, 0), (240, 60), 32)], oid="result-got"),
    ])
    result = obj("Result", [stretch(), image(DIM, raycast=True)], [content], oid="result",
                 active=False)
    return obj("LuckySpin", [stretch(), image(DIM, raycast=True), fields], [panel, result],
               oid="luckyspin")


# --------------------------------------------------------------------------------------------
# The ball's room and its editor

# Slot: (name, catalogue list, where its object stands, entry picture scale).
SLOTS = [
    ("wall", "wall", None, 0.11),
    ("bed", "bed", ((3.6, 1.55), (0.5, 0.05)), 0.33),
    ("curtains", "curtains", None, None),
    ("deco", "deco", ((8.0, 9.0), (0.5, 1.0)), 0.52),
    ("deco-left", "deco_left", ((1.0, 1.9), (0.5, 0.03)), 0.52),
    ("deco-right", "deco_right", ((14.6, 1.9), (0.5, 0.03)), 0.58),
    ("paint", "paint", ((12.4, 5.9), (0.5, 0.5)), 0.68),
]
# Each curtain half: its centre across (wall units) and its top and bottom.
CURTAIN_X = (1.35, 4.85)
CURTAIN_Y = (3.55, 6.85)


def room_object(name, place):
    if name == "wall":
        return obj("wall", [stretch(), image(sprite="Tuong0", preserve=False)], oid="obj-wall")
    if name == "curtains":
        halves = []
        for side, x in zip(("left", "right"), CURTAIN_X):
            o = obj("curtains-" + side,
                    [rt((x / 16, CURTAIN_Y[0] / 9), (0, 0), (72, 0), (0.5, 0.5),
                        (x / 16, CURTAIN_Y[1] / 9)),
                     image(preserve=False)],
                    scale=(-1, 1) if side == "right" else None)
            halves.append(o)
        return obj("curtains", [stretch()], halves, oid="obj-curtains")
    (x, y), pivot = place
    return obj(name, [rt((x / 16, y / 9), (0, 0), (10, 10), pivot), image(preserve=False)],
               oid="obj-" + name)


def theme_entry(slot, scale):
    children = [icon("check", "icon-selected", (44, 44), (40, 40))]
    if slot == "curtains":
        children = [obj("Image-left", [rt(pos=(-20, 0), size=(30, 110)), image()]),
                    obj("Image-right", [rt(pos=(20, 0), size=(30, 110)), image()],
                        scale=(-1, 1))] + children
    else:
        children = [obj("Image", [rt(size=(10, 10)), image(preserve=False)],
                        scale=(scale, scale))] + children
    return obj("entry", [rt(size=(130, 130)), image("#FFFFFFE6", radius=22, raycast=True),
                         {"type": "Button"}], children)


def room(catalogue):
    sprites = {list_key: [d["sprite_name"] for d in catalogue[list_key]] for _, list_key, _, _ in SLOTS}
    field_of = {"wall": "m_spritesWall", "bed": "m_spritesBed", "curtains": "m_spritesCurtains",
                "deco": "m_spritesDeco", "deco_left": "m_spritesDecoLeft",
                "deco_right": "m_spritesDecoRight", "paint": "m_spritesPaint"}
    fields = {"type": "ThemeUI", "m_configText": "catalogue/theme.json",
              "m_container": {"ref": "editor"}, "m_notice": {"ref": "editor-notice"},
              "m_control": {"ref": "editor-control"}, "m_panelItems": {"ref": "editor-menu"},
              "m_panelItemsDetail": {"ref": "editor-detail"},
              "m_itemsDetailContent": {"ref": "editor-list"},
              "m_showItemArrow": {"ref": "menu-arrow"},
              "m_showItemDetailArrow": {"ref": "detail-arrow"},
              "m_buttonNothing": {"ref": "nothing"},
              "m_items": [{"ref": "menu-" + s[0]} for s in SLOTS],
              "m_decoObjects": [{"ref": "obj-" + s[0]} for s in SLOTS],
              "m_itemsPrefab": ["theme-item-" + s[0] for s in SLOTS]}
    for _, list_key, _, _ in SLOTS:
        fields[field_of[list_key]] = sprites[list_key]

    menu_entries = []
    for i, (name, list_key, _, _) in enumerate(SLOTS):
        menu_entries.append(obj(name, [rt((0, 1), (14, -14 - 86 * i), (96, 78), (0, 1)),
                                       image("#FFFFFF", sprite=sprites[list_key][0],
                                             raycast=True),
                                       button(act("room", "ItemOnclick", "ThemeUI"))],
                                [obj("notice", [rt((1, 1), (4, 4), (22, 22), (1, 1)),
                                                image(RED, radius=11)], active=False)],
                                oid="menu-" + name))
    menu = obj("Menu", [rt((0, 0.5), (-132, 0), (124, 630), (0, 0.5)),
                        image("#1E1E2AD9", radius=24, raycast=True)],
               menu_entries + [
                   obj("Arrow", [rt((1, 0), (30, 60), (52, 96)),
                                 image("#1E1E2AD9", radius=20, raycast=True),
                                 button(act("room", "ShowItemOnclick", "ThemeUI"))],
                       [icon("Mark", "spin-pointer", (0, 0), (36, 36))], oid="menu-arrow")],
               oid="editor-menu")
    nothing = obj("nothing", [rt(size=(130, 130)), image("#FFFFFFE6", radius=22, raycast=True),
                              button(act("room", "NoneOnclick", "ThemeUI"))],
                  [text("Caption", "NONE", (0, 0), (120, 50), 26, "#8A7FA8"),
                   icon("check", "icon-selected", (44, 44), (40, 40))], oid="nothing")
    detail = obj("Detail", [rt((0.5, 0), (0, -178), (620, 168), (0.5, 0)),
                            image("#1E1E2AD9", radius=24, raycast=True)], [
        obj("List", [rt((0.5, 1), (0, -19), (600, 130), (0.5, 1)),
                     {"type": "GridLayout", "m_cellSize": [130, 130], "m_spacing": [14, 0]}],
            [nothing], oid="editor-list"),
        obj("Arrow", [rt((0, 1), (70, 30), (96, 52)),
                      image("#1E1E2AD9", radius=20, raycast=True),
                      button(act("room", "ShowPanelDetailOnclick", "ThemeUI"))],
            [icon("Mark", "spin-pointer", (0, 0), (36, 36))], oid="detail-arrow"),
    ], oid="editor-detail")
    control = obj("Control", [rt((1, 0), (-24, 20), (220, 170), (1, 0))], [
        pill("button-select", GREEN, (0, 42), (210, 72), [act("room", "SelectDecoOnclick", "ThemeUI")],
             [text("Caption", "SELECT", (0, 0), (200, 56), 30)]),
        pill("button-get", BLUE, (0, 42), (210, 72), [act("room", "GetDecoOnclick", "ThemeUI")],
             video_caption("FREE", 210, 30)),
        pill("button-buy", GOLD, (0, -42), (210, 72), [act("room", "BuyDecoOnclick", "ThemeUI")],
             [icon("Coin", "icon-coin", (-70, 0), (40, 40)),
              obj("text", [rt(pos=(20, 0), size=(140, 56)), label("0", 30)])]),
    ], oid="editor-control")
    done = pill("Done", GREEN, (-24, -24), (170, 72), [act("room", "ExitOnclick", "ThemeUI")],
                [text("Caption", "DONE", (0, 0), (160, 56), 32)], anchor=(1, 1), pivot=(1, 1))
    notice = obj("Notice", [rt((1, 1), (-20, -20), (26, 26), (1, 1)), image(RED, radius=13)],
                 oid="editor-notice", active=False)
    editor = obj("Editor", [stretch(), {"type": "Canvas", "m_referenceResolution": [1280, 720],
                                        "m_matchWidthOrHeight": 1, "m_sortingOrder": 5}],
                 [menu, detail, control, done, notice], oid="editor", active=False)
    objects = [room_object(name, place) for name, _, place, _ in SLOTS]
    # The room is drawn in slot order but the wall goes first, the lamp over the paint.
    return obj("Room", [stretch(), fields], objects + [editor], oid="room")


# --------------------------------------------------------------------------------------------

def main():
    check = "--check" in sys.argv[1:]
    with open(CATALOGUE, encoding="utf-8") as f:
        catalogue = json.load(f)
    docs = dict([
        prefab("store-popup", store_popup()),
        prefab("store-row-premium", store_row("premium")),
        prefab("store-row-coin", store_row("coin")),
        prefab("store-row-rescue", store_row("rescue")),
        prefab("lucky-spin-popup", lucky_spin_popup()),
        prefab("room", room(catalogue)),
    ] + [prefab("theme-item-" + name, theme_entry(name, scale)) for name, _, _, scale in SLOTS])
    stale = []
    for name, doc in docs.items():
        path = os.path.join(OUT, name + ".json")
        text_out = json.dumps(doc, indent=1) + "\n"
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text_out:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        os.makedirs(OUT, exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text_out)
        print("wrote", os.path.relpath(path, ROOT))
    if stale:
        sys.exit("out of date: " + ", ".join(stale) + " (run scripts/make-home-ui.py)")


if __name__ == "__main__":
    main()
