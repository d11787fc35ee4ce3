"""Drawing kit for the colouring pictures: shapes as cubic-Bezier paths, a transform stack, and
a picture that writes the two-layer SVG the baker expects (see assets-src/README.md)."""

import math

# The one palette every reference colour comes from. Buttons are the eight colour buttons of the
# painting screen; the droppers mix; the other entries are exact means of dropper drops.
BUTTONS = {
    "red": (229, 57, 53),
    "orange": (251, 140, 0),
    "yellow": (253, 216, 53),
    "green": (67, 160, 71),
    "blue": (30, 136, 229),
    "purple": (142, 36, 170),
    "pink": (240, 98, 146),
    "brown": (121, 85, 72),
}
DROPPERS = {
    "red": (229, 57, 53),
    "yellow": (253, 216, 53),
    "blue": (30, 136, 229),
    "green": (67, 160, 71),
    "white": (255, 255, 255),
    "black": (33, 33, 33),
}
# name -> the drops that make it (mixing is the plain mean of the drops, truncated to bytes)
MIXES = {
    "sky": ("blue", "white"),
    "lime": ("green", "yellow"),
    "grey": ("black", "white"),
    "peach": ("red", "yellow", "white", "white"),
    "darkgrey": ("black", "black", "white"),
    "white": ("white",),
}


def mix(names):
    cols = [DROPPERS[n] for n in names]
    return tuple(int(sum(c[k] / 255.0 for c in cols) / len(cols) * 255.0) for k in range(3))


PALETTE = dict(BUTTONS)
for _name, _drops in MIXES.items():
    PALETTE[_name] = mix(_drops)


def hexcol(name):
    r, g, b = PALETTE[name]
    return "#%02x%02x%02x" % (r, g, b)


KAPPA = 0.5522847498


class Affine:
    def __init__(self, a=1.0, b=0.0, c=0.0, d=1.0, e=0.0, f=0.0):
        self.m = (a, b, c, d, e, f)

    def __mul__(self, o):
        a, b, c, d, e, f = self.m
        A, B, C, D, E, F = o.m
        return Affine(a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D,
                      a * E + c * F + e, b * E + d * F + f)

    def apply(self, p):
        a, b, c, d, e, f = self.m
        x, y = p
        return (a * x + c * y + e, b * x + d * y + f)

    @staticmethod
    def translate(x, y):
        return Affine(1, 0, 0, 1, x, y)

    @staticmethod
    def scale(sx, sy=None):
        return Affine(sx, 0, 0, sx if sy is None else sy, 0, 0)

    @staticmethod
    def rotate(deg):
        t = math.radians(deg)
        return Affine(math.cos(t), math.sin(t), -math.sin(t), math.cos(t), 0, 0)


def fmt(v):
    s = "%.1f" % v
    return s[:-2] if s.endswith(".0") else s


class Path:
    """A path of absolute M/L/C/Z commands; points are transformed when they are added."""

    def __init__(self, tf):
        self.tf = tf
        self.parts = []

    def _p(self, p):
        x, y = self.tf.apply(p)
        return fmt(x) + " " + fmt(y)

    def move(self, p):
        self.parts.append("M" + self._p(p))
        return self

    def line(self, p):
        self.parts.append("L" + self._p(p))
        return self

    def curve(self, c1, c2, p):
        self.parts.append("C" + self._p(c1) + " " + self._p(c2) + " " + self._p(p))
        return self

    def close(self):
        self.parts.append("Z")
        return self

    def arc(self, cx, cy, rx, ry, a0, a1, first=True):
        """Elliptical arc from angle a0 to a1 (degrees, y down), as cubic segments."""
        n = max(1, int(math.ceil(abs(a1 - a0) / 90.0 - 1e-9)))
        step = (a1 - a0) / n
        for i in range(n):
            t0 = math.radians(a0 + i * step)
            t1 = math.radians(a0 + (i + 1) * step)
            k = 4.0 / 3.0 * math.tan((t1 - t0) / 4.0)
            p0 = (cx + rx * math.cos(t0), cy + ry * math.sin(t0))
            p3 = (cx + rx * math.cos(t1), cy + ry * math.sin(t1))
            c1 = (p0[0] - k * rx * math.sin(t0), p0[1] + k * ry * math.cos(t0))
            c2 = (p3[0] + k * rx * math.sin(t1), p3[1] - k * ry * math.cos(t1))
            if i == 0 and first:
                self.move(p0)
            elif i == 0:
                self.line(p0)
            self.curve(c1, c2, p3)
        return self

    def d(self):
        return " ".join(self.parts)


class Picture:
    """Collects shapes in painter's order and writes the two-layer SVG."""

    def __init__(self, title, stroke=10):
        self.title = title
        self.stroke = stroke
        self.items = []  # (kind, d, colour, width)
        self.stack = [Affine()]

    # --- transforms ---
    @property
    def tf(self):
        return self.stack[-1]

    def push(self, x=0.0, y=0.0, s=1.0, rot=0.0, sx=None):
        t = Affine.translate(x, y) * Affine.rotate(rot) * Affine.scale(s * (sx or 1.0), s)
        self.stack.append(self.tf * t)
        return self

    def pop(self):
        self.stack.pop()
        return self

    def path(self):
        return Path(self.tf)

    # --- items ---
    def region(self, d, colour):
        if colour not in PALETTE:
            raise ValueError("colour %r is not in the palette" % colour)
        self.items.append(("region", d, colour, None))

    def line(self, d, width=None):
        self.items.append(("line", d, None, width))

    def solid(self, d):
        self.items.append(("solid", d, None, None))

    # --- shapes (all return path data in the current transform) ---
    def ellipse_d(self, cx, cy, rx, ry):
        return self.path().arc(cx, cy, rx, ry, 0, 360).close().d()

    def circle(self, cx, cy, r, colour):
        self.region(self.ellipse_d(cx, cy, r, r), colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self.region(self.ellipse_d(cx, cy, rx, ry), colour)

    def dot(self, cx, cy, r):
        self.solid(self.ellipse_d(cx, cy, r, r))

    def poly_d(self, pts, closed=True):
        p = self.path().move(pts[0])
        for q in pts[1:]:
            p.line(q)
        if closed:
            p.close()
        return p.d()

    def poly(self, pts, colour):
        self.region(self.poly_d(pts), colour)

    def smooth_d(self, pts, closed=True, tension=1.0):
        """Catmull-Rom spline through the points, as cubic Beziers."""
        n = len(pts)
        p = self.path().move(pts[0])
        last = n if closed else n - 1
        for i in range(last):
            p0 = pts[(i - 1) % n] if closed or i > 0 else pts[i]
            p1 = pts[i % n]
            p2 = pts[(i + 1) % n]
            p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[(i + 1) % n]
            t = tension / 6.0
            c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
            c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
            p.curve(c1, c2, p2)
        if closed:
            p.close()
        return p.d()

    def blob(self, pts, colour):
        self.region(self.smooth_d(pts), colour)

    def rect_d(self, x, y, w, h, r=0.0):
        if r <= 0:
            return self.poly_d([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])
        r = min(r, w / 2.0, h / 2.0)
        p = self.path()
        p.arc(x + w - r, y + r, r, r, -90, 0)
        p.arc(x + w - r, y + h - r, r, r, 0, 90, first=False)
        p.arc(x + r, y + h - r, r, r, 90, 180, first=False)
        p.arc(x + r, y + r, r, r, 180, 270, first=False)
        return p.close().d()

    def rect(self, x, y, w, h, colour, r=0.0):
        self.region(self.rect_d(x, y, w, h, r), colour)

    def star_d(self, cx, cy, r1, r2, n=5, rot=-90.0, round_=0.0):
        pts = []
        for i in range(2 * n):
            a = math.radians(rot + i * 180.0 / n)
            r = r1 if i % 2 == 0 else r2
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        if round_ > 0:
            return self.smooth_d(pts, tension=round_)
        return self.poly_d(pts)

    def star(self, cx, cy, r1, r2, colour, n=5, rot=-90.0):
        self.region(self.star_d(cx, cy, r1, r2, n, rot), colour)

    def heart_d(self, cx, cy, s):
        p = self.path()
        p.move((cx, cy + 0.9 * s))
        p.curve((cx - 0.25 * s, cy + 0.6 * s), (cx - s, cy + 0.2 * s), (cx - s, cy - 0.3 * s))
        p.curve((cx - s, cy - 0.85 * s), (cx - 0.3 * s, cy - 1.0 * s), (cx, cy - 0.5 * s))
        p.curve((cx + 0.3 * s, cy - 1.0 * s), (cx + s, cy - 0.85 * s), (cx + s, cy - 0.3 * s))
        p.curve((cx + s, cy + 0.2 * s), (cx + 0.25 * s, cy + 0.6 * s), (cx, cy + 0.9 * s))
        return p.close().d()

    def heart(self, cx, cy, s, colour):
        self.region(self.heart_d(cx, cy, s), colour)

    def arc_line(self, cx, cy, rx, ry, a0, a1, width=None):
        self.line(self.path().arc(cx, cy, rx, ry, a0, a1).d(), width)

    def polyline(self, pts, width=None):
        self.line(self.poly_d(pts, closed=False), width)

    def curve_line(self, pts, width=None):
        self.line(self.smooth_d(pts, closed=False), width)

    # --- output ---
    def svg(self):
        defs, fills, outlines = [], [], []
        for i, (kind, d, colour, width) in enumerate(self.items, 1):
            sid = "s%d" % i
            if kind == "region":
                defs.append('  <path id="%s" d="%s"/>' % (sid, d))
                fills.append('  <use href="#%s" fill="%s"/>' % (sid, hexcol(colour)))
                outlines.append('  <use href="#%s"/>' % sid)
            elif kind == "line":
                w = ' stroke-width="%s"' % fmt(width) if width else ""
                outlines.append('  <path d="%s" fill="none"%s/>' % (d, w))
            else:
                outlines.append('  <path d="%s" fill="#000" stroke="none"/>' % d)
        return "\n".join([
            '<?xml version="1.0" encoding="UTF-8"?>',
            '<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="1024" viewBox="0 0 1024 1024">',
            "<title>%s</title>" % self.title,
            "<defs>",
            *defs,
            "</defs>",
            '<g id="fill" stroke="none">',
            *fills,
            "</g>",
            '<g id="outline" fill="#fff" stroke="#000" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round">' % fmt(self.stroke),
            *outlines,
            "</g>",
            "</svg>",
            "",
        ])
