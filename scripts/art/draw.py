#!/usr/bin/env python3
"""Draws the game's pictures into assets/art/ as SVG (run: python3 scripts/art/draw.py).

The drawings are written in code so that one house style (style.py, STYLE.md) holds for all of
them: a room is a room() with its furniture, a hotspot is a thing from things.py in the box its
clip gives it. Hotspot boxes are read from the asset library itself, so a picture always lies
where the tap area is. Rerun after changing a drawing and commit the SVG files."""

import math
import os
import shutil
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(__file__))

import things as T  # noqa: E402
from lettering import centred  # noqa: E402
from style import DETAIL, LINE, PALETTES, VANISH, WALL  # noqa: E402
from svg import at, circle, doc, ellipse, g, line, linear, path, poly, radial, rect  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "assets", "art")
HOSP = PALETTES["hospital"]
DUCT = PALETTES["duct"]
MAP = PALETTES["map"]
SCR = PALETTES["screen"]

written = []


def write(name, text):
    file = os.path.join(ART, name)
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w", encoding="utf-8") as f:
        f.write(text)
    written.append(name)


# --- the library: where every hotspot stands -----------------------------------------------------

def library_scenes():
    scenes = {}
    for fn in sorted(os.listdir(os.path.join(ROOT, "assets", "library"))):
        if not fn.endswith(".xml"):
            continue
        tree = ET.parse(os.path.join(ROOT, "assets", "library", fn))
        for el in tree.getroot():
            if el.tag in ("scene", "movie", "clip"):
                kids = []
                for c in el:
                    if c.tag in ("button", "clip", "shape"):
                        kids.append(dict(tag=c.tag, name=c.get("name"), x=float(c.get("x", 0)),
                                         y=float(c.get("y", 0)), w=float(c.get("w", 0)),
                                         h=float(c.get("h", 0)), cls=c.get("class"),
                                         dir=c.get("dir"), frames=c.get("frames")))
                scenes[el.get("class")] = dict(kind=el.tag, area=el.get("area"), children=kids)
    return scenes


LIB = library_scenes()


# --- rooms ---------------------------------------------------------------------------------------

def tiles(P, top, vp=VANISH):
    """Floor tiles converging on the vanishing point, from the floor line `top` down."""
    out = []
    vx, vy = vp
    for xb in range(-600, 1300, 70):
        t = (top - vy) / (400 - vy)
        out.append(line(vx + (xb - vx) * t, top, xb, 400, P["floor_line"], 1))
    y, step = top, 8
    while y < 400:
        out.append(line(0, y, 600, y, P["floor_line"], 1))
        y += step
        step *= 1.45
    return g(*out)


def room(P, *features, back=None, left_open=False, right_open=False):
    x0, y0, x1, y1 = WALL
    out = [rect(0, 0, 600, 400, fill=P["wall_dark"]),
           poly([(0, 0), (600, 0), (x1, y0), (x0, y0)], fill=P["ceiling"]),
           rect(x0, y0, x1 - x0, y1 - y0, fill=back or P["wall"]),
           rect(x0, 130, x1 - x0, y1 - 130, fill=P["band"]),
           line(x0, 130, x1, 130, P["trim"], 2),
           poly([(0, 177), (x0, y1), (x1, y1), (600, 177), (600, 400), (0, 400)], fill=P["floor"]),
           tiles(P, y1),
           poly([(0, 177), (x0, y1), (x1, y1), (600, 177), (600, 400), (0, 400)], stroke=P["trim"], sw=1, opacity=0.0),
           rect(x0, y1 - 5, x1 - x0, 5, fill=P["trim"]),
           poly([(0, 0), (x0, y0), (x0, y1), (0, 177)], fill=P["wall_dark"]),
           poly([(600, 0), (x1, y0), (x1, y1), (600, 177)], fill=P["wall_dark"]),
           line(x0, y0, x0, y1, P["ink"], 1, opacity=0.5), line(x1, y0, x1, y1, P["ink"], 1, opacity=0.5)]
    # ceiling lights
    for cx in (200, 400):
        out.append(poly([(cx - 40, 10), (cx + 40, 10), (cx + 34, 20), (cx - 34, 20)], fill="#ffffff",
                        stroke=P["ink"], sw=DETAIL, opacity=0.9))
    for side, opening in ((0, left_open), (1, right_open)):
        if opening:
            xa, xb = (8, 58) if side == 0 else (542, 592)
            ya, yb = (60, 170) if True else (0, 0)
            out.append(poly([(xa, ya + 10 * (side == 0)), (xb, ya + 10 * (side == 1)), (xb, yb + 12 * (side == 0) + 2),
                             (xa, yb + 12 * (side == 1) + 2)], fill="#5e8f8a", stroke=P["ink"], sw=LINE))
            out.append(poly([(xa + 8, ya + 24), (xb - 8, ya + 24), (xb - 8, ya + 50), (xa + 8, ya + 50)], fill="#cfe6e3", opacity=0.7))
    out.extend(features)
    return g(*out)


def window(x, y, w, h, P, night=False):
    sky = "#1d2a52" if night else "#bfe3ef"
    return g(rect(x, y, w, h, fill=P["trim"], stroke=P["ink"], sw=LINE),
             rect(x + 5, y + 5, w - 10, h - 10, fill=sky),
             ellipse(x + w * 0.35, y + h * 0.7, w * 0.3, h * 0.14, fill="#ffffff", opacity=0.6 if not night else 0),
             circle(x + w * 0.75, y + h * 0.3, 5, fill="#fff6d8") if night else "",
             line(x + w / 2, y + 5, x + w / 2, y + h - 5, P["trim"], 3),
             line(x + 5, y + h / 2, x + w - 5, y + h / 2, P["trim"], 3))


def poster(x, y, P, mark="cross"):
    out = [rect(x, y, 34, 44, fill="#ffffff", stroke=P["ink"], sw=DETAIL, rx=1)]
    if mark == "cross":
        out += [rect(x + 14, y + 8, 6, 18, fill=P["accent"]), rect(x + 8, y + 14, 18, 6, fill=P["accent"])]
    elif mark == "heart":
        out.append(path(f"M{x + 17} {y + 28} C{x + 2} {y + 18} {x + 10} {y + 6} {x + 17} {y + 14} C{x + 24} {y + 6} {x + 32} {y + 18} {x + 17} {y + 28} Z", fill=P["accent"]))
    else:
        out.append(circle(x + 17, y + 17, 9, fill="#7fc4e0"))
    for i in range(3):
        out.append(line(x + 6, y + 32 + i * 4, x + 28, y + 32 + i * 4, "#9fb3b0", 1.5))
    return g(*out)


def clock(x, y, P):
    return g(circle(x, y, 12, fill="#ffffff", stroke=P["ink"], sw=LINE),
             line(x, y, x, y - 8, P["ink"], 1.6), line(x, y, x + 6, y + 2, P["ink"], 1.6))


def plant(x, base, P):
    return g(path(f"M{x} {base - 20} C{x - 20} {base - 40} {x - 18} {base - 60} {x - 4} {base - 50} C{x} {base - 70} {x + 14} {base - 64} {x + 6} {base - 44} C{x + 24} {base - 52} {x + 22} {base - 30} {x} {base - 20} Z",
                  fill="#6faa5a", stroke=P["ink"], sw=DETAIL),
             path(f"M{x - 10} {base - 22} L{x + 10} {base - 22} L{x + 7} {base} L{x - 7} {base} Z", fill="#c98a5a", stroke=P["ink"], sw=LINE))


def bench(x, y, w, P):
    return g(rect(x, y, w, 10, fill=P["trim"], stroke=P["ink"], sw=LINE, rx=2),
             rect(x, y - 22, w, 8, fill=P["trim"], stroke=P["ink"], sw=LINE, rx=2),
             line(x + 8, y + 10, x + 8, y + 26, P["ink"], 3), line(x + w - 8, y + 10, x + w - 8, y + 26, P["ink"], 3))


def curtain(x, y, w, h, P):
    out = [line(x, y, x + w, y, P["metal"], 3)]
    for i in range(int(w / 12)):
        out.append(path(f"M{x + i * 12} {y} Q{x + i * 12 + 6} {y + h / 2} {x + i * 12} {y + h} L{x + i * 12 + 12} {y + h} Q{x + i * 12 + 18} {y + h / 2} {x + i * 12 + 12} {y}",
                        fill="#b7d7e8" if i % 2 else "#a4c9de", opacity=0.95))
    return g(*out)


def door_in_wall(child, kind, P, rim):
    """The whole door, standing on the floor line, from the top of its tap box. The backdrop
    draws it whole; the button draws the part inside its box again with the rim, so the door
    stays when the game hides the button."""
    full = WALL[3] - child["y"] - 3
    if kind == "arch":
        return at(0, -3, T.archway(child["w"], full, P, rim=rim, full=full))
    return at(0, -3, T.door(child["w"], full, P, rim=rim, kind=kind, full=full))


# What each hotspot looks like, by scene and name: (function, options, drawn in the backdrop too).
DOORS = {"doorBtn": "swing", "coridorBtn": "arch", "womenBtn": "women", "menBtn": "men",
         "doorBtn01": "ward", "doorBtn02": "ward"}


def hospital_thing(scene, c):
    n = c["name"]
    w, h = c["w"], c["h"]
    if scene == "AssetHospital01" and n == "doorBtn":
        return ("door", "glass")
    if scene == "AssetHospital04" and n == "doorBtn":
        return ("door", "locked")
    if n in DOORS:
        return ("door", DOORS[n])
    table = {
        "mapBtn": (T.map_board, {}), "nurse": (T.person_at_desk, {"who": "nurse"}),
        "police": (T.person_at_desk, {"who": "police", "desk": "#9fb3b0"}), "lamp": (T.lamp, {}),
        "man": (T.person_in_bed, {"who": "patient"}) if scene == "AssetHospital06" else (T.peering_man, {}),
        "itemBtn01": (T.shelf, {}), "itemBtn02": (T.shelf, {"herbs": True}), "book": (T.book, {}),
        "aspirin": (T.medicine_bottle, {"kind": "aspirin"}), "diazepam": (T.medicine_bottle, {"kind": "diazepam"}),
        "morphine": (T.medicine_bottle, {"kind": "morphine"}), "coat": (T.coat, {}),
        "doctor": (T.person_at_desk, {"who": "doctor", "desk": "#c9a77c"}),
        "coffee": (T.cup, {}), "coffee_empty": (T.cup, {"full": False}),
        "corvaneBtn": (T.person_at_desk, {"who": "corvane", "desk": "#8a5a34"}),
        "deadmanBtn": (T.person_in_bed, {"who": "patient", "covered": True}),
        "monitor": (T.monitor, {}), "remoter": (T.remote, {}),
        "stone": (T.stone, {"colour": "#9be7ff", "glow": "#e3f9ff"} if "10_3" in scene else {}),
        "backBtn": (T.back_tab, {}) if w == 100 else (T.vent, {}),
        "boxbtn": (T.metal_box, {}), "boxclose": (T.metal_box, {"state": "closed"}),
        "boxopen": (T.metal_box, {"state": "open"}), "wood_door": (T.board, {}),
        "wood_door_fall": (T.board, {"fallen": True}), "btn01": (T.vent, {}),
        "houseBtn": None, "hospitalBtn": None,
    }
    if n.startswith("btn") and scene == "AssetHospital20_1":
        return (T.drawer, {"n": int(n[3:])})
    return table.get(n)


def draw_hotspots(scene, P, backdrop_parts):
    """Writes the picture of every hotspot of the scene drawn by its own art, and adds the
    furniture that must stay when a button hides to the backdrop."""
    for c in LIB[scene]["children"]:
        if c["cls"] or c["frames"] or c["tag"] == "shape":
            continue
        spec = hospital_thing(scene, c)
        if spec is None:
            print(f"no drawing for {scene}.bg.{c['name']}", file=sys.stderr)
            continue
        w, h = c["w"], c["h"]
        if spec[0] == "door":
            backdrop_parts.append(at(c["x"], c["y"], door_in_wall(c, spec[1], P, rim=False)))
            write(f"{scene}.bg.{c['name']}.svg", doc(w, h, door_in_wall(c, spec[1], P, rim=True)))
            continue
        fn, kw = spec
        if c["tag"] == "button" and fn not in (T.back_tab,):
            backdrop_parts.append(at(c["x"], c["y"], fn(w, h, P, rim=False, **kw)))
        write(f"{scene}.bg.{c['name']}.svg", doc(w, h, fn(w, h, P, rim=True, **kw)))


def nested_frames(scene, P):
    """Hotspots with frames of their own: the fans turn, the sign and the brake switch."""
    for c in LIB[scene]["children"]:
        if not c["frames"]:
            continue
        w, h, n = c["w"], c["h"], c["name"]
        cls = f"{scene}.bg.{n}" if LIB[scene]["kind"] == "scene" else f"{scene}.{n}"
        if n == "fan":
            for i, f in enumerate((1, 3, 5, 7)):
                write(f"{cls}/{f}.svg", doc(w, h, T.fan(w, h, P, angle=i * 22.5)))
        elif n == "sign":
            write(f"{cls}/1.svg", doc(w, h, T.sign_lamp(w, h, P, busy=False, rim=True)))
            write(f"{cls}/2.svg", doc(w, h, T.sign_lamp(w, h, P, busy=True, rim=True)))
        elif n == "brake":
            write(f"{cls}/1.svg", doc(w, h, T.brake(w, h, P, on=True, rim=True)))
            write(f"{cls}/2.svg", doc(w, h, T.brake(w, h, P, on=False, rim=True)))
        elif n == "medicine":
            for f in range(20):
                write(f"{cls}/{f + 1}.svg", doc(w, h, T.herb(w, h, P, f)))


ROOMS = {
    # the ward where the hero wakes: a bed, a window, the curtain
    "AssetHospital01": lambda P: [window(330, 50, 90, 60, P), at(360, 200, T.person_in_bed(170, 90, P, who="hero", covered=True)),
                                  curtain(440, 36, 80, 120, P), poster(80, 40, P, "heart")],
    "AssetHospital02": lambda P: [clock(300, 55, P), plant(548, 250, P), bench(60, 260, 110, P),
                                  poster(250, 36, P)],
    "AssetHospital03": lambda P: [poster(150, 60, P), poster(420, 60, P, "heart"), clock(300, 60, P),
                                  bench(230, 230, 140, P)],
    "AssetHospital04": lambda P: [poster(260, 50, P, "round"), plant(450, 250, P)],
    "AssetHospital05": lambda P: [window(470, 60, 50, 60, P), bench(300, 262, 120, P)],
    "AssetHospital06": lambda P: [window(330, 50, 90, 60, P), curtain(220, 36, 90, 120, P)],
    "AssetHospital07": lambda P: [window(120, 50, 90, 60, P), at(330, 210, T.person_in_bed(160, 90, P, who="patient", covered=True)),
                                  poster(440, 50, P)],
    "AssetHospital20": lambda P: [poster(450, 40, P), bench(120, 262, 110, P)],
    "AssetHospital23": lambda P: [window(360, 50, 90, 60, P), bench(360, 262, 130, P), poster(120, 40, P)],
    "AssetHospital26": lambda P: [window(260, 40, 110, 70, P), rect(400, 60, 100, 90, fill=HOSP["wood"], stroke=P["ink"], sw=LINE),
                                  at(410, 70, T.shelf(80, 70, P, herbs=False))],
    "AssetHospital28": lambda P: [window(440, 40, 70, 50, P, night=True), curtain(80, 36, 60, 120, P)],
}

CLOSEUPS = {"AssetHospital20_0", "AssetHospital20_1", "AssetHospital20_2", "AssetHospital25_0",
            "AssetHospital28_0", "AssetHospital10_3_0", "AssetHospital13_0"}


def closeup(P, tone):
    """A close-up: the object's surface fills the stage, lit from the top left."""
    return g(rect(0, 0, 600, 400, fill=tone),
             rect(0, 0, 600, 400, fill="url(#light)"),
             rect(40, 40, 520, 300, stroke=P["ink"], sw=LINE, rx=8, opacity=0.25))


LIGHT = radial("light", 150, 80, 520, [(0, "#ffffff", 0.35), (1, "#000000", 0.25)])


def duct(P, shaft=False, sides=False):
    """A passage above the rooms: a duct of riveted metal running away from the eye."""
    ix0, iy0, ix1, iy1 = (230, 80, 370, 200) if not shaft else (200, 60, 400, 260)
    out = [rect(0, 0, 600, 400, fill=P["wall"]),
           poly([(0, 0), (600, 0), (ix1, iy0), (ix0, iy0)], fill=P["ceiling"]),
           poly([(0, 400), (600, 400), (ix1, iy1), (ix0, iy1)], fill=P["floor"]),
           poly([(0, 0), (ix0, iy0), (ix0, iy1), (0, 400)], fill=P["wall_dark"]),
           poly([(600, 0), (ix1, iy0), (ix1, iy1), (600, 400)], fill=P["wall_dark"]),
           rect(ix0, iy0, ix1 - ix0, iy1 - iy0, fill="#1f292b")]
    for k in range(1, 5):
        t = 1 - 0.78 ** k
        x0, y0 = t * ix0, t * iy0
        x1, y1 = 600 - t * (600 - ix1), 400 - t * (400 - iy1)
        out.append(rect(x0, y0, x1 - x0, y1 - y0, stroke=P["trim"], sw=3 * (1 - t) + 1))
        for x, y in ((x0 + 6, y0 + 6), (x1 - 6, y0 + 6), (x0 + 6, y1 - 6), (x1 - 6, y1 - 6)):
            out.append(circle(x, y, 2 * (1 - t) + 0.8, fill=P["band"]))
    if shaft:
        for i in range(6):
            y = iy0 + 20 + i * 32
            out.append(line(ix0 + 40, y, ix1 - 40, y, "#b58c5a", 4))
        out.append(line(ix0 + 40, iy0, ix0 + 40, iy1, "#8a6238", 4))
        out.append(line(ix1 - 40, iy0, ix1 - 40, iy1, "#8a6238", 4))
    if sides:
        out.append(poly([(20, 150), (80, 165), (80, 255), (20, 280)], fill="#1f292b", stroke=P["ink"], sw=LINE))
        out.append(poly([(580, 150), (520, 165), (520, 255), (580, 280)], fill="#1f292b", stroke=P["ink"], sw=LINE))
    # light falling from grilles below
    out.append(poly([(260, 400), (340, 400), (320, 300), (280, 300)], fill="#fff6d8", opacity=0.18))
    return g(*out)


def draw_hospital():
    for scene in sorted(s for s in LIB if s.startswith("AssetHospital")):
        if LIB[scene]["kind"] != "scene":
            continue
        kids = {c["name"]: c for c in LIB[scene]["children"]}
        parts = []
        passage = LIB[scene].get("area") == "hospital" and scene_is_passage(scene)
        P = DUCT if passage else HOSP
        if scene in CLOSEUPS:
            tone = {"AssetHospital20_1": "#8a5a34", "AssetHospital20_2": "#c9a77c",
                    "AssetHospital25_0": "#b98a57"}.get(scene, "#9fb8b5" if not passage else "#6f8285")
            base = closeup(P, tone)
            if scene == "AssetHospital20_0":
                parts.append(rect(60, 150, 480, 10, fill="#8a6a44"))
            if scene == "AssetHospital20_1":
                parts.append(rect(80, 50, 440, 256, fill="#6b4424", stroke=P["ink"], sw=LINE, rx=4))
            if scene == "AssetHospital25_0":
                parts.append(rect(0, 150, 600, 250, fill="#c9a77c"))
        elif passage:
            base = duct(P, shaft=("topBtn" in kids and "btn01" not in kids and "inBtn" not in kids),
                        sides=("btn01" in kids and "btn02" in kids) or ("wBtn" in kids))
        else:
            left = "leftBtn" in kids
            base = room(P, *ROOMS.get(scene, lambda P: [])(P), left_open=left, right_open="rightBtn" in kids)
        if "upBtn" in kids and not passage:
            u = kids["upBtn"]
            parts.append(at(u["x"] - 8, u["y"] - 8, T.vent(80, 58, P)))
        draw_hotspots(scene, P, parts)
        nested_frames(scene, P)
        write(f"{scene}.svg", doc(600, 400, base, *parts, defs=LIGHT))


def scene_is_passage(scene):
    tree = ET.parse(os.path.join(ROOT, "assets", "library", "passages.xml"))
    return any(el.get("class") == scene for el in tree.getroot())


# --- cutscenes -----------------------------------------------------------------------------------

def skip_button(w, h):
    ink = SCR["ink"]
    return doc(w, h, rect(2, 2, w - 4, h - 4, fill="#000000", opacity=0.45, rx=(h - 4) / 2),
               rect(2, 2, w - 4, h - 4, stroke="#ffffff", sw=1.5, rx=(h - 4) / 2, opacity=0.7),
               poly([(w / 2 - 14, h / 2 - 8), (w / 2 - 2, h / 2), (w / 2 - 14, h / 2 + 8)], fill="#ffffff"),
               poly([(w / 2, h / 2 - 8), (w / 2 + 12, h / 2), (w / 2, h / 2 + 8)], fill="#ffffff"),
               line(w / 2 + 15, h / 2 - 8, w / 2 + 15, h / 2 + 8, "#ffffff", 3), rect(0, 0, 0.1, 0.1, fill=ink, opacity=0))


def portrait(P, who, extra=(), backdrop=None):
    base = backdrop if backdrop is not None else room(P)
    return g(base, rect(0, 0, 600, 400, fill="#000000", opacity=0.12), *extra,
             T.bust(who, 300, 80, 330), rect(0, 330, 600, 70, fill=P["trim"], opacity=0.0))


def hero_from_behind(x, y, s):
    p = T.PEOPLE["hero"]
    return g(path(f"M{x - 60 * s} {y + 120 * s} C{x - 60 * s} {y + 60 * s} {x + 60 * s} {y + 60 * s} {x + 60 * s} {y + 120 * s} Z",
                  fill=p["cloth"], stroke="#1f1a17", sw=LINE),
             circle(x, y + 30 * s, 30 * s, fill=p["hair"], stroke="#1f1a17", sw=LINE))


def draw_movies():
    P = HOSP
    desk = rect(0, 300, 600, 100, fill="#d9e7e5", stroke=P["ink"], sw=LINE)
    comps = {
        "AssetNurseShowMovie": portrait(P, "nurse", [poster(420, 40, P)]),
        "AssetNurseSeenMovie": portrait(P, "nurse", [clock(480, 60, P)]),
        "AssetNurseSeenTalkMovie": portrait(P, "nurse", [hero_from_behind(110, 250, 1.2)]),
        "AssetNurseNotSeenTalkMovie": portrait(P, "nurse", [hero_from_behind(110, 250, 1.2), plant(540, 300, P)]),
        "AssetPoliceMovie": portrait(P, "police", [window(420, 50, 90, 60, P)]),
        "AssetPolice2Movie": portrait(P, "police", [hero_from_behind(480, 250, 1.2)]),
        "AssetDoctorInMovie": portrait(P, "doctor", [at(90, 40, T.door(110, 125, P, kind="swing"))]),
        "AssetDoctorIn2Movie": portrait(P, "doctor", [at(400, 40, T.door(110, 125, P, kind="swing"))]),
        "AssetDoctorTalkMovie": g(portrait(P, "corvane", [window(380, 40, 110, 70, P)]), desk,
                                  hero_from_behind(120, 230, 1.3)),
        "AssetDoctorTalk2Movie": g(portrait(P, "corvane", [window(110, 40, 110, 70, P)]), desk,
                                   hero_from_behind(480, 230, 1.3)),
        "AssetSwitchRemoterMovie": g(closeup(P, "#9fb8b5"), at(120, 90, T.monitor(220, 160, P)),
                                     at(380, 120, T.remote(120, 180, P))),
        "AssetDrugDoctorMovie": g(portrait(P, "doctor"), desk, at(400, 250, T.cup(120, 80, P))),
        "AssetFeedPatiantMovie": g(room(P, window(330, 50, 90, 60, P)), at(60, 140, T.person_in_bed(480, 250, P, who="patient"))),
        "AssetFeedPatiantBetterMovie": g(room(P, window(330, 50, 90, 60, P, night=False), plant(520, 250, P)),
                                         at(60, 140, T.person_in_bed(480, 250, P, who="patient"))),
        "AssetBoxKeyMovie": g(duct(DUCT), at(180, 180, T.metal_box(240, 160, DUCT, state="open")),
                              at(280, 160, path("M0 20 h30 v-8 h6 v8 h6 v-14 a10 10 0 1 1 8 0", stroke="#f3d36b", sw=5, cap="round"))),
        "AssetPushWoodMovie": g(duct(DUCT), at(170, 200, T.board(260, 150, DUCT, fallen=True))),
    }
    for cls, body in comps.items():
        write(f"{cls}.svg", doc(600, 400, body, defs=LIGHT))
    for cls, spec in LIB.items():
        if spec["kind"] != "movie" or cls not in comps and cls != "AssetIntroductionMovie":
            continue
        # every cutscene's skip button (made by the cutscene shorthand, 96 x 36)
        write(f"{cls}.skipBtn.svg", skip_button(96, 36))
        nested_frames(cls, DUCT)


# --- the introduction: a few key frames ------------------------------------------------------------

def night_sky(top="#0f1430", low="#2b3470", stars=True):
    out = [rect(0, 0, 600, 400, fill="url(#sky)")]
    if stars:
        for i in range(40):
            x = (i * 137) % 600
            y = (i * 71) % 220
            out.append(circle(x, y, 1 + (i % 3) * 0.5, fill="#ffffff", opacity=0.5 + (i % 4) * 0.12))
    return g(*out), linear("sky", 0, 0, 0, 400, [(0, top), (1, low)])


def hospital_building(x, base, w, h, lit=True):
    ink = SCR["ink"]
    out = [rect(x, base - h, w, h, fill="#dfe9ee", stroke=ink, sw=LINE),
           rect(x + w / 2 - 30, base - h - 30, 60, 30, fill="#dfe9ee", stroke=ink, sw=LINE),
           rect(x + w / 2 - 6, base - h - 26, 12, 22, fill="#e8614f"), rect(x + w / 2 - 11, base - h - 21, 22, 12, fill="#e8614f")]
    rows, cols = int(h / 30), int(w / 28)
    for r in range(rows):
        for c in range(cols):
            on = lit and (r * 7 + c * 3) % 5 != 0
            out.append(rect(x + 8 + c * 28, base - h + 10 + r * 30, 16, 16, fill="#ffe69a" if on else "#3b4a6a", stroke=ink, sw=0.8))
    out.append(rect(x + w / 2 - 20, base - 30, 40, 30, fill="#bfe3ef", stroke=ink, sw=LINE))
    return g(*out)


def draw_intro():
    sky, defs = night_sky()
    frames = {
        # night: the road and the ambulance's light
        1: g(sky, rect(0, 300, 600, 100, fill="#2a2f3f"), line(0, 340, 600, 340, "#f3d36b", 3),
             circle(480, 90, 34, fill="#fff6d8"), circle(468, 82, 34, fill="#1d2548", opacity=0.9),
             at(160, 250, rect(0, 0, 150, 56, fill="#ffffff", stroke=SCR["ink"], sw=LINE, rx=6),
                rect(100, -14, 50, 20, fill="#ffffff", stroke=SCR["ink"], sw=LINE, rx=4),
                rect(40, 14, 20, 20, fill="#e8614f"), rect(30, 20, 40, 8, fill="#e8614f"),
                circle(30, 58, 12, fill="#2a2a2a"), circle(120, 58, 12, fill="#2a2a2a"),
                circle(118, -20, 6, fill="#5aa0ff"), circle(118, -20, 20, fill="#5aa0ff", opacity=0.3))),
        # the hospital on its hill
        330: g(sky, path("M0 330 C150 280 450 280 600 330 L600 400 L0 400 Z", fill="#1f2a44"),
               hospital_building(200, 300, 200, 150)),
        # the ward, dark, the patient asleep
        660: g(room(HOSP, window(330, 50, 90, 60, HOSP, night=True)), rect(0, 0, 600, 400, fill="#0f1430", opacity=0.45),
               at(150, 170, T.person_in_bed(300, 170, HOSP, who="hero"))),
        # waking
        990: g(room(HOSP, window(330, 50, 90, 60, HOSP)), at(150, 170, T.person_in_bed(300, 170, HOSP, who="hero")),
               T.bust("nurse", 470, 120, 200)),
    }
    for f, body in frames.items():
        write(f"AssetIntroductionMovie/{f}.svg", doc(600, 400, body, defs=defs + LIGHT))
    # the letter: Chinese lines run down the page, English lines across
    for f, vertical in ((1, True), (2, False)):
        body = [rect(3, 3, 194, 134, fill="#fff8e0", stroke="#5a4a2a", sw=LINE, rx=2),
                poly([(3, 3), (100, 60), (197, 3)], stroke="#c9b27a", sw=DETAIL)]
        if vertical:
            for i in range(8):
                x = 170 - i * 19
                body.append(path(f"M{x} 20 q3 20 0 40 t0 40 t0 20", stroke="#3a3020", sw=2, cap="round", opacity=0.8))
        else:
            for i in range(7):
                body.append(path(f"M20 {22 + i * 15} q20 -4 40 0 t40 0 t40 0 t30 0", stroke="#3a3020", sw=2, cap="round", opacity=0.8))
        body.append(circle(170, 115, 10, fill="#d8402f", opacity=0.85))
        write(f"AssetIntroductionMovie.letter/{f}.svg", doc(200, 140, *body))


# --- the first screens -----------------------------------------------------------------------------

def language_button(w, h, text, fill):
    ink = SCR["ink"]
    height = 20 if text != "ENGLISH" else 12
    return doc(w, h, rect(3, 5, w - 6, h - 6, fill=ink, rx=10, opacity=0.5),
               rect(3, 3, w - 6, h - 8, fill=fill, stroke=SCR["light"], sw=LINE, rx=10),
               rect(8, 6, w - 16, (h - 8) / 2 - 2, fill="#ffffff", rx=6, opacity=0.18),
               centred(text, w / 2, (h - 8) / 2 + 3 - height / 2, height, "#ffffff", 2.6,
                       layers=[(ink, 5, 0, 0)]))


def draw_screens():
    sky, defs = night_sky()
    moon = g(circle(500, 70, 34, fill="#fff6d8"), circle(500, 70, 60, fill="#fff6d8", opacity=0.12))
    hill = path("M0 250 C160 205 440 205 600 250 L600 400 L0 400 Z", fill="#1a2240")
    write("AssetLoadScene.svg", doc(600, 400, sky, moon, hill, hospital_building(225, 238, 150, 110, lit=False),
                                    rect(0, 0, 600, 400, fill="#000000", opacity=0.15), defs=defs))
    load = {c["name"]: c for c in LIB["AssetLoadScene"]["children"]}
    write("AssetLoadScene.cnBtn.svg", language_button(load["cnBtn"]["w"], load["cnBtn"]["h"], "中文", "#c8473a"))
    write("AssetLoadScene.enBtn.svg", language_button(load["enBtn"]["w"], load["enBtn"]["h"], "ENGLISH", "#3a66c8"))
    dusk, ddefs = night_sky("#1d1733", "#6a4a7a")
    small_moon = g(circle(548, 52, 26, fill="#fff6d8"), circle(548, 52, 44, fill="#fff6d8", opacity=0.12))
    write("AssetStartScene.svg", doc(600, 400, dusk, small_moon, path("M0 330 C160 290 440 290 600 330 L600 400 L0 400 Z", fill="#1a2240"),
                                     hospital_building(30, 320, 140, 130),
                                     rect(180, 140, 240, 190, fill="#000000", opacity=0.28, rx=14), defs=ddefs))
    # the title: the game's name in brush-like strokes of gold
    gold, dark = SCR["gold"], "#2a1f00"
    shine = linear("gold", 0, 10, 0, 70, [(0, "#fff0b0"), (0.5, gold), (1, SCR["gold_dark"])])
    for f, text, height in ((1, "科尔文", 56), (2, "CORVANE", 44)):
        write(f"AssetStartScene.title/{f}.svg",
              doc(300, 80, centred(text, 150, 40 - height / 2, height, "url(#gold)", 7 if f == 1 else 6,
                                   gap=0.3, layers=[("#000000", 13, 3, 4), (dark, 12, 0, 0)]), defs=shine))
    # the text links of menus: a quiet pill, brighter under the pointer, dim when disabled
    for f, fill, op, line_col in ((1, "#000000", 0.35, "#ffffff"), (2, "#ffffff", 0.22, gold), (3, "#303030", 0.35, "#8c8c8c")):
        write(f"AssetTextLink/{f}.svg", doc(200, 32, rect(1, 1, 198, 30, fill=fill, opacity=op, rx=15),
                                             rect(1, 1, 198, 30, stroke=line_col, sw=1.2, rx=15, opacity=0.6),
                                             circle(-4 + 14, 16, 3, fill=gold) if f == 2 else ""))
    # the yes/no panel
    write("AssetConfirmPanel.svg", doc(360, 200,
                                       rect(4, 6, 352, 190, fill="#000000", opacity=0.4, rx=14),
                                       rect(2, 2, 352, 190, fill=SCR["panel"], stroke=SCR["panel_line"], sw=LINE, rx=14),
                                       rect(2, 2, 352, 24, fill="#2c3a66", rx=14), rect(2, 16, 352, 10, fill="#2c3a66"),
                                       circle(180, 14, 5, fill=gold), line(20, 26, 340, 26, SCR["panel_line"], 1, opacity=0.6)))
    # the subtitle band: dark in the middle, fading out at both ends (stretched to the text's height)
    band = linear("band", 0, 0, 600, 0, [(0, "#000000", 0), (0.15, "#000000", 0.62), (0.85, "#000000", 0.62), (1, "#000000", 0)])
    write("AssetSubtitle.tf.bg.svg", doc(600, 1, rect(0, 0, 600, 1, fill="url(#band)"), defs=band))


def arrow(direction):
    """The navigation arrow, 64 x 48: a warm, chunky arrow, like every hotspot warm."""
    ink = "#1a1a1a"
    pts = [(4, 16), (34, 16), (34, 4), (60, 24), (34, 44), (34, 32), (4, 32)]

    def turn(p):
        x, y = p
        if direction == "right":
            return (x, y)
        if direction == "left":
            return (64 - x, y)
        u, v = x / 64, y / 48
        if direction == "down":
            return (v * 64, u * 48)
        return (v * 64, (1 - u) * 48)
    shape = [turn(p) for p in pts]
    return doc(64, 48, poly([(x + 2, y + 2) for x, y in shape], fill="#000000", opacity=0.3),
               poly(shape, fill="#ffd23f", stroke=ink, sw=LINE + 0.5),
               poly([turn(p) for p in [(8, 19), (36, 19), (36, 10), (50, 21), (8, 21)]], fill="#fff3b0", opacity=0.8))


def draw_widgets():
    write("NavigateButton.svg", arrow("right"))
    for d in ("left", "up", "down"):
        write(f"NavigateButton.arrow-{d}.svg", arrow(d))


# --- the map ---------------------------------------------------------------------------------------

def draw_map():
    P = MAP
    ink = P["ink"]
    paper = linear("paper", 0, 0, 600, 400, [(0, P["paper"]), (1, P["paper_dark"])])
    body = [rect(0, 0, 600, 400, fill="url(#paper)"),
            path("M0 230 C120 200 200 300 320 260 C420 230 500 300 600 260 L600 300 C500 340 420 270 320 300 C200 340 120 240 0 270 Z", fill=P["water"]),
            path("M125 145 C200 130 240 120 300 110 C360 100 420 140 480 150", stroke=P["road"], sw=6, cap="round"),
            path("M300 110 C300 170 290 210 300 270", stroke=P["road"], sw=6, cap="round"),
            rect(260, 246, 80, 14, fill="#8a6a44", stroke=ink, sw=LINE),
            circle(60, 330, 30, fill=P["green"]), circle(110, 350, 24, fill=P["green"]),
            circle(520, 60, 26, fill=P["green"]), circle(560, 90, 20, fill=P["green"]),
            rect(8, 8, 584, 384, stroke=ink, sw=LINE, rx=6, opacity=0.6),
            at(540, 330, circle(0, 0, 26, fill="#fff4d8", stroke=ink, sw=LINE),
               poly([(0, -22), (6, 0), (0, 22), (-6, 0)], fill=P["accent"]), line(-22, 0, 22, 0, ink, 1.5))]
    parts = []
    for c in LIB["AssetMap"]["children"]:
        w, h, n = c["w"], c["h"], c["name"]
        if n == "houseBtn":
            house = g(poly([(15, 28), (w / 2, 4), (w - 15, 28)], fill="#b5553a", stroke=ink, sw=LINE),
                      rect(22, 28, w - 44, h - 32, fill="#e9cc9c", stroke=ink, sw=LINE), rect(w / 2 - 7, h - 20, 14, 16, fill="#7a5534"))
            body.append(at(c["x"], c["y"], house))
            write(f"AssetMap.bg.{n}.svg", doc(w, h, T.rim_rect(20, 6, w - 40, h - 8), house))
        elif n == "hospitalBtn":
            hosp = g(rect(20, 8, w - 40, h - 12, fill="#eef5f4", stroke=ink, sw=LINE),
                     rect(w / 2 - 4, 12, 8, 22, fill="#e8614f"), rect(w / 2 - 11, 19, 22, 8, fill="#e8614f"),
                     *[rect(26 + i * 14, 36, 8, 6, fill="#7fc4e0") for i in range(int((w - 52) / 14))])
            body.append(at(c["x"], c["y"], hosp))
            write(f"AssetMap.bg.{n}.svg", doc(w, h, T.rim_rect(20, 8, w - 40, h - 12), hosp))
        elif n == "officeBtn":
            office = g(rect(28, 4, w - 56, h - 8, fill="#c5cff0", stroke=ink, sw=LINE),
                       *[rect(34 + c * 14, 9 + r * 11, 8, 6, fill="#3a4c7e")
                         for r in range(int((h - 16) / 11)) for c in range(int((w - 64) / 14))])
            body.append(at(c["x"], c["y"], office))
            write(f"AssetMap.bg.{n}.svg", doc(w, h, T.rim_rect(28, 4, w - 56, h - 8), office))
        elif n == "backBtn":
            write(f"AssetMap.bg.{n}.svg", doc(w, h, T.back_tab(w, h, HOSP, rim=True)))
        elif n.startswith("mypos"):
            pin = g(ellipse(w / 2, h - 3, 6, 2.5, fill="#000000", opacity=0.3),
                    path(f"M{w / 2} {h - 3} C{w / 2 - 12} {h / 2} {w / 2 - 11} 3 {w / 2} 3 C{w / 2 + 11} 3 {w / 2 + 12} {h / 2} {w / 2} {h - 3} Z",
                         fill=P["accent"], stroke=ink, sw=LINE), circle(w / 2, h / 2 - 3, 4, fill="#ffffff"))
            write(f"AssetMap.bg.{n}.svg", doc(w, h, pin))
    write("AssetMap.svg", doc(600, 400, *body, *parts, defs=paper))


# --- the inventory -------------------------------------------------------------------------------

HERBS = ["gancao", "chenpi", "hangbaiju", "danggui", "renshen", "lingzhi", "mabiancao", "bajiao",
         "bingpian", "niuhuang", "baiguo", "shengjiang", "dongchongxiacao", "lurong", "lianzi",
         "heizhima", "baihe", "dazao", "heshouwu", "honghua"]


def icon(body):
    """An item icon: 80 x 80, the drawing on the central 64 x 64 grid."""
    return doc(80, 80, at(8, 8, body))


def key_icon(colour, P):
    ink = P["ink"]
    return g(circle(20, 32, 11, fill=colour, stroke=ink, sw=LINE), circle(20, 32, 4, fill="#ffffff"),
             rect(30, 29, 28, 6, fill=colour, stroke=ink, sw=LINE, rx=1),
             rect(48, 35, 4, 8, fill=colour, stroke=ink, sw=DETAIL), rect(54, 35, 4, 6, fill=colour, stroke=ink, sw=DETAIL),
             line(14, 27, 18, 24, "#ffffff", 2))


def card_icon(P):
    ink = P["ink"]
    return g(rect(8, 16, 48, 32, fill="#ffffff", stroke=ink, sw=LINE, rx=4), rect(8, 22, 48, 7, fill="#2c3f6b"),
             rect(14, 34, 14, 10, fill="#d9b45a", stroke=ink, sw=DETAIL, rx=1.5), line(32, 37, 50, 37, "#9fb3b0", 2),
             line(32, 42, 46, 42, "#9fb3b0", 2))


def draw_inventory():
    P = HOSP
    ink = "#1d1a14"
    icons = {
        "aspirin": T.medicine_bottle(64, 64, P, kind="aspirin"),
        "diazepam": T.medicine_bottle(64, 64, P, kind="diazepam"),
        "morphine": T.medicine_bottle(64, 64, P, kind="morphine"),
        "chebook": T.book(64, 64, P), "coat": T.coat(64, 64, P), "lamp": T.lamp(64, 64, P),
        "remoter": T.remote(64, 64, P), "life_stone": T.stone(64, 64, P),
        "wind_stone": T.stone(64, 64, P, colour="#9be7ff", glow="#e3f9ff"),
        "boxkey": key_icon("#d9b45a", P), "keycard": card_icon(P),
        "combine": g(path("M10 30 L54 30 C54 52 10 52 10 30 Z", fill="#b5a48a", stroke=P["ink"], sw=LINE),
                     line(40, 8, 30, 34, P["ink"], 6), line(40, 8, 30, 34, "#d8c8a8", 3.5),
                     ellipse(32, 31, 20, 4, fill="#8a6a44")),
    }
    for i, name in enumerate(HERBS):
        icons[name] = T.herb(64, 64, P, i)
    for name, body in icons.items():
        write(f"{name}.svg", icon(body))
    # the item button: a satchel, closed (FOLD) and open (EXPAND)
    for f, open_ in ((1, False), (2, True)):
        bag = [T.rim_rect(6, 10, 52, 34, rx=8),
               rect(6, 10, 52, 34, fill="#b5703a", stroke=ink, sw=LINE, rx=8),
               path("M22 12 C22 2 42 2 42 12", stroke=ink, sw=3),
               line(10, 16, 26, 14, "#e0a060", 2)]
        if open_:
            bag += [poly([(6, 22), (58, 22), (52, 10), (12, 10)], fill="#5a3418", stroke=ink, sw=LINE),
                    line(24, 26, 40, 40, "#ffffff", 4), line(40, 26, 24, 40, "#ffffff", 4)]
        else:
            bag += [path("M6 22 Q32 34 58 22 L58 16 Q32 28 6 16 Z", fill="#8a5028", stroke=ink, sw=DETAIL),
                    rect(28, 24, 8, 8, fill="#f3d36b", stroke=ink, sw=DETAIL, rx=1.5)]
        write(f"AssetItemButton/{f}.svg", doc(64, 48, *bag))
    # the quit button: a round arrow that turns back to the start
    write("quitbtn.svg", doc(40, 40, circle(20, 20, 17, stroke=T.RIM, sw=4, opacity=0.9),
                             circle(20, 20, 17, fill="#c0533f", stroke=ink, sw=LINE),
                             path("M28 23 A9 9 0 1 1 24 13", stroke="#ffffff", sw=3, cap="round"),
                             poly([(21, 8), (29, 12), (22, 17)], fill="#ffffff")))
    write("statusBg.svg", doc(40, 40, rect(1, 1, 38, 38, fill="#000000", opacity=0.45, rx=8),
                              rect(1, 1, 38, 38, stroke="#ffffff", sw=1, rx=8, opacity=0.5)))
    # the inventory panel: a dark glass over the scene with a lit shelf for the carousel
    shelf = linear("shelf", 0, 240, 0, 330, [(0, "#2a3a52", 0.0), (0.5, "#5d7391", 0.55), (1, "#2a3a52", 0.0)])
    write("AssetItemExpand.svg", doc(600, 400, rect(0, 0, 600, 400, fill="#0e1622", opacity=0.74),
                                     rect(0, 240, 600, 90, fill="url(#shelf)"),
                                     ellipse(300, 300, 240, 16, fill="#8fa6d8", opacity=0.16),
                                     rect(6, 6, 588, 388, stroke="#5d7391", sw=LINE, rx=10, opacity=0.8), defs=shelf))
    write("titleText.svg", doc(500, 40, rect(1, 1, 498, 38, fill="#000000", opacity=0.56, rx=19),
                               rect(1, 1, 498, 38, stroke=SCR["gold"], sw=1.2, rx=19, opacity=0.6)))
    glow = radial("glow", 300, 200, 200, [(0, "#fff6d8", 0.5), (1, "#000000", 0)])
    write("NewItemActionMovie.svg", doc(600, 400, rect(0, 0, 600, 400, fill="#000000", opacity=0.38),
                                        circle(300, 200, 200, fill="url(#glow)"), defs=glow))
    write("NewItemActionMovie.container.placeholder.svg",
          doc(80, 80, circle(40, 40, 38, fill="#ffffff", opacity=0.18), circle(40, 40, 38, stroke=SCR["gold"], sw=2, opacity=0.7)))
    for cls in ("TextPage", "ImagePage"):
        write(f"{cls}.svg", doc(300, 320, rect(3, 5, 296, 314, fill="#000000", opacity=0.25, rx=4),
                                rect(1, 1, 296, 314, fill="#f4ecd8", stroke="#8a7a5a", sw=LINE, rx=4),
                                rect(1, 1, 12, 314, fill="#e6dcc2", rx=4)))


def draw_sheet():
    """The sample sheet of STYLE.md (docs/art/style-sheet.svg): rows of palettes, people, doors and
    arrows, things with and without the hotspot rim, and the icon grid."""
    out = [rect(0, 0, 900, 640, fill="#fbfbf8")]
    # 1: palettes, one column per area
    for i, (area, pal) in enumerate(PALETTES.items()):
        for j, colour in enumerate(list(pal.values())[:8]):
            out.append(rect(20 + i * 124, 20 + j * 14, 110, 12, fill=colour, stroke="#333333", sw=0.5))
    # 2: the people
    for i, who in enumerate(("nurse", "doctor", "corvane", "patient", "police", "hero")):
        out.append(T.bust(who, 80 + i * 140, 150, 120))
    # 3: door, archway, ward door, vent, and the arrows in four ways
    out.append(at(20, 300, T.door(96, 100, HOSP, kind="swing")))
    out.append(at(130, 300, T.archway(96, 100, HOSP)))
    out.append(at(240, 300, T.door(96, 100, HOSP, kind="women")))
    out.append(at(350, 300, T.door(96, 100, HOSP, kind="locked")))
    out.append(at(460, 320, T.vent(80, 58, HOSP)))
    for i, d in enumerate(("left", "right", "up", "down")):
        body = arrow(d).split("\n", 1)[1].rsplit("</svg>", 1)[0]
        out.append(at(570 + i * 80, 330, body))
    # 4: things as backdrop furniture (left) and as hotspots with the rim (right)
    for i, (fn, kw) in enumerate(((T.lamp, {}), (T.book, {}), (T.cup, {}), (T.stone, {}))):
        out.append(at(20 + i * 100, 430, fn(96, 60, HOSP, rim=False, **kw)))
        out.append(at(460 + i * 100, 430, fn(96, 60, HOSP, rim=True, **kw)))
    # 5: the icon grid: 64 x 64, light from the top left
    for i, (fn, kw) in enumerate(((T.medicine_bottle, {"kind": "aspirin"}), (T.medicine_bottle, {"kind": "diazepam"}),
                                  (T.remote, {}), (T.stone, {"colour": "#9be7ff", "glow": "#e3f9ff"}))):
        x = 20 + i * 84
        out.append(rect(x, 540, 64, 64, fill="#ffffff", stroke="#bbbbbb", sw=0.8))
        out.append(line(x + 32, 540, x + 32, 604, "#dddddd", 0.5))
        out.append(line(x, 572, x + 64, 572, "#dddddd", 0.5))
        out.append(at(x, 540, fn(64, 64, HOSP, rim=False, **kw)))
    out.append(path("M400 548 l30 30", stroke="#e8a23c", sw=3, cap="round"))
    out.append(poly([(436, 584), (422, 580), (432, 570)], fill="#e8a23c"))
    out.append(circle(396, 544, 8, fill="#ffd23f"))
    file = os.path.join(ROOT, "docs", "art", "style-sheet.svg")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w", encoding="utf-8") as f:
        f.write(doc(900, 640, *out))


def main():
    # Only what this script draws is replaced; pictures made by hand beside them stay.
    for name in ("AssetIntroductionMovie", "AssetTextLink", "AssetStartScene.title"):
        shutil.rmtree(os.path.join(ART, name), ignore_errors=True)
    os.makedirs(ART, exist_ok=True)
    draw_screens()
    draw_widgets()
    draw_map()
    draw_hospital()
    draw_movies()
    draw_intro()
    draw_inventory()
    draw_sheet()
    print(f"{len(written)} drawings written to {os.path.relpath(ART, ROOT)}/")


if __name__ == "__main__":
    main()
