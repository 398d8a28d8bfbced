"""Objects, people and items, each drawn into a box of its hotspot's size with its top left at 0 0.
With rim=True an object carries the warm hotspot rim behind its outline (see STYLE.md)."""

import math

from style import DETAIL, LINE, PEOPLE, RIM, RIM_WIDTH
from svg import at, circle, ellipse, g, line, path, poly, rect


def rim_rect(x, y, w, h, rx=3):
    return rect(x, y, w, h, stroke=RIM, sw=RIM_WIDTH, rx=rx, opacity=0.95)


def rim_ellipse(cx, cy, rx, ry):
    return ellipse(cx, cy, rx, ry, stroke=RIM, sw=RIM_WIDTH, opacity=0.95)


def rim_poly(points):
    return poly(points, stroke=RIM, sw=RIM_WIDTH, opacity=0.95)


def shade(x, y, w, h, P, rx=2):
    """Light from the top left: a soft shadow on the lower right of a shape."""
    return rect(x + 2, y + 2, w, h, fill=P["ink"], rx=rx, opacity=0.18)


# --- doors -------------------------------------------------------------------------------------

def door_frame(w, H, P, rim, rx):
    """The teal frame of a doorway; the rim runs below the box, so only its sides and top show."""
    out = [rim_rect(3, 3, w - 6, H + 10, rx=rx + 2)] if rim else []
    out.append(rect(3, 3, w - 6, H, fill=P["trim"], stroke=P["ink"], sw=LINE, rx=rx))
    return out


def door(w, h, P, rim=False, kind="swing", full=None):
    """A double door standing on the floor line. `full` is the door's whole height when the box
    shows only its upper part (the backdrop draws the rest)."""
    H = full or h
    ink = P["ink"]
    out = door_frame(w, H, P, rim, 2)
    leaf = P["wall_dark"] if kind != "glass" else P["glass"]
    if kind == "locked":
        leaf = "#b9a486"
    lw = (w - 14) / 2
    for i in range(2):
        x = 7 + i * (lw + 0)
        out.append(rect(x, 7, lw, H - 4, fill=leaf, stroke=ink, sw=DETAIL))
        if kind in ("swing", "ward", "locked"):
            cx = x + lw / 2
            out.append(circle(cx, 20, min(9, lw / 3), fill=P["glass"], stroke=ink, sw=DETAIL))
            out.append(path(f"M{cx - 4:.1f} 17 L{cx + 1:.1f} 14", stroke="#ffffff", sw=1.5, cap="round"))
            out.append(rect(x + (lw - 6 if i == 0 else 2), 34, 4, 12, fill=P["metal"], stroke=ink, sw=DETAIL))
        if kind == "glass":
            out.append(line(x + 6, 12, x + 14, 4 + 4, "#ffffff", 2))
            out.append(line(x + 6, 24, x + 20, 10, "#ffffff", 1.5))
            out.append(rect(x + lw / 2 - 1, 30, 2, 14, fill=P["metal"]))
    if kind in ("women", "men"):
        out.append(rect(w / 2 - 12, 10, 24, 24, fill="#ffffff", stroke=ink, sw=DETAIL, rx=3))
        col = "#d94f6b" if kind == "women" else "#3a7fc4"
        out.append(circle(w / 2, 16, 3.2, fill=col))
        if kind == "women":
            out.append(poly([(w / 2 - 6, 31), (w / 2, 20), (w / 2 + 6, 31)], fill=col))
        else:
            out.append(rect(w / 2 - 4, 20, 8, 11, fill=col, rx=1.5))
    if kind == "locked":
        out.append(rect(w / 2 - 6, 30, 12, 10, fill="#d9a93c", stroke=ink, sw=DETAIL, rx=1.5))
        out.append(path(f"M{w / 2 - 3.5:.1f} 30 V26 A3.5 3.5 0 0 1 {w / 2 + 3.5:.1f} 26 V30",
                        stroke=ink, sw=1.5))
        out.append(line(12, 46, w - 12, 40, "#7a5a34", 4))
    if kind == "ward":
        out.append(rect(w / 2 - 10, -1 + 2, 20, 0.1, fill="none"))
    return g(*out)


def archway(w, h, P, rim=False, full=None):
    """An open way into a corridor: a dark opening with the corridor's light at its end."""
    H = full or h
    out = door_frame(w, H, P, rim, 4)
    out.append(rect(9, 9, w - 18, H - 6, fill="#5e8f8a"))
    out.append(poly([(9, 9), (w - 9, 9), (w / 2 + 10, 30), (w / 2 - 10, 30)], fill="#cfe6e3"))
    out.append(poly([(9, H + 3), (w - 9, H + 3), (w / 2 + 10, 44), (w / 2 - 10, 44)], fill="#7fa9a4"))
    out.append(rect(w / 2 - 10, 30, 20, 14, fill="#f4fbf9"))
    # the arrow sign above the opening
    out.append(rect(w / 2 - 14, 11, 28, 10, fill="#2b8a55", rx=2))
    out.append(poly([(w / 2 - 8, 16), (w / 2 + 4, 16), (w / 2 + 4, 13), (w / 2 + 9, 16),
                     (w / 2 + 4, 19), (w / 2 + 4, 16)], stroke="#ffffff", sw=1.5))
    return g(*out)


def vent(w, h, P, rim=False):
    """A grille in a wall or a duct: the way on inside the passages."""
    ink = P["ink"]
    out = []
    if rim:
        out.append(rim_rect(4, 4, w - 8, h - 8, rx=4))
    out.append(rect(4, 4, w - 8, h - 8, fill="#39484a", stroke=ink, sw=LINE, rx=3))
    for i in range(6):
        y = 10 + i * (h - 20) / 5.5
        out.append(line(10, y, w - 10, y, P["metal"], 2.5))
    for x, y in ((8, 8), (w - 8, 8), (8, h - 8), (w - 8, h - 8)):
        out.append(circle(x, y, 1.6, fill=P["metal"], stroke=ink, sw=0.6))
    return g(*out)


# --- people ------------------------------------------------------------------------------------

def bust(who, cx, top, size, facing=0):
    """Head and shoulders of a person, the head's top at `top`, `size` units from the top of the
    head to the bottom of the shoulders."""
    p = PEOPLE[who]
    ink = "#1f1a17"
    s = size / 100.0
    out = []
    hx, hy, hr = cx, top + 26 * s, 19 * s
    # shoulders and body
    body = (f"M{cx - 42 * s:.1f} {top + size:.1f} C{cx - 42 * s:.1f} {top + 62 * s:.1f} {cx - 30 * s:.1f} {top + 52 * s:.1f} "
            f"{cx:.1f} {top + 52 * s:.1f} C{cx + 30 * s:.1f} {top + 52 * s:.1f} {cx + 42 * s:.1f} {top + 62 * s:.1f} "
            f"{cx + 42 * s:.1f} {top + size:.1f} Z")
    out.append(path(body, fill=p["cloth"], stroke=ink, sw=LINE, join="round"))
    # collar and the mark of each kind
    out.append(poly([(cx - 10 * s, top + 52 * s), (cx, top + 66 * s), (cx + 10 * s, top + 52 * s)],
                    fill=p["skin"], stroke=ink, sw=DETAIL))
    if who in ("doctor", "corvane"):
        out.append(path(f"M{cx - 12 * s:.1f} {top + 53 * s:.1f} L{cx - 4 * s:.1f} {top + size:.1f}", stroke=ink, sw=DETAIL))
        out.append(path(f"M{cx + 12 * s:.1f} {top + 53 * s:.1f} L{cx + 4 * s:.1f} {top + size:.1f}", stroke=ink, sw=DETAIL))
        out.append(poly([(cx - 3 * s, top + 62 * s), (cx + 3 * s, top + 62 * s), (cx + 2 * s, top + 90 * s),
                         (cx - 2 * s, top + 90 * s)], fill=p["trim"]))
        out.append(path(f"M{cx - 20 * s:.1f} {top + 56 * s:.1f} C{cx - 24 * s:.1f} {top + 80 * s:.1f} {cx - 8 * s:.1f} {top + 84 * s:.1f} {cx - 6 * s:.1f} {top + 74 * s:.1f}",
                        stroke="#4a5a66", sw=1.6 * max(s, 0.6)))
        out.append(circle(cx - 6 * s, top + 75 * s, 2.6 * s, fill="#c0ccd4", stroke=ink, sw=0.6))
    if who == "nurse":
        out.append(rect(cx + 14 * s, top + 66 * s, 10 * s, 10 * s, fill="#ffffff", stroke=ink, sw=0.8))
        out.append(rect(cx + 18 * s, top + 67 * s, 2 * s, 8 * s, fill=p["trim"]))
        out.append(rect(cx + 15 * s, top + 70 * s, 8 * s, 2 * s, fill=p["trim"]))
    if who == "police":
        out.append(line(cx, top + 60 * s, cx, top + size, "#1a2848", 1.2))
        for i in range(3):
            out.append(circle(cx + 3 * s, top + (70 + i * 10) * s, 1.6 * s, fill=p["trim"]))
        out.append(poly([(cx - 30 * s, top + 70 * s), (cx - 22 * s, top + 66 * s), (cx - 20 * s, top + 76 * s)], fill=p["trim"]))
    if who in ("patient", "hero"):
        for i in range(4):
            x = cx - 30 * s + i * 18 * s
            out.append(line(x, top + 60 * s, x + 4 * s, top + size, p["trim"], 2 * s))
    # neck, head, ears
    out.append(rect(cx - 6 * s, top + 40 * s, 12 * s, 14 * s, fill=p["skin"]))
    out.append(circle(hx, hy, hr, fill=p["skin"], stroke=ink, sw=LINE))
    # hair
    if who == "corvane":
        out.append(path(f"M{hx - hr:.1f} {hy:.1f} C{hx - hr:.1f} {hy - hr * 1.3:.1f} {hx + hr:.1f} {hy - hr * 1.3:.1f} {hx + hr:.1f} {hy:.1f} "
                        f"C{hx + hr * 0.6:.1f} {hy - hr * 0.5:.1f} {hx - hr * 0.6:.1f} {hy - hr * 0.5:.1f} {hx - hr:.1f} {hy:.1f} Z",
                        fill=p["hair"], stroke=ink, sw=DETAIL))
    else:
        out.append(path(f"M{hx - hr - 1:.1f} {hy + 2 * s:.1f} C{hx - hr - 2:.1f} {hy - hr * 1.45:.1f} {hx + hr + 2:.1f} {hy - hr * 1.45:.1f} {hx + hr + 1:.1f} {hy + 2 * s:.1f} "
                        f"C{hx + hr * 0.3:.1f} {hy - hr * 0.55:.1f} {hx - hr * 0.5:.1f} {hy - hr * 0.35:.1f} {hx - hr - 1:.1f} {hy + 2 * s:.1f} Z",
                        fill=p["hair"], stroke=ink, sw=DETAIL))
    if who == "nurse":
        out.append(path(f"M{hx - 12 * s:.1f} {hy - hr + 1:.1f} L{hx - 9 * s:.1f} {hy - hr - 8 * s:.1f} L{hx + 9 * s:.1f} {hy - hr - 8 * s:.1f} L{hx + 12 * s:.1f} {hy - hr + 1:.1f} Z",
                        fill="#ffffff", stroke=ink, sw=DETAIL))
        out.append(rect(hx - 1.2 * s, hy - hr - 6.5 * s, 2.4 * s, 6 * s, fill=p["trim"]))
        out.append(rect(hx - 3 * s, hy - hr - 4.7 * s, 6 * s, 2.4 * s, fill=p["trim"]))
    if who == "police":
        out.append(path(f"M{hx - hr - 3:.1f} {hy - 6 * s:.1f} L{hx + hr + 3:.1f} {hy - 6 * s:.1f} L{hx + hr - 1:.1f} {hy - hr - 4 * s:.1f} L{hx - hr + 1:.1f} {hy - hr - 4 * s:.1f} Z",
                        fill=p["cloth"], stroke=ink, sw=DETAIL))
        out.append(rect(hx - hr - 4, hy - 8 * s, 2 * hr + 8, 4 * s, fill="#141e36", rx=1))
        out.append(circle(hx, hy - 13 * s, 3 * s, fill=p["trim"]))
    # face: eyes look the way the person faces
    ex = facing * 3 * s
    out.append(circle(hx - 7 * s + ex, hy + 1 * s, 1.9 * s, fill=ink))
    out.append(circle(hx + 7 * s + ex, hy + 1 * s, 1.9 * s, fill=ink))
    out.append(path(f"M{hx - 5 * s + ex:.1f} {hy + 10 * s:.1f} Q{hx + ex:.1f} {hy + 13 * s:.1f} {hx + 5 * s + ex:.1f} {hy + 10 * s:.1f}",
                    stroke=ink, sw=1.2 * max(s, 0.7), cap="round"))
    out.append(circle(hx - 12 * s, hy + 7 * s, 3 * s, fill="#e8847a", opacity=0.35))
    out.append(circle(hx + 12 * s, hy + 7 * s, 3 * s, fill="#e8847a", opacity=0.35))
    if p.get("glasses"):
        for d in (-7, 7):
            out.append(circle(hx + d * s + ex, hy + 1 * s, 5 * s, stroke=ink, sw=1.2 * max(s, 0.7)))
        out.append(line(hx - 2 * s + ex, hy + 1 * s, hx + 2 * s + ex, hy + 1 * s, ink, 1.0))
    if p.get("beard"):
        out.append(path(f"M{hx - 13 * s:.1f} {hy + 6 * s:.1f} C{hx - 12 * s:.1f} {hy + 22 * s:.1f} {hx + 12 * s:.1f} {hy + 22 * s:.1f} {hx + 13 * s:.1f} {hy + 6 * s:.1f} "
                        f"C{hx + 6 * s:.1f} {hy + 12 * s:.1f} {hx - 6 * s:.1f} {hy + 12 * s:.1f} {hx - 13 * s:.1f} {hy + 6 * s:.1f} Z",
                        fill=p["hair"], stroke=ink, sw=DETAIL))
        out.append(path(f"M{hx - 4 * s:.1f} {hy + 13 * s:.1f} Q{hx:.1f} {hy + 15 * s:.1f} {hx + 4 * s:.1f} {hy + 13 * s:.1f}", stroke=ink, sw=1))
    return g(*out)


def person_at_desk(w, h, P, rim=False, who="nurse", desk="#d9e7e5"):
    """A person seen over a counter or desk that fills the box's lower part."""
    out = []
    if rim:
        out.append(rim_ellipse(w / 2, h * 0.45, min(w, h * 1.2) * 0.36, h * 0.42))
        out.append(rim_rect(3, h * 0.62, w - 6, h * 0.36))
    out.append(bust(who, w / 2, 3, h * 0.9))
    out.append(rect(3, h * 0.62, w - 6, h * 0.36, fill=desk, stroke=P["ink"], sw=LINE, rx=2))
    out.append(rect(3, h * 0.62, w - 6, 4, fill=P["trim"]))
    return g(*out)


def person_in_bed(w, h, P, rim=False, who="patient", covered=False):
    ink = P["ink"]
    out = []
    if rim:
        out.append(rim_rect(3, h * 0.25, w - 6, h * 0.72, rx=6))
    out.append(rect(3, h * 0.25, 8, h * 0.72, fill=P["metal"], stroke=ink, sw=LINE, rx=2))
    out.append(rect(8, h * 0.52, w - 12, h * 0.3, fill="#ffffff", stroke=ink, sw=LINE, rx=4))
    out.append(ellipse(24, h * 0.5, 14, 7, fill="#f7fbff", stroke=ink, sw=DETAIL))
    p = PEOPLE[who]
    if covered:
        out.append(path(f"M12 {h * 0.55:.1f} C30 {h * 0.3:.1f} {w - 20:.1f} {h * 0.32:.1f} {w - 6:.1f} {h * 0.55:.1f} Z",
                        fill="#e8eef0", stroke=ink, sw=DETAIL))
    else:
        out.append(circle(26, h * 0.42, 9, fill=p["skin"], stroke=ink, sw=LINE))
        out.append(path(f"M17 {h * 0.42:.1f} C18 {h * 0.26:.1f} 34 {h * 0.26:.1f} 35 {h * 0.42:.1f} C30 {h * 0.36:.1f} 22 {h * 0.38:.1f} 17 {h * 0.42:.1f} Z",
                        fill=p["hair"]))
        out.append(line(22, h * 0.43, 25, h * 0.43, ink, 1.2))
        out.append(line(28, h * 0.43, 31, h * 0.43, ink, 1.2))
        out.append(path(f"M34 {h * 0.52:.1f} C50 {h * 0.36:.1f} {w - 24:.1f} {h * 0.38:.1f} {w - 8:.1f} {h * 0.52:.1f} Z",
                        fill=p["cloth"], stroke=ink, sw=DETAIL))
    out.append(rect(w - 10, h * 0.35, 7, h * 0.62, fill=P["metal"], stroke=ink, sw=LINE, rx=2))
    out.append(line(12, h * 0.97, 12, h * 0.82, ink, 2))
    out.append(line(w - 14, h * 0.97, w - 14, h * 0.82, ink, 2))
    return g(*out)


# --- objects and items -------------------------------------------------------------------------

def lamp(w, h, P, rim=False):
    ink = P["ink"]
    cx = w / 2
    out = []
    if rim:
        out.append(rim_poly([(cx - 18, 22), (cx - 9, 4), (cx + 9, 4), (cx + 18, 22)]))
        out.append(rim_rect(cx - 12, h - 8, 24, 5))
    out.append(ellipse(cx, 22, 26, 8, fill="#fff3b8", opacity=0.5))
    out.append(line(cx, 22, cx, h - 6, ink, 2.5))
    out.append(poly([(cx - 18, 22), (cx - 9, 4), (cx + 9, 4), (cx + 18, 22)], fill="#f0e3b0",
                    stroke=ink, sw=LINE))
    out.append(rect(cx - 12, h - 8, 24, 5, fill=P["metal"], stroke=ink, sw=DETAIL, rx=2))
    return g(*out)


def shelf(w, h, P, rim=False, herbs=False):
    ink = P["ink"]
    out = []
    if rim:
        out.append(rim_rect(4, 3, w - 8, h - 4))
    out.append(rect(4, 3, w - 8, h - 4, fill=P["wood"], stroke=ink, sw=LINE, rx=2))
    if herbs:
        for r in range(3):
            for c in range(4):
                x, y = 8 + c * (w - 16) / 4, 7 + r * (h - 12) / 3
                out.append(rect(x + 1, y + 1, (w - 16) / 4 - 2, (h - 12) / 3 - 2, fill="#d8b98c", stroke=ink, sw=DETAIL))
                out.append(circle(x + (w - 16) / 8, y + (h - 12) / 6, 1.8, fill="#6b4a2c"))
    else:
        cols = ["#e8614f", "#f2e27a", "#7fc4e0", "#ffffff", "#9fd38a"]
        for r in range(2):
            y = 8 + r * (h - 8) / 2
            out.append(rect(7, y + (h - 8) / 2 - 5, w - 14, 3, fill="#8a6a44"))
            for i in range(6):
                x = 10 + i * (w - 20) / 6
                c = cols[(i + r * 2) % len(cols)]
                out.append(rect(x, y + 4, 8, (h - 8) / 2 - 10, fill=c, stroke=ink, sw=DETAIL, rx=1.5))
                out.append(rect(x + 1.5, y + 2, 5, 3, fill="#ffffff", stroke=ink, sw=0.6))
    return g(*out)


def drawer(w, h, P, rim=False, n=0):
    ink = P["ink"]
    out = []
    if rim:
        out.append(rim_rect(3, 3, w - 6, h - 6))
    out.append(rect(3, 3, w - 6, h - 6, fill="#b98a57", stroke=ink, sw=LINE, rx=2))
    out.append(rect(8, 8, w - 16, h - 16, fill="#c99a64", stroke="#7a5430", sw=DETAIL, rx=1.5))
    out.append(rect(w / 2 - 14, 12, 28, 12, fill="#f4ead2", stroke=ink, sw=DETAIL))
    # the label shows a leaf, tinted per drawer, and its number as dots in rows of five
    hue = ["#6f9d3c", "#b5553a", "#d9a93c", "#7b5aa8"][n % 4]
    out.append(path(f"M{w / 2 - 10:.1f} 18 Q{w / 2 - 6:.1f} 12 {w / 2 - 2:.1f} 18 Q{w / 2 - 6:.1f} 24 {w / 2 - 10:.1f} 18 Z", fill=hue))
    for i in range(n + 1):
        out.append(circle(w / 2 + 1 + (i % 5) * 2.6, 15.5 + (i // 5) * 2.6, 0.9, fill=ink))
    out.append(rect(w / 2 - 9, h - 19, 18, 5, fill="#d9b45a", stroke=ink, sw=DETAIL, rx=2.5))
    return g(*out)


def bottle(cx, base, bw, bh, body, label, ink, cap="#ffffff"):
    return g(rect(cx - bw / 2, base - bh, bw, bh, fill=body, stroke=ink, sw=LINE, rx=3),
             rect(cx - bw / 2 + 2, base - bh * 0.7, bw - 4, bh * 0.38, fill=label, stroke=ink, sw=DETAIL),
             rect(cx - bw / 3, base - bh - 6, bw * 2 / 3, 7, fill=cap, stroke=ink, sw=DETAIL, rx=1.5),
             line(cx - bw / 2 + 3, base - bh + 4, cx - bw / 2 + 3, base - bh * 0.75, "#ffffff", 1.5))


def medicine_bottle(w, h, P, rim=False, kind="aspirin"):
    ink = P["ink"]
    look = {"aspirin": ("#ffffff", "#e8614f", "#e8614f"), "diazepam": ("#7fb0d8", "#ffffff", "#2c5f8a"),
            "morphine": ("#9b6a3f", "#f4ead2", "#3b2a20")}[kind]
    bw, bh = min(34, w * 0.4), h * 0.72
    out = []
    if rim:
        out.append(rim_rect(w / 2 - bw / 2, h - 4 - bh - 6, bw, bh + 6))
    out.append(ellipse(w / 2 + 3, h - 4, bw * 0.7, 3, fill=ink, opacity=0.2))
    out.append(bottle(w / 2, h - 4, bw, bh, look[0], look[1], ink, look[2]))
    if kind == "aspirin":
        out.append(rect(w / 2 - 2, h - 4 - bh * 0.62, 4, bh * 0.22, fill="#e8614f"))
        out.append(rect(w / 2 - bh * 0.11, h - 4 - bh * 0.53, bh * 0.22, 4, fill="#e8614f"))
    elif kind == "diazepam":
        out.append(ellipse(w / 2, h - 4 - bh * 0.51, 6, 3, fill="#2c5f8a"))
    else:
        out.append(path(f"M{w / 2 - 6:.1f} {h - 4 - bh * 0.5:.1f} L{w / 2:.1f} {h - 4 - bh * 0.62:.1f} L{w / 2 + 6:.1f} {h - 4 - bh * 0.5:.1f}", stroke="#b5553a", sw=2))
    return g(*out)


def book(w, h, P, rim=False, colour="#2f7b74"):
    ink = P["ink"]
    bw, bh = min(w - 10, 56), min(h - 10, 40)
    x, y = (w - bw) / 2, (h - bh) / 2
    out = []
    if rim:
        out.append(rim_rect(x, y, bw, bh))
    out.append(shade(x, y, bw, bh, P))
    out.append(rect(x, y, bw, bh, fill=colour, stroke=ink, sw=LINE, rx=2))
    out.append(rect(x + bw - 7, y + 2, 5, bh - 4, fill="#f4f1e6"))
    out.append(rect(x + 8, y + 8, bw - 22, bh * 0.35, fill="#f4f1e6", stroke=ink, sw=DETAIL))
    out.append(rect(x + 8 + (bw - 22) / 2 - 1.5, y + 10, 3, bh * 0.35 - 4, fill="#e8614f"))
    out.append(rect(x + 8 + (bw - 22) / 2 - bh * 0.12, y + 8 + bh * 0.175 - 1.5, bh * 0.24, 3, fill="#e8614f"))
    return g(*out)


def coat(w, h, P, rim=False):
    ink = P["ink"]
    cx = w / 2
    pts = [(cx - 8, 10), (cx - 22, 16), (cx - 26, h - 4), (cx + 26, h - 4), (cx + 22, 16), (cx + 8, 10)]
    out = []
    if rim:
        out.append(rim_poly(pts))
    out.append(path(f"M{cx - 8:.1f} 10 Q{cx:.1f} 2 {cx + 8:.1f} 10", stroke=P["metal"], sw=2.5))
    out.append(circle(cx, 4, 2.5, fill=P["metal"], stroke=ink, sw=0.8))
    out.append(poly(pts, fill="#fbfdfd", stroke=ink, sw=LINE))
    out.append(poly([(cx - 8, 10), (cx, 26), (cx + 8, 10)], fill="#dfe9ea", stroke=ink, sw=DETAIL))
    out.append(line(cx, 26, cx, h - 4, ink, DETAIL))
    out.append(rect(cx + 6, 32, 10, 8, fill="#eef4f4", stroke=ink, sw=DETAIL))
    out.append(line(cx + 9, 30, cx + 9, 36, "#3a7fa8", 2))
    return g(*out)


def cup(w, h, P, rim=False, full=True):
    ink = P["ink"]
    cw, ch = min(w * 0.36, 34), h * 0.5
    x, base = w / 2 - cw / 2, h - 6
    out = []
    if rim:
        out.append(rim_rect(x - 2, base - ch, cw + 14, ch + 3))
    out.append(ellipse(w / 2 + 4, base + 1, cw * 0.8, 3.5, fill="#ffffff", stroke=ink, sw=DETAIL))
    out.append(path(f"M{x + cw - 2:.1f} {base - ch * 0.75:.1f} C{x + cw + 12:.1f} {base - ch * 0.8:.1f} {x + cw + 12:.1f} {base - ch * 0.2:.1f} {x + cw - 2:.1f} {base - ch * 0.3:.1f}",
                    stroke=ink, sw=LINE + 1))
    out.append(path(f"M{x:.1f} {base - ch:.1f} L{x + cw:.1f} {base - ch:.1f} L{x + cw - 4:.1f} {base:.1f} L{x + 4:.1f} {base:.1f} Z",
                    fill="#f7f2ea", stroke=ink, sw=LINE, join="round"))
    out.append(ellipse(w / 2, base - ch, cw / 2, 3.5, fill="#6b3f22" if full else "#e6ddd0", stroke=ink, sw=DETAIL))
    if full:
        for dx in (-6, 2):
            out.append(path(f"M{w / 2 + dx:.1f} {base - ch - 6:.1f} c-4 -5 4 -8 0 -13", stroke="#ffffff", sw=2, cap="round", opacity=0.8))
    return g(*out)


def monitor(w, h, P, rim=False):
    ink = P["ink"]
    mw, mh = min(w - 16, 70), h - 16
    x, y = (w - mw) / 2, 4
    out = []
    if rim:
        out.append(rim_rect(x, y, mw, mh))
    out.append(rect(x, y, mw, mh, fill="#3b4a4d", stroke=ink, sw=LINE, rx=4))
    out.append(rect(x + 5, y + 5, mw - 10, mh - 10, fill="#0f2622", rx=2))
    pts = []
    for i in range(21):
        t = i / 20
        yy = y + mh / 2 + (-(mh * 0.32) if i in (9,) else (mh * 0.2) if i == 10 else 0)
        pts.append((x + 7 + t * (mw - 14), yy))
    out.append(poly(pts, stroke="#5cf08a", sw=1.8, closed=False))
    out.append(line(w / 2, y + mh, w / 2, h - 3, ink, 3))
    return g(*out)


def remote(w, h, P, rim=False):
    ink = P["ink"]
    rw, rh = 22, min(h - 8, 52)
    x, y = w / 2 - rw / 2, (h - rh) / 2
    out = []
    if rim:
        out.append(rim_rect(x, y, rw, rh, rx=6))
    out.append(shade(x, y, rw, rh, P, rx=6))
    out.append(rect(x, y, rw, rh, fill="#3b3f46", stroke=ink, sw=LINE, rx=6))
    out.append(circle(w / 2, y + 8, 3.5, fill="#e8614f", stroke=ink, sw=0.6))
    for r in range(3):
        for c in range(2):
            out.append(rect(x + 4 + c * 8, y + 16 + r * (rh - 22) / 3, 6, 4, fill="#c9cfd6", rx=1.5))
    out.append(line(x + 3, y + 4, x + 3, y + rh * 0.5, "#80868e", 1.2))
    return g(*out)


def stone(w, h, P, rim=False, colour="#5fd08a", glow="#c8ffd9"):
    ink = P["ink"]
    cx, cy, r = w / 2, h / 2 + 2, min(w, h) * 0.3
    pts = [(cx, cy - r * 1.2), (cx + r, cy - r * 0.3), (cx + r * 0.6, cy + r), (cx - r * 0.6, cy + r),
           (cx - r, cy - r * 0.3)]
    out = [circle(cx, cy, r * 1.6, fill=glow, opacity=0.35), circle(cx, cy, r * 1.2, fill=glow, opacity=0.35)]
    if rim:
        out.append(rim_poly(pts))
    out.append(poly(pts, fill=colour, stroke=ink, sw=LINE))
    out.append(poly([(cx, cy - r * 1.2), (cx - r, cy - r * 0.3), (cx - r * 0.2, cy - r * 0.1)], fill="#ffffff", opacity=0.55))
    out.append(poly([(cx - r * 0.2, cy - r * 0.1), (cx + r, cy - r * 0.3), (cx + r * 0.6, cy + r)], fill=ink, opacity=0.15))
    return g(*out)


def map_board(w, h, P, rim=False):
    ink = P["ink"]
    out = []
    if rim:
        out.append(rim_rect(10, 4, w - 20, h - 8))
    out.append(rect(10, 4, w - 20, h - 8, fill="#efe1b8", stroke=ink, sw=LINE, rx=2))
    out.append(path(f"M16 {h - 14:.1f} C30 {h / 2:.1f} 50 {h - 20:.1f} {w - 16:.1f} 14", stroke="#b48a52", sw=3, cap="round"))
    out.append(path(f"M{w / 2:.1f} 8 C{w / 2 - 8:.1f} 20 {w / 2 + 10:.1f} 30 {w / 2 - 4:.1f} {h - 8:.1f}", stroke="#8fc3d3", sw=4, cap="round"))
    out.append(circle(28, 18, 5, fill="#a3c77f"))
    out.append(circle(w - 30, h - 18, 6, fill="#a3c77f"))
    out.append(path(f"M{w - 34:.1f} 22 c0 -7 9 -7 9 0 c0 4 -4.5 9 -4.5 9 c0 0 -4.5 -5 -4.5 -9 Z", fill="#d8402f", stroke=ink, sw=DETAIL))
    out.append(circle(14, 8, 2.2, fill="#e8614f"))
    out.append(circle(w - 14, 8, 2.2, fill="#e8614f"))
    return g(*out)


def fan(w, h, P, angle=0, rim=False):
    ink = P["ink"]
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 4
    out = []
    if rim:
        out.append(rim_ellipse(cx, cy, r, r))
    out.append(circle(cx, cy, r, fill="#2c3a3c", stroke=ink, sw=LINE))
    for i in range(4):
        a = math.radians(angle + i * 90)
        b = math.radians(angle + i * 90 + 35)
        out.append(path(f"M{cx:.1f} {cy:.1f} L{cx + math.cos(a) * r * 0.9:.1f} {cy + math.sin(a) * r * 0.9:.1f} "
                        f"A{r * 0.9:.1f} {r * 0.9:.1f} 0 0 1 {cx + math.cos(b) * r * 0.9:.1f} {cy + math.sin(b) * r * 0.9:.1f} Z",
                        fill=P["metal"], stroke=ink, sw=DETAIL, join="round"))
    out.append(circle(cx, cy, 4, fill="#55676a", stroke=ink, sw=DETAIL))
    for i in range(3):
        out.append(circle(cx, cy, r * (0.35 + i * 0.3), stroke="#55676a", sw=0.8, opacity=0.6))
    return g(*out)


def sign_lamp(w, h, P, busy=False, rim=False):
    ink = P["ink"]
    out = []
    if rim:
        out.append(rim_rect(w / 2 - 30, 10, 60, h - 20))
    out.append(rect(w / 2 - 30, 10, 60, h - 20, fill="#2b3335", stroke=ink, sw=LINE, rx=4))
    col = "#e8614f" if busy else "#5cf08a"
    out.append(circle(w / 2, h / 2, (h - 28) / 2, fill=col, opacity=0.35))
    out.append(circle(w / 2, h / 2, (h - 36) / 2, fill=col, stroke=ink, sw=DETAIL))
    if busy:
        out.append(line(w / 2 - 6, h / 2, w / 2 + 6, h / 2, "#ffffff", 3))
    else:
        out.append(path(f"M{w / 2 - 6:.1f} {h / 2:.1f} L{w / 2 - 1:.1f} {h / 2 + 5:.1f} L{w / 2 + 7:.1f} {h / 2 - 5:.1f}", stroke="#ffffff", sw=2.5, cap="round"))
    return g(*out)


def metal_box(w, h, P, rim=False, state="closed"):
    ink = P["ink"]
    bw, bh = w - 24, h * 0.55
    x, y = 12, h - bh - 4
    out = []
    if rim:
        out.append(rim_rect(x, y - (12 if state == "open" else 0), bw, bh + (12 if state == "open" else 0)))
    out.append(shade(x, y, bw, bh, P))
    out.append(rect(x, y, bw, bh, fill="#c0563a", stroke=ink, sw=LINE, rx=2))
    out.append(line(x, y + bh * 0.4, x + bw, y + bh * 0.4, ink, DETAIL))
    if state == "open":
        out.append(poly([(x, y), (x + bw, y), (x + bw - 6, y - 12), (x + 6, y - 12)], fill="#a44630", stroke=ink, sw=LINE))
        out.append(rect(x + 6, y + 2, bw - 12, 5, fill="#2a1a12"))
    else:
        out.append(rect(x + bw / 2 - 5, y + bh * 0.4 - 3, 10, 7, fill="#d9b45a", stroke=ink, sw=DETAIL, rx=1))
    out.append(rect(x + bw / 2 - 8, y - (14 if state == "open" else 4), 16, 4, fill="#55676a", stroke=ink, sw=0.8, rx=2))
    return g(*out)


def brake(w, h, P, on=True, rim=False):
    ink = P["ink"]
    out = []
    if rim:
        out.append(rim_rect(w / 2 - 22, h - 20, 44, 16))
    out.append(rect(w / 2 - 22, h - 20, 44, 16, fill="#55676a", stroke=ink, sw=LINE, rx=3))
    a = -60 if on else -120
    x2 = w / 2 + math.cos(math.radians(a)) * (h - 22)
    y2 = h - 12 + math.sin(math.radians(a)) * (h - 22)
    out.append(line(w / 2, h - 12, x2, y2, ink, 5))
    out.append(line(w / 2, h - 12, x2, y2, "#d9d9d9", 3))
    out.append(circle(x2, y2, 6, fill="#e8614f" if on else "#5cd08a", stroke=ink, sw=LINE))
    return g(*out)


def board(w, h, P, fallen=False, rim=False):
    ink = P["ink"]
    out = []
    if fallen:
        pts = [(6, h - 16), (w - 6, h - 26), (w - 4, h - 14), (8, h - 4)]
    else:
        pts = [(14, 4), (w - 14, 4), (w - 14, h - 4), (14, h - 4)]
    if rim:
        out.append(rim_poly(pts))
    out.append(poly(pts, fill=P["wood"], stroke=ink, sw=LINE))
    if not fallen:
        for i in range(1, 4):
            out.append(line(14 + i * (w - 28) / 4, 6, 14 + i * (w - 28) / 4, h - 6, "#8a6238", DETAIL))
        for x, y in ((20, 10), (w - 20, 10), (20, h - 10), (w - 20, h - 10)):
            out.append(circle(x, y, 1.8, fill="#55676a"))
    else:
        out.append(line(12, h - 12, w - 10, h - 20, "#8a6238", DETAIL))
    return g(*out)


def peering_man(w, h, P, rim=False):
    """A man seen through a grille of the passage, looking up."""
    out = []
    if rim:
        out.append(rim_rect(8, 4, w - 16, h - 8))
    out.append(rect(8, 4, w - 16, h - 8, fill="#26302f", stroke=P["ink"], sw=LINE, rx=3))
    out.append(at(0, 0, bust("patient", w / 2, 6, h * 0.95, facing=0)))
    for i in range(5):
        x = 14 + i * (w - 28) / 4
        out.append(line(x, 6, x, h - 6, P["metal"], 2))
    return g(*out)


def back_tab(w, h, P, rim=False):
    """The back button of a close-up: a tab with a turning arrow."""
    ink = P["ink"]
    out = []
    if rim:
        out.append(rim_rect(3, 3, w - 6, h - 6, rx=(h - 6) / 2))
    out.append(rect(3, 3, w - 6, h - 6, fill="#fff4d0", stroke=ink, sw=LINE, rx=(h - 6) / 2))
    cx, cy = w / 2, h / 2
    out.append(path(f"M{cx + 14:.1f} {cy + 7:.1f} C{cx + 18:.1f} {cy - 8:.1f} {cx - 2:.1f} {cy - 12:.1f} {cx - 10:.1f} {cy - 3:.1f}",
                    stroke=ink, sw=3, cap="round"))
    out.append(poly([(cx - 16, cy - 7), (cx - 6, cy - 10), (cx - 9, cy + 2)], fill=ink))
    return g(*out)


def herb(w, h, P, n):
    """The content of drawer n: twenty herbs, each its own shape and colour, in a paper tray."""
    ink = P["ink"]
    kinds = ["roots", "peel", "flowers", "slices", "root", "mushroom", "stems", "stars", "crystals",
             "balls", "nuts", "ginger", "worms", "antler", "seeds", "dots", "petals", "dates",
             "knots", "threads"]
    cols = ["#d9b45a", "#e8934a", "#f5e9a0", "#c99a64", "#e7c08a", "#8a4a2c", "#7fae5a", "#7a3f22",
            "#f4f6f8", "#c98a2c", "#f0deb0", "#e0c27a", "#b98a57", "#c07a5a", "#f1e7cf", "#2a2420",
            "#f5f0e4", "#a8322a", "#5a3a22", "#d8402f"]
    kind, col = kinds[n], cols[n]
    out = [ellipse(w / 2, h * 0.62, w * 0.44, h * 0.3, fill="#f4ead2", stroke=ink, sw=LINE),
           ellipse(w / 2, h * 0.58, w * 0.36, h * 0.2, fill="#e6d8b6")]
    rnd = [(math.sin(n * 7.1 + i * 2.3), math.cos(n * 3.7 + i * 1.9)) for i in range(9)]
    for i, (a, b) in enumerate(rnd):
        x, y = w / 2 + a * w * 0.24, h * 0.56 + b * h * 0.1
        if kind in ("roots", "root", "ginger", "knots"):
            out.append(path(f"M{x - 12:.1f} {y:.1f} C{x - 4:.1f} {y - 6:.1f} {x + 4:.1f} {y + 6:.1f} {x + 12:.1f} {y - 2:.1f}", stroke=col, sw=5, cap="round"))
        elif kind in ("flowers", "petals", "stars"):
            for k in range(5):
                ang = k * 72 + n * 10
                out.append(ellipse(x + math.cos(math.radians(ang)) * 4, y + math.sin(math.radians(ang)) * 4, 3, 3, fill=col, stroke=ink, sw=0.5))
            out.append(circle(x, y, 2, fill="#d9a93c"))
        elif kind in ("slices", "peel", "antler"):
            out.append(ellipse(x, y, 8, 5, fill=col, stroke=ink, sw=0.8))
            out.append(ellipse(x, y, 4, 2.4, fill="#ffffff", opacity=0.4))
        elif kind == "mushroom":
            out.append(path(f"M{x - 10:.1f} {y:.1f} Q{x:.1f} {y - 12:.1f} {x + 10:.1f} {y:.1f} Z", fill=col, stroke=ink, sw=0.8))
            out.append(rect(x - 2, y, 4, 6, fill="#e6d2a8"))
        elif kind in ("stems", "threads", "worms"):
            out.append(line(x - 9, y + 3, x + 9, y - 3, col, 2.5 if kind != "threads" else 1.2))
        elif kind == "crystals":
            out.append(poly([(x, y - 6), (x + 5, y), (x, y + 5), (x - 5, y)], fill=col, stroke="#9fb5c0", sw=0.8))
        else:
            out.append(circle(x, y, 4 if kind in ("balls", "nuts", "dates") else 2, fill=col, stroke=ink, sw=0.6))
    return g(*out)
