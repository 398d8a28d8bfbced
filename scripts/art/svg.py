"""Small helpers that write SVG the game's renderer draws: shapes, paths, groups and gradients only
(no text, filters, CSS or <use>), presentation attributes only."""

import math


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f"{v:.2f}".rstrip("0").rstrip(".")
        out.append(f'{k}="{v}"')
    return " ".join(out)


def doc(w, h, *body, defs=""):
    inner = "\n".join(b for b in body if b)
    d = f"<defs>{defs}</defs>\n" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{d}{inner}\n</svg>\n')


def g(*body, t=None, opacity=None):
    inner = "\n".join(b for b in body if b)
    return f'<g {attrs(transform=t, opacity=opacity)}>\n{inner}\n</g>'


def at(x, y, *body, s=None):
    t = f"translate({x:.2f} {y:.2f})" + (f" scale({s:.4f})" if s else "")
    return g(*body, t=t)


def rect(x, y, w, h, fill="none", stroke=None, sw=None, rx=None, opacity=None):
    return f'<rect {attrs(x=x, y=y, width=w, height=h, rx=rx, fill=fill, stroke=stroke, stroke_width=sw, opacity=opacity)}/>'


def circle(cx, cy, r, fill="none", stroke=None, sw=None, opacity=None):
    return f'<circle {attrs(cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw, opacity=opacity)}/>'


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, sw=None, opacity=None):
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke, stroke_width=sw, opacity=opacity)}/>'


def path(d, fill="none", stroke=None, sw=None, cap=None, join=None, opacity=None):
    a = attrs(d=d, fill=fill, stroke=stroke, stroke_width=sw, stroke_linecap=cap,
              stroke_linejoin=join, opacity=opacity)
    return f"<path {a}/>"


def poly(points, fill="none", stroke=None, sw=None, opacity=None, closed=True):
    d = "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in points) + (" Z" if closed else "")
    return path(d, fill=fill, stroke=stroke, sw=sw, join="round", cap="round", opacity=opacity)


def line(x1, y1, x2, y2, stroke, sw=1, opacity=None):
    return path(f"M{x1:.2f} {y1:.2f} L{x2:.2f} {y2:.2f}", stroke=stroke, sw=sw, cap="round",
                opacity=opacity)


def linear(gid, x1, y1, x2, y2, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in ((st + (None,))[:3] for st in stops))
    return (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{x1}" y1="{y1}" '
            f'x2="{x2}" y2="{y2}">{s}</linearGradient>')


def radial(gid, cx, cy, r, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in ((st + (None,))[:3] for st in stops))
    return (f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{cx}" cy="{cy}" '
            f'r="{r}">{s}</radialGradient>')


def arc_points(cx, cy, rx, ry, a0, a1, n=16):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]
