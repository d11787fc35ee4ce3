"""Shared shape helpers and scene backgrounds for the pictures."""

import math


def scallop_d(p, cx, cy, rx, ry, n, bulge, a0=0.0):
    """A closed outline of n outward bumps around an ellipse: clouds, bushes, flower heads."""
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + 360.0 * i / n)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    path = p.path().move(pts[0])
    for i in range(n):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        nx, ny = mx - cx, my - cy
        ln = math.hypot(nx, ny) or 1.0
        nx, ny = nx / ln, ny / ln
        chord = math.hypot(x1 - x0, y1 - y0)
        h = bulge * chord * 1.33
        c1 = (x0 + (x1 - x0) / 3 + nx * h, y0 + (y1 - y0) / 3 + ny * h)
        c2 = (x0 + 2 * (x1 - x0) / 3 + nx * h, y0 + 2 * (y1 - y0) / 3 + ny * h)
        path.curve(c1, c2, (x1, y1))
    return path.close().d()


def bumps_d(p, circles, base):
    """Outline of a row of overlapping circles standing on the line y = base (a cloud, a bush,
    a treetop): arcs over the top from one circle to the next, and the flat base under them."""
    def ang(c, pt):
        return math.degrees(math.atan2(pt[1] - c[1], pt[0] - c[0]))

    def upper_meet(c1, c2):
        (x1, y1, r1), (x2, y2, r2) = c1, c2
        d = math.hypot(x2 - x1, y2 - y1)
        a = (r1 * r1 - r2 * r2 + d * d) / (2 * d)
        h = math.sqrt(max(0.0, r1 * r1 - a * a))
        mx, my = x1 + a * (x2 - x1) / d, y1 + a * (y2 - y1) / d
        px, py = -(y2 - y1) / d, (x2 - x1) / d
        cands = [(mx + h * px, my + h * py), (mx - h * px, my - h * py)]
        return min(cands, key=lambda q: q[1])

    def base_point(c, side):
        x, y, r = c
        dy = base - y
        dx = math.sqrt(max(0.0, r * r - dy * dy))
        return (x + side * dx, base)

    path = p.path()
    first = True
    for i, c in enumerate(circles):
        start = base_point(c, -1) if i == 0 else upper_meet(circles[i - 1], c)
        end = base_point(c, 1) if i == len(circles) - 1 else upper_meet(c, circles[i + 1])
        a0, a1 = ang(c, start), ang(c, end)
        if i == 0 and a0 > 0:
            a0 -= 360
        while a1 < a0:
            a1 += 360
        path.arc(c[0], c[1], c[2], c[2], a0, a1, first=first)
        first = False
    return path.close().d()


def cloud_d(p, cx, cy, w, h=None):
    """A flat-bottomed cloud about w wide, centred at (cx, cy)."""
    u = w / 10.0
    base = cy + 1.6 * u
    circles = [(cx - 3.3 * u, cy + 0.3 * u, 1.7 * u), (cx - 1.2 * u, cy - 0.9 * u, 2.5 * u),
               (cx + 1.4 * u, cy - 0.6 * u, 2.3 * u), (cx + 3.4 * u, cy + 0.4 * u, 1.6 * u)]
    return bumps_d(p, circles, base)


def ring_d(p, cx, cy, r_out, r_in, a0, a1):
    """An annulus sector between two radii from angle a0 to a1 (degrees, y down)."""
    path = p.path().arc(cx, cy, r_out, r_out, a0, a1)
    path.arc(cx, cy, r_in, r_in, a1, a0, first=False)
    return path.close().d()


def wave_band_d(p, y, amp, waves, bottom=1044.0, left=-20.0, right=1044.0, phase=0.0):
    """The area below a wavy line: sea, hills, grass."""
    n = max(2, int(waves * 4))
    pts = []
    for i in range(n + 1):
        x = left + (right - left) * i / n
        pts.append((x, y + amp * math.sin(phase + 2 * math.pi * waves * i / n)))
    d = p.smooth_d(pts, closed=False)
    path = p.path()
    path.parts.append(d)
    path.line((right, bottom)).line((left, bottom)).close()
    return path.d()


def hill_d(p, cx, top, half_width, bottom=1044.0):
    """A round hill rising to `top` at cx."""
    return p.smooth_d([(cx - half_width, bottom), (cx - half_width * 0.6, top + (bottom - top) * 0.25),
                       (cx, top), (cx + half_width * 0.6, top + (bottom - top) * 0.25),
                       (cx + half_width, bottom)], closed=True)


# --- backgrounds: drawn first, in canvas pixels ------------------------------------------------

def bg_plain(p, colour):
    p.rect(-20, -20, 1064, 1064, colour)


def bg_sky_ground(p, sky="sky", ground="lime", horizon=760, amp=18, waves=1.5, phase=0.0):
    bg_plain(p, sky)
    p.region(wave_band_d(p, horizon, amp, waves, phase=phase), ground)


def bg_hills(p, sky="sky", near="lime", far="green", horizon=760):
    bg_plain(p, sky)
    p.region(hill_d(p, 760, horizon - 120, 420), far)
    p.region(wave_band_d(p, horizon, 22, 1.2, phase=1.0), near)


def sun(p, x, y, r, rays=10, body="yellow", ray=None, face=False):
    for i in range(rays):
        a = math.radians(360.0 * i / rays + 9)
        p.polyline([(x + r * 1.3 * math.cos(a), y + r * 1.3 * math.sin(a)),
                    (x + r * 1.75 * math.cos(a), y + r * 1.75 * math.sin(a))])
    p.circle(x, y, r, body)
    if face:
        p.dot(x - r * 0.33, y - r * 0.15, r * 0.1)
        p.dot(x + r * 0.33, y - r * 0.15, r * 0.1)
        p.arc_line(x, y + r * 0.05, r * 0.45, r * 0.4, 30, 150)


def cloud(p, cx, cy, w, colour="white"):
    p.region(cloud_d(p, cx, cy, w, w * 0.5), colour)


def flower_small(p, x, y, r, petal="pink", centre="yellow", petals=5):
    for i in range(petals):
        a = math.radians(-90 + 360.0 * i / petals)
        p.circle(x + r * 0.62 * math.cos(a), y + r * 0.62 * math.sin(a), r * 0.5, petal)
    p.circle(x, y, r * 0.42, centre)


def grass_tuft(p, x, y, s):
    p.polyline([(x - s, y), (x - s * 0.6, y - s * 1.2)])
    p.polyline([(x, y), (x, y - s * 1.6)])
    p.polyline([(x + s, y), (x + s * 0.6, y - s * 1.2)])


def stars_sky(p, spots, colour="yellow"):
    for (x, y, r) in spots:
        r = max(r, 44)  # smaller stars leave points too thin to colour
        p.star(x, y, r, r * 0.5, colour)


def checked_cloth(p, corners, cols, rows, colours):
    """A cloth lying on the ground in perspective: the quadrilateral `corners` (top left, top
    right, bottom right, bottom left) cut into a cols x rows grid of checks of alternating colours."""
    (tl, tr, br, bl) = corners

    def at(u, v):
        top = (tl[0] + (tr[0] - tl[0]) * u, tl[1] + (tr[1] - tl[1]) * u)
        bottom = (bl[0] + (br[0] - bl[0]) * u, bl[1] + (br[1] - bl[1]) * u)
        return (top[0] + (bottom[0] - top[0]) * v, top[1] + (bottom[1] - top[1]) * v)

    for j in range(rows):
        for i in range(cols):
            u0, u1, v0, v1 = i / float(cols), (i + 1) / float(cols), j / float(rows), (j + 1) / float(rows)
            p.poly([at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)], colours[(i + j) % len(colours)])
