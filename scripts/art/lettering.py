"""The game's hand-drawn lettering: the few words its pictures show (the title, the language
buttons), drawn as strokes, since pictures hold no text. Each glyph is a list of strokes in a box
10 wide and 14 high (Chinese characters 14 x 14); a stroke is a list of points."""

from svg import arc_points, path

LATIN = {
    "A": [[(0, 14), (5, 0), (10, 14)], [(2.2, 8.5), (7.8, 8.5)]],
    "C": [arc_points(6, 7, 6, 7, -50, -310, 14)],
    "E": [[(9, 0), (0.5, 0), (0.5, 14), (9, 14)], [(0.5, 7), (7, 7)]],
    "G": [arc_points(6, 7, 6, 7, -50, -320, 14) + [(10.5, 8), (6, 8)]],
    "H": [[(0.5, 0), (0.5, 14)], [(9.5, 0), (9.5, 14)], [(0.5, 7), (9.5, 7)]],
    "I": [[(5, 0), (5, 14)], [(2, 0), (8, 0)], [(2, 14), (8, 14)]],
    "L": [[(0.5, 0), (0.5, 14), (9, 14)]],
    "N": [[(0.5, 14), (0.5, 0), (9.5, 14), (9.5, 0)]],
    "O": [arc_points(5, 7, 5.2, 7, 0, 360, 24)],
    "R": [[(0.5, 14), (0.5, 0), (6, 0)] + arc_points(6, 3.6, 3.6, 3.6, -90, 90, 8)
          + [(0.5, 7.2)], [(5, 7.2), (9.5, 14)]],
    "S": [arc_points(5, 3.6, 4.4, 3.6, -20, -270, 10) + arc_points(5, 10.4, 4.6, 3.6, -90, 160, 10)],
    "V": [[(0, 0), (5, 14), (10, 0)]],
}

HANZI = {
    # 中
    "中": [[(1.5, 4), (1.5, 10)], [(1.5, 4), (12.5, 4), (12.5, 10)], [(1.5, 9.5), (12.5, 9.5)],
          [(7, 0.5), (7, 13.8)]],
    # 文
    "文": [[(7, 0.3), (7.6, 2.2)], [(1, 3.2), (13, 3.2)], [(4, 3.6), (6, 8), (9, 11.5), (13.2, 13.8)],
          [(10.4, 3.6), (8.5, 8), (5, 11.6), (0.8, 13.8)]],
    # 科: 禾 on the left, 斗 on the right
    "科": [[(5.2, 0.6), (1.6, 1.8)], [(0.6, 4.4), (6.2, 4.4)], [(3.4, 1.6), (3.4, 13.8)],
          [(3.2, 5.4), (0.6, 10)], [(3.8, 5.6), (6, 8)],
          [(8.6, 2.2), (9.8, 3.4)], [(8.2, 5.6), (9.6, 6.8)], [(7.2, 9.4), (13.6, 8.2)],
          [(11.6, 0.4), (11.6, 13.8)]],
    # 尔
    "尔": [[(5, 0.4), (2.4, 4.6)], [(3.6, 2.8), (12.4, 2.8), (11, 5.2)],
          [(7.4, 5.4), (7.4, 13.2), (6, 12.4)], [(4.4, 7.6), (1.6, 11.6)], [(10.2, 7.6), (12.8, 11)]],
}


def glyph_width(ch):
    return 14 if ch in HANZI else 10


def word(text, x, y, height, stroke, sw, gap=0.45, cap="round"):
    """The text as stroked paths, its top left at (x, y), glyphs `height` units high. Returns
    (svg, width)."""
    scale = height / 14.0
    out = []
    cx = x
    for ch in text:
        if ch == " ":
            cx += 6 * scale
            continue
        strokes = HANZI.get(ch) or LATIN[ch]
        for s in strokes:
            d = "M" + " L".join(f"{cx + px * scale:.2f} {y + py * scale:.2f}" for px, py in s)
            out.append(path(d, stroke=stroke, sw=sw, cap=cap, join="round"))
        cx += (glyph_width(ch) + 14 * gap) * scale
    width = cx - x - 14 * gap * scale
    return "\n".join(out), width


def centred(text, cx, y, height, stroke, sw, gap=0.45, layers=()):
    """The word centred on cx; `layers` are (stroke, width) pairs drawn beneath it first (outline
    and shadow)."""
    _, width = word(text, 0, 0, height, stroke, sw, gap)
    x = cx - width / 2
    parts = [word(text, x + dx, y + dy, height, c, w, gap)[0] for c, w, dx, dy in layers]
    parts.append(word(text, x, y, height, stroke, sw, gap)[0])
    return "\n".join(parts)
