"""Subjects, part 3: vehicles, buildings, objects and patterns. Same conventions as subjects1."""

import math

from shapes import ring_d, scallop_d, cloud_d
from subjects1 import col


def wheel(p, x, y, r, hub="grey"):
    p.circle(x, y, r, "darkgrey")
    p.circle(x, y, r * 0.5, hub)


def car(p, c, d):
    body = col(c, "body", "red")
    p.region(p.path().move((-60, -20)).curve((-40, -80), (40, -80), (60, -20)).close().d(), body)
    p.region(p.path().move((-40, -24)).curve((-32, -46), (-22, -50), (-8, -50)).line((-8, -24)).close().d(), col(c, "glass", "sky"))
    p.region(p.path().move((8, -24)).line((8, -50)).curve((22, -50), (32, -46), (40, -24)).close().d(), col(c, "glass", "sky"))
    p.rect(-110, -24, 220, 60, body, r=22)
    wheel(p, -60, 40, 28)
    wheel(p, 60, 40, 28)
    if d >= 2:
        p.ellipse(100, -4, 10, 12, "yellow")
    if d >= 3:
        p.rect(-112, 10, 30, 12, "grey", r=6)


def bus(p, c, d):
    body = col(c, "body", "yellow")
    p.rect(-120, -70, 240, 120, body, r=20)
    n = 3 if d < 3 else 4
    w = 170.0 / n
    for i in range(n):
        p.rect(-110 + i * w + 6, -56, w - 12, 40, col(c, "glass", "sky"), r=8)
    p.rect(76, -56, 30, 90, col(c, "door", "orange"), r=6)
    p.rect(-120, 8, 196, 18, col(c, "stripe", "red"))
    wheel(p, -70, 52, 28)
    wheel(p, 70, 52, 28)


def train(p, c, d):
    body = col(c, "body", "red")
    p.rect(20, -90, 80, 110, col(c, "cab", "blue"), r=8)
    p.rect(36, -74, 48, 40, col(c, "glass", "sky"), r=6)
    p.rect(10, -104, 100, 20, "darkgrey", r=6)
    p.rect(-110, -30, 140, 50, body, r=10)
    p.rect(-86, -80, 26, 52, col(c, "chimney", "darkgrey"), r=4)
    p.rect(-96, -96, 46, 22, col(c, "chimney", "darkgrey"), r=6)
    p.rect(-120, 16, 230, 22, col(c, "frame", "yellow"), r=6)
    wheel(p, -84, 48, 26)
    wheel(p, -14, 48, 26)
    wheel(p, 66, 44, 34)
    if d >= 2:
        p.region(cloud_d(p, -50, -130, 70), "white")
        p.region(cloud_d(p, 14, -160, 56), "white")


def plane(p, c, d):
    body = col(c, "body", "white")
    p.poly([(-10, -10), (40, -10), (-30, -100), (-60, -100)], col(c, "wing", "red"))
    p.poly([(-84, -10), (-70, -10), (-110, -70), (-126, -70)], col(c, "tail", "red"))
    p.blob([(-130, 0), (-100, -24), (60, -24), (120, -8), (130, 10), (100, 26), (-110, 24)], body)
    for x in (-60, -20, 20, 60) if d >= 2 else (-40, 20):
        p.circle(x, -2, 11, col(c, "glass", "sky"))
    p.poly([(-10, 10), (40, 10), (-30, 90), (-60, 90)], col(c, "wing", "red"))


def sailboat(p, c, d):
    p.rect(-7, -120, 14, 122, "brown", r=5)
    p.poly([(12, -112), (12, -10), (96, -10)], col(c, "sail", "white"))
    p.poly([(-8, -92), (-8, -10), (-80, -10)], col(c, "sail2", "yellow"))
    p.poly([(6, -120), (40, -110), (6, -100)], col(c, "flag", "red"))
    p.region(p.path().move((-110, 0)).line((110, 0)).curve((90, 40), (70, 50), (60, 50)).line((-60, 50))
             .curve((-70, 50), (-90, 40), (-110, 0)).close().d(), col(c, "hull", "red"))
    if d >= 2:
        for x in (-40, 0, 40):
            p.circle(x, 24, 10, "white")


def rocket(p, c, d):
    body = col(c, "body", "white")
    p.region(p.path().move((-26, 86)).curve((-26, 120), (-10, 140), (0, 160)).curve((10, 140), (26, 120), (26, 86)).close().d(),
             col(c, "flame", "orange"))
    p.region(p.path().move((-12, 86)).curve((-12, 110), (-4, 124), (0, 134)).curve((4, 124), (12, 110), (12, 86)).close().d(),
             "yellow")
    p.poly([(-40, 20), (-80, 90), (-36, 80)], col(c, "fin", "red"))
    p.poly([(40, 20), (80, 90), (36, 80)], col(c, "fin", "red"))
    p.region(p.path().move((-44, 90)).line((-44, -40)).curve((-44, -80), (-20, -110), (0, -130)).curve((20, -110), (44, -80), (44, -40))
             .line((44, 90)).close().d(), body)
    p.region(p.path().move((-36, -60)).curve((-30, -88), (-14, -110), (0, -124)).curve((14, -110), (30, -88), (36, -60)).close().d(),
             col(c, "nose", "red"))
    p.circle(0, -8, 28, col(c, "ring", "blue"))
    p.circle(0, -8, 16, col(c, "glass", "sky"))
    if d >= 2:
        p.rect(-44, 50, 88, 20, col(c, "band", "blue"))


def house(p, c, d):
    p.rect(40, -110, 30, 60, col(c, "chimney", "red"), r=2)
    p.rect(-90, -20, 180, 130, col(c, "wall", "yellow"))
    p.poly([(-112, -14), (0, -110), (112, -14)], col(c, "roof", "red"))
    p.rect(-22, 30, 44, 80, col(c, "door", "brown"), r=6)
    p.dot(12, 72, 5)
    for x in (-64, 64):
        p.rect(x - 22, 10, 44, 40, col(c, "glass", "sky"), r=4)
        if d >= 2:
            p.polyline([(x, 10), (x, 50)])
    if d >= 3:
        p.circle(0, -50, 16, col(c, "round", "sky"))


def castle(p, c, d):
    wall = col(c, "wall", "grey")
    p.rect(-70, -40, 140, 140, wall)
    for x in (-50, -10, 30):
        p.rect(x, -60, 20, 24, wall)
    for x in (-100, 100):
        p.rect(x - 30, -80, 60, 180, col(c, "tower", "grey"))
        p.poly([(x - 40, -78), (x, -150), (x + 40, -78)], col(c, "roof", "blue"))
        p.polyline([(x, -150), (x, -180)])
        p.poly([(x, -182), (x + 30, -172), (x, -162)], col(c, "flag", "red"))
        if d >= 2:
            p.rect(x - 12, -40, 24, 34, col(c, "window", "yellow"), r=12)
    p.region(p.path().move((-28, 100)).line((-28, 40)).curve((-28, 10), (28, 10), (28, 40)).line((28, 100)).close().d(),
             col(c, "door", "brown"))


def lighthouse(p, c, d):
    p.blob([(-100, 110), (-80, 70), (-20, 60), (60, 60), (100, 80), (110, 110)], col(c, "rock", "darkgrey"))
    p.poly([(-44, 70), (44, 70), (30, -60), (-30, -60)], col(c, "tower", "white"))
    for (y0, y1) in [(44, 10), (-16, -48)] if d >= 2 else [(20, -20)]:
        w0 = 44 - (70 - y0) * 14 / 130.0
        w1 = 44 - (70 - y1) * 14 / 130.0
        p.poly([(-w0, y0), (w0, y0), (w1, y1), (-w1, y1)], col(c, "stripe", "red"))
    p.rect(-40, -76, 80, 18, "darkgrey", r=4)
    p.rect(-26, -110, 52, 36, col(c, "lamp", "yellow"), r=4)
    p.poly([(-36, -108), (0, -140), (36, -108)], col(c, "roof", "red"))
    p.rect(-10, 30, 20, 36, "brown", r=8)


def snowman(p, c, d):
    p.circle(0, 70, 70, "white")
    p.circle(0, -26, 50, "white")
    p.circle(0, -100, 38, "white")
    p.rect(-34, -170, 68, 48, col(c, "hat", "darkgrey"), r=4)
    p.rect(-50, -130, 100, 14, col(c, "hat", "darkgrey"), r=6)
    p.rect(-34, -150, 68, 20, col(c, "band", "red"))
    p.dot(-14, -106, 6)
    p.dot(14, -106, 6)
    p.poly([(-2, -102), (44, -90), (-2, -80)], "orange")
    p.rect(-50, -70, 100, 20, col(c, "scarf", "red"), r=10)
    p.rect(16, -60, 22, 50, col(c, "scarf", "red"), r=8)
    for y in (-24, 0, 50):
        p.dot(0, y, 6)
    p.polyline([(-46, -30), (-100, -70), (-110, -90)])
    p.polyline([(46, -30), (100, -70), (116, -84)])


def robot(p, c, d):
    p.polyline([(0, -110), (0, -136)])
    p.circle(0, -140, 12, col(c, "light", "red"))
    p.rect(-60, -110, 120, 80, col(c, "head", "grey"), r=14)
    p.circle(-26, -74, 18, "white")
    p.circle(26, -74, 18, "white")
    p.dot(-26, -74, 8)
    p.dot(26, -74, 8)
    p.rect(-24, -50, 48, 12, "darkgrey", r=6)
    p.rect(-100, -10, 30, 90, col(c, "arm", "blue"), r=14)
    p.rect(70, -10, 30, 90, col(c, "arm", "blue"), r=14)
    p.rect(-60, 80, 40, 50, col(c, "leg", "blue"), r=8)
    p.rect(20, 80, 40, 50, col(c, "leg", "blue"), r=8)
    p.rect(-76, -26, 152, 112, col(c, "body", "grey"), r=12)
    p.rect(-44, -6, 88, 50, col(c, "panel", "sky"), r=8)
    if d >= 2:
        for (x, colour) in [(-22, "red"), (0, "yellow"), (22, "green")]:
            p.circle(x, 64, 9, colour)


def hot_air_balloon(p, c, d):
    p.polyline([(-40, 40), (-24, 110)])
    p.polyline([(40, 40), (24, 110)])
    p.rect(-30, 104, 60, 44, col(c, "basket", "brown"), r=6)
    env = [(-40, 60), (-80, 20), (-100, -40), (-70, -100), (0, -120), (70, -100), (100, -40), (80, 20), (40, 60)]
    p.region(p.smooth_d(env, closed=False) + " Z", col(c, "a", "red"))
    if d >= 2:
        p.region(p.path().move((0, -120)).curve((-40, -100), (-50, -30), (-40, 60)).line((40, 60))
                 .curve((50, -30), (40, -100), (0, -120)).close().d(), col(c, "b", "yellow"))
    if d >= 3:
        p.region(p.path().move((0, -120)).curve((-14, -90), (-18, -20), (-12, 60)).line((12, 60))
                 .curve((18, -20), (14, -90), (0, -120)).close().d(), col(c, "c", "blue"))


def moon(p, c, d):
    outer = p.path().arc(0, 0, 100, 100, 50, 310)
    # the inner edge of the crescent is an arc of a circle shifted right
    outer.arc(48, 0, 84, 84, -92.5, -267.5, first=False)
    p.region(outer.close().d(), col(c, "a", "yellow"))
    p.dot(-40, -20, 7)
    p.arc_line(-44, 10, 14, 12, 10, 120)


def mandala(p, c, d):
    """A round pattern: rings of petals around a flower; d sets the number of rings."""
    cols = c.get("cols", ["purple", "pink", "yellow", "orange", "blue", "sky"])
    rings = [(8, 92, 30, 40), (8, 60, 22, 30), (6, 32, 14, 18)][: min(d, 3)]
    p.circle(0, 0, 120, cols[5 % len(cols)])
    for k, (n, rr, w, h) in enumerate(rings):
        for i in range(n):
            a = 360.0 * i / n + (180.0 / n if k % 2 else 0)
            p.push(rr * math.cos(math.radians(a)), rr * math.sin(math.radians(a)), 1.0, a + 90)
            p.ellipse(0, 0, w * 0.55, h * 0.85, cols[k % len(cols)])
            p.pop()
    p.circle(0, 0, 20, cols[2])


def star_mandala(p, c, d):
    """A round pattern of stars: an eight-pointed star in a ring of small five-pointed stars,
    with a star at its heart."""
    cols = c.get("cols", ["blue", "yellow", "sky", "orange", "pink", "purple"])
    p.circle(0, 0, 124, cols[0])
    n = 8
    for i in range(n):
        a = 360.0 * i / n + 180.0 / n
        x, y = 98 * math.cos(math.radians(a)), 98 * math.sin(math.radians(a))
        # each small star points away from the middle
        p.star(x, y, 22, 10, cols[1], rot=a)
    p.circle(0, 0, 74, cols[2])
    p.star(0, 0, 72, 42, cols[3], n=8, rot=-90)
    if d >= 3:
        # between the big star's points, a dot in each corner of the ring
        for i in range(n):
            a = math.radians(360.0 * i / n + 180.0 / n - 90)
            p.circle(58 * math.cos(a), 58 * math.sin(a), 9, cols[4])
    p.star(0, 0, 34, 16, cols[5], rot=-90)


def quilt(p, c, d):
    """A patchwork of squares with hearts and stars: a pattern page."""
    n = c.get("n", 3)
    size = 220.0 / n
    cols = ["pink", "sky", "yellow", "lime", "peach", "white"]
    motif_cols = ["red", "blue", "orange", "green", "purple", "pink"]
    for i in range(n):
        for j in range(n):
            x = -110 + i * size
            y = -110 + j * size
            k = (i * 2 + j * 3) % len(cols)
            p.rect(x, y, size, size, cols[k])
            kind = (i + j) % 3
            cx, cy = x + size / 2, y + size / 2
            if kind == 0:
                p.heart(cx, cy + 2, size * 0.3, motif_cols[k])
            elif kind == 1:
                p.star(cx, cy + 2, size * 0.36, size * 0.16, motif_cols[k])
            else:
                p.circle(cx, cy, size * 0.26, motif_cols[k])

