"""Subjects, part 1: simple objects, food and plants. Each draws itself in a local box of about
-100..100 (y down) under the picture's current transform; `c` overrides colours, `d` is the
detail level 1 (a few big regions) to 4 (many small ones)."""

import math

from shapes import bumps_d, ring_d, scallop_d


def col(c, key, default):
    return c.get(key, default)


def beach_ball(p, c, d):
    p.circle(0, 0, 100, col(c, "a", "red"))
    p.ellipse(0, 0, 66, 100, col(c, "b", "white"))
    p.ellipse(0, 0, 28, 100, col(c, "c", "blue"))
    if d >= 2:
        p.circle(0, -78, 16, col(c, "d", "yellow"))


def apple(p, c, d):
    body = [(0, -62), (35, -82), (80, -62), (96, -10), (82, 50), (45, 92), (0, 80), (-45, 92),
            (-82, 50), (-96, -10), (-80, -62), (-35, -82)]
    p.rect(-9, -114, 18, 50, "brown", r=7)
    p.blob(body, col(c, "body", "red"))
    p.blob([(6, -74), (30, -104), (68, -110), (48, -80)], col(c, "leaf", "green"))
    if d >= 2:
        p.curve_line([(-58, -30), (-66, 0), (-56, 30)])
    if d >= 3:
        p.blob([(-20, 10), (10, 0), (40, 20), (30, 50), (0, 55), (-25, 40)], col(c, "spot", "yellow"))


def heart(p, c, d):
    p.heart(0, 0, 100, col(c, "a", "red"))
    if d >= 2:
        p.heart(0, 0, 62, col(c, "b", "pink"))
    if d >= 3:
        p.heart(0, 0, 28, col(c, "c", "red"))


def star_face(p, c, d):
    p.region(p.star_d(0, 8, 108, 52, 5, -90, round_=0.55), col(c, "a", "yellow"))
    p.dot(-22, -2, 7)
    p.dot(22, -2, 7)
    p.arc_line(0, 8, 22, 18, 30, 150)
    if d >= 2:
        p.ellipse(-40, 22, 12, 8, col(c, "cheek", "pink"))
        p.ellipse(40, 22, 12, 8, col(c, "cheek", "pink"))


def sun_face(p, c, d):
    n = 8 if d < 3 else 12
    for i in range(n):
        a = 360.0 * i / n
        w = 180.0 / n * 0.6
        pts = [(62 * math.cos(math.radians(a - w)), 62 * math.sin(math.radians(a - w))),
               (104 * math.cos(math.radians(a)), 104 * math.sin(math.radians(a))),
               (62 * math.cos(math.radians(a + w)), 62 * math.sin(math.radians(a + w)))]
        p.poly(pts, col(c, "ray", "orange") if i % 2 == 0 or d < 2 else col(c, "ray2", "red"))
    p.circle(0, 0, 66, col(c, "a", "yellow"))
    p.dot(-22, -12, 7)
    p.dot(22, -12, 7)
    p.arc_line(0, 2, 30, 26, 25, 155)
    if d >= 2:
        p.ellipse(-40, 14, 11, 8, "pink")
        p.ellipse(40, 14, 11, 8, "pink")


def balloon(p, c, d, string=True):
    if string:
        p.curve_line([(0, 92), (-10, 120), (8, 150), (-4, 185)])
    p.poly([(0, 78), (-18, 104), (18, 104)], col(c, "a", "red"))
    p.blob([(0, -100), (58, -82), (78, -20), (50, 52), (0, 86), (-50, 52), (-78, -20), (-58, -82)], col(c, "a", "red"))
    if d >= 3:
        p.curve_line([(-46, -46), (-52, -18)])


def ice_cream(p, c, d):
    p.poly([(-52, -8), (52, -8), (0, 112)], col(c, "cone", "orange"))
    if d >= 2:
        p.polyline([(-30, -8), (10, 70)])
        p.polyline([(30, -8), (-10, 70)])
    p.circle(0, -38, 52, col(c, "top", "pink"))
    if d >= 3:
        p.circle(-30, -62, 34, col(c, "mid", "white"))
        p.circle(30, -62, 34, col(c, "mid2", "white"))
    p.circle(0, -98, 16, col(c, "cherry", "red"))
    p.curve_line([(0, -112), (8, -128), (20, -132)])


def mushroom(p, c, d):
    p.blob([(-32, 0), (32, 0), (38, 60), (28, 96), (-28, 96), (-38, 60)], col(c, "stem", "peach"))
    cap = p.path()
    cap.move((-100, 12))
    cap.curve((-104, -60), (-52, -96), (0, -96))
    cap.curve((52, -96), (104, -60), (100, 12))
    cap.curve((50, 28), (-50, 28), (-100, 12))
    p.region(cap.close().d(), col(c, "cap", "red"))
    spots = [(-50, -36, 17), (6, -62, 16), (50, -24, 15)]
    if d >= 2:
        spots.append((-8, -16, 12))
    if d >= 3:
        spots.append((-72, -4, 10))
    for (x, y, r) in spots:
        p.circle(x, y, r, col(c, "spot", "white"))
    if d >= 2:
        p.dot(-12, 50, 5)
        p.dot(12, 50, 5)
        p.arc_line(0, 58, 12, 10, 20, 160)


def cupcake(p, c, d):
    p.poly([(-70, 10), (70, 10), (50, 100), (-50, 100)], col(c, "cup", "blue"))
    if d >= 2:
        for x in (-26, 26) if d < 3 else (-36, 0, 36):
            p.polyline([(x, 10), (x * 0.75, 100)])
    p.blob([(-84, 14), (-92, -14), (-64, -40), (-44, -70), (0, -84), (44, -70), (64, -40), (92, -14), (84, 14)],
           col(c, "cream", "pink"))
    if d >= 3:
        for (x, y, a) in [(-40, -30, 20), (10, -50, -30), (40, -14, 60), (-10, -6, 10)]:
            p.push(x, y, 1.0, a)
            p.rect(-14, -7, 28, 14, col(c, "sprinkle", "yellow"), r=7)
            p.pop()
    p.circle(0, -96, 20, "red")
    p.curve_line([(0, -114), (6, -132), (18, -138)])


def umbrella(p, c, d):
    # handle: a shaft and a hook
    p.rect(-7, 0, 14, 90, "brown", r=5)
    p.region(ring_d(p, -22, 90, 29, 15, 0, 180), "brown")
    n = 4 if d < 3 else 6
    cap = p.path()
    cap.move((-100, 10))
    cap.curve((-100, -70), (-50, -100), (0, -100))
    cap.curve((50, -100), (100, -70), (100, 10))
    w = 200.0 / n
    for i in range(n):
        x0 = 100 - i * w
        x1 = x0 - w
        cap.curve((x0 - w * 0.2, -12), (x1 + w * 0.2, -12), (x1, 10))
    p.region(cap.close().d(), col(c, "a", "purple"))
    cols = [col(c, "a", "purple"), col(c, "b", "yellow")]
    if d >= 2:
        for i in range(1, n, 2):
            x0 = -100 + i * w
            x1 = x0 + w
            seg = p.path()
            seg.move((x0, 10))
            seg.curve((x0 * 0.5, -40), (x0 * 0.2, -80), (0, -100))
            seg.curve((x1 * 0.2, -80), (x1 * 0.5, -40), (x1, 10))
            seg.curve((x1 - w * 0.2, -12), (x0 + w * 0.2, -12), (x0, 10))
            p.region(seg.close().d(), cols[1])
    p.rect(-10, -118, 20, 22, "brown", r=6)


def flower(p, c, d, petals=8):
    if d >= 2:
        p.rect(-11, 40, 22, 200, "green", r=8)
        p.blob([(6, 130), (50, 96), (92, 104), (60, 140)], "green")
        p.blob([(-6, 170), (-50, 140), (-92, 146), (-60, 182)], "green")
    for i in range(petals):
        a = math.radians(-90 + 360.0 * i / petals)
        p.push(56 * math.cos(a), 56 * math.sin(a), 1.0, math.degrees(a) + 90)
        p.ellipse(0, 0, 30, 44, col(c, "petal", "pink") if i % 2 == 0 or d < 3 else col(c, "petal2", "purple"))
        p.pop()
    p.circle(0, 0, 36, col(c, "centre", "yellow"))
    if d >= 2:
        p.dot(-12, -6, 5)
        p.dot(12, -6, 5)
        p.arc_line(0, 2, 14, 12, 25, 155)


def tulip(p, c, d):
    p.rect(-11, 20, 22, 160, "green", r=8)
    p.blob([(4, 150), (40, 90), (70, 60), (48, 120), (10, 176)], "green")
    if d >= 2:
        p.blob([(-4, 120), (-44, 70), (-66, 44), (-48, 100), (-10, 150)], "lime")
    petal = col(c, "a", "red")
    p.blob([(-60, -60), (-30, -20), (0, -60), (30, -20), (60, -60), (62, 10), (30, 40), (-30, 40), (-62, 10)], petal)
    if d >= 2:
        p.blob([(-22, 36), (-30, -10), (0, -70), (30, -10), (22, 36)], col(c, "b", "pink"))


def cherry(p, c, d):
    p.curve_line([(-40, 40), (-20, -30), (20, -90)])
    p.curve_line([(46, 30), (40, -30), (20, -90)])
    p.blob([(20, -90), (56, -110), (92, -96), (58, -78)], "green")
    p.circle(-44, 52, 44, col(c, "a", "red"))
    p.circle(48, 44, 44, col(c, "a", "red"))
    if d >= 3:
        p.curve_line([(-66, 36), (-70, 56)])
        p.curve_line([(26, 28), (22, 48)])


def basket(p, c, d):
    """A picnic basket with its handle up and fruit peeping out of the top."""
    # a tall handle, so that it arches well above the fruit
    handle = p.path().arc(0, -10, 80, 116, 180, 360)
    handle.arc(0, -10, 62, 98, 360, 180, first=False)
    p.region(handle.close().d(), col(c, "handle", "brown"))
    # the fruit sits in the basket: drawn before it, so the basket hides the lower halves
    p.circle(-30, -22, 28, col(c, "fruit", "red"))
    p.circle(28, -20, 26, col(c, "fruit2", "orange"))
    p.curve_line([(-30, -48), (-30, -58), (-22, -68)])
    body = p.path().move((-88, -4)).line((88, -4)).line((70, 90)).curve((40, 100), (-40, 100), (-70, 90)).close()
    p.region(body.d(), col(c, "body", "orange"))
    p.rect(-98, -16, 196, 30, col(c, "rim", "brown"), r=12)
    if d >= 2:
        # the weave
        for x in (-40, 0, 40):
            p.polyline([(x, 16), (x * 0.85, 94)])
        p.polyline([(-78, 50), (78, 50)])


def strawberry(p, c, d):
    body = [(0, -62), (50, -70), (88, -48), (84, 6), (54, 62), (0, 100), (-54, 62), (-84, 6), (-88, -48), (-50, -70)]
    p.blob(body, col(c, "a", "red"))
    seeds = [(-40, -24), (0, -30), (40, -24), (-56, 12), (-18, 8), (22, 8), (58, 12), (-30, 44), (10, 44)]
    if d >= 2:
        seeds.append((-6, 76))
    for (x, y) in seeds:
        p.solid(p.ellipse_d(x, y, 4, 7))
    p.region(p.star_d(0, -68, 56, 20, 6, -90, round_=0.4), col(c, "leaf", "green"))
    p.rect(-9, -120, 18, 38, "green", r=7)


def pear(p, c, d):
    p.rect(-9, -110, 18, 42, "brown", r=7)
    p.blob([(0, -80), (30, -70), (40, -20), (78, 30), (70, 84), (0, 102), (-70, 84), (-78, 30), (-40, -20), (-30, -70)],
           col(c, "a", "lime"))
    p.blob([(4, -88), (34, -112), (66, -112), (40, -86)], "green")
    if d >= 3:
        p.ellipse(-34, 50, 14, 22, col(c, "spot", "yellow"))


def lollipop(p, c, d):
    p.rect(-8, 40, 16, 150, "white", r=6)
    rings = [100, 70, 42] if d < 3 else [100, 78, 56, 34]
    cols = [col(c, "a", "pink"), col(c, "b", "white"), col(c, "c", "purple"), col(c, "d", "yellow")]
    for i, r in enumerate(rings):
        p.circle(0, -30, r * 0.9, cols[i % len(cols)])


def gift(p, c, d):
    p.rect(-80, -20, 160, 110, col(c, "box", "blue"), r=6)
    p.rect(-92, -56, 184, 40, col(c, "lid", "blue"), r=6)
    p.rect(-16, -20, 32, 110, col(c, "ribbon", "yellow"))
    p.rect(-16, -56, 32, 40, col(c, "ribbon", "yellow"))
    p.blob([(-6, -58), (-40, -100), (-78, -92), (-60, -60)], col(c, "bow", "red"))
    p.blob([(6, -58), (40, -100), (78, -92), (60, -60)], col(c, "bow", "red"))
    if d >= 3:
        for (x, y) in [(-52, 20), (52, 50), (-48, 64), (50, 6)]:
            p.region(p.star_d(x, y, 15, 7), col(c, "dot", "white"))


def teacup(p, c, d):
    p.ellipse(0, 78, 100, 22, col(c, "saucer", "white"))
    p.region(ring_d(p, 74, -6, 42, 22, -90, 90), col(c, "cup", "pink"))
    cup = p.path()
    cup.move((-78, -40))
    cup.line((78, -40))
    cup.curve((78, 30), (50, 70), (0, 70))
    cup.curve((-50, 70), (-78, 30), (-78, -40))
    p.region(cup.close().d(), col(c, "cup", "pink"))
    if d >= 2:
        p.heart(0, 8, 22, col(c, "heart", "red"))
    if d >= 2:
        p.curve_line([(-24, -56), (-34, -76), (-22, -96), (-30, -116)])
        p.curve_line([(20, -56), (10, -76), (22, -96), (14, -116)])


def kite(p, c, d):
    top, right, bottom, left = (0, -100), (64, -20), (0, 110), (-64, -20)
    ctr = (0, -20)
    cols = [col(c, "a", "red"), col(c, "b", "yellow"), col(c, "a", "red"), col(c, "b", "yellow")]
    if d >= 2:
        cols = [col(c, "a", "red"), col(c, "b", "yellow"), col(c, "c", "blue"), col(c, "d", "green")]
    tris = [(top, right), (right, bottom), (bottom, left), (left, top)]
    for (a, b), colour in zip(tris, cols):
        p.poly([a, b, ctr], colour)
    p.curve_line([(0, 110), (24, 124), (16, 138)])
    p.curve_line([(16, 154), (0, 180), (24, 206)])
    # a bow tied on the tail, one shape so that the tail meets it in an open angle
    x, y = 16, 146
    p.poly([(x, y - 8), (x - 34, y - 24), (x - 34, y + 24), (x, y + 8), (x + 34, y + 24), (x + 34, y - 24)],
           col(c, "bow", "purple"))


def cactus(p, c, d):
    p.rect(-30, -90, 60, 180, col(c, "a", "green"), r=30)
    p.region(p.path().move((-30, 30)).curve((-70, 30), (-80, 10), (-80, -20)).line((-80, -46))
                .curve((-80, -62), (-56, -62), (-56, -46)).line((-56, -14)).curve((-56, 0), (-44, 4), (-30, 4))
                .close().d(), col(c, "a", "green"))
    p.region(p.path().move((30, 10)).curve((70, 10), (80, -10), (80, -40)).line((80, -66))
                .curve((80, -82), (56, -82), (56, -66)).line((56, -34)).curve((56, -20), (44, -16), (30, -16))
                .close().d(), col(c, "a", "green"))
    pot = [(-62, 80), (62, 80), (48, 140), (-48, 140)]
    p.poly(pot, col(c, "pot", "orange"))
    p.rect(-70, 70, 140, 24, col(c, "rim", "red"), r=6)
    if d >= 2:
        x, y = 0, -92
        for i in range(5):
            a = math.radians(-90 + 72 * i)
            p.circle(x + 15 * math.cos(a), y + 15 * math.sin(a), 13, col(c, "flower", "pink"))
        p.circle(x, y, 10, "yellow")
    if d >= 3:
        p.dot(-12, 10, 5)
        p.dot(12, 10, 5)
        p.arc_line(0, 20, 12, 10, 20, 160)


def watermelon(p, c, d):
    p.region(p.path().arc(0, -30, 110, 110, 0, 180).close().d(), "green")
    p.region(p.path().arc(0, -30, 92, 92, 0, 180).close().d(), col(c, "rind", "lime"))
    p.region(p.path().arc(0, -30, 76, 76, 0, 180).close().d(), col(c, "a", "red"))
    seeds = [(-40, -4), (0, 6), (40, -4), (-20, 30), (20, 30)] if d >= 2 else [(-30, 0), (30, 0), (0, 26)]
    for (x, y) in seeds:
        p.solid(p.ellipse_d(x, y, 5, 8))


def donut(p, c, d):
    p.circle(0, 0, 100, col(c, "dough", "orange"))
    p.region(scallop_d(p, 0, 0, 72, 70, 10, 0.16), col(c, "icing", "pink"))
    p.circle(0, 0, 30, col(c, "hole", "white"))
    if d >= 2:
        for (x, y, a) in [(-50, -30, 30), (0, -62, -10), (50, -30, 70), (56, 24, 20), (-54, 30, -40), (0, 58, 80)]:
            p.push(x, y, 1.0, a)
            p.rect(-11, -5, 22, 10, col(c, "sprinkle", "yellow") if a > 0 else col(c, "sprinkle2", "blue"), r=5)
            p.pop()


def pizza(p, c, d):
    p.poly([(-90, -70), (90, -70), (0, 110)], col(c, "cheese", "yellow"))
    p.rect(-100, -100, 200, 36, col(c, "crust", "orange"), r=18)
    for (x, y, r) in [(-30, -30, 18), (28, -24, 16), (0, 30, 15)]:
        p.circle(x, y, r, col(c, "salami", "red"))
    if d >= 3:
        p.ellipse(40, 12, 10, 7, "green")
        p.ellipse(-40, 6, 10, 7, "green")


def cake(p, c, d):
    p.ellipse(0, 96, 110, 18, col(c, "plate", "white"))
    p.rect(-90, 10, 180, 80, col(c, "base", "pink"), r=10)
    p.region(p.path().move((-90, 30)).curve((-70, 50), (-50, 50), (-30, 30)).curve((-10, 50), (10, 50), (30, 30))
             .curve((50, 50), (70, 50), (90, 30)).line((90, 10)).line((-90, 10)).close().d(), col(c, "cream", "white"))
    p.rect(-66, -50, 132, 62, col(c, "top", "yellow"), r=10)
    n = 3 if d >= 2 else 1
    xs = [-36, 0, 36][:n] if n == 3 else [0]
    for x in xs:
        p.rect(x - 8, -100, 16, 50, col(c, "candle", "blue"), r=4)
        p.blob([(x, -136), (x + 11, -116), (x, -104), (x - 11, -116)], "orange")
    if d >= 3:
        for x in (-60, -20, 20, 60):
            p.circle(x, 60, 9, "red")


def crown(p, c, d):
    pts = [(-90, 60), (-100, -60), (-50, -10), (0, -90), (50, -10), (100, -60), (90, 60)]
    p.poly(pts, col(c, "a", "yellow"))
    p.rect(-92, 40, 184, 40, col(c, "band", "orange"), r=8)
    for (x, y) in [(-100, -70), (0, -100), (100, -70)]:
        p.circle(x, y, 14, col(c, "tip", "red"))
    if d >= 2:
        p.circle(0, 60, 13, col(c, "gem", "blue"))
        p.circle(-54, 60, 10, col(c, "gem2", "green"))
        p.circle(54, 60, 10, col(c, "gem2", "green"))


def leaf(p, c, d):
    p.rect(-5, 60, 10, 60, "brown", r=4)
    p.blob([(0, -110), (56, -60), (70, 0), (40, 60), (0, 80), (-40, 60), (-70, 0), (-56, -60)], col(c, "a", "green"))
    p.polyline([(0, -96), (0, 70)])
    if d >= 2:
        for y in (-50, -10, 30):
            p.polyline([(0, y + 20), (36, y)])
            p.polyline([(0, y + 20), (-36, y)])


def tree(p, c, d):
    trunk = p.path().move((-20, -10)).line((20, -10)).curve((24, 50), (30, 90), (44, 104)).line((-44, 104)).curve((-30, 90), (-24, 50), (-20, -10))
    p.region(trunk.close().d(), col(c, "trunk", "brown"))
    p.region(scallop_d(p, 0, -44, 96, 80, 11, 0.16), col(c, "leaves", "green"))
    if d >= 2:
        for (x, y) in [(-40, -60), (30, -84), (52, -20), (-56, -6), (0, -30)][: 3 if d < 3 else 5]:
            p.circle(x, y, 13, col(c, "fruit", "red"))
    if d >= 3:
        p.ellipse(0, 50, 12, 16, "darkgrey")


def rainbow(p, c, d):
    cols = ["red", "orange", "yellow", "green", "blue", "purple"] if d >= 2 else ["red", "yellow", "blue"]
    r = 120.0
    step = 70.0 / len(cols)
    for i, colour in enumerate(cols):
        p.region(ring_d(p, 0, 40, r - i * step, r - (i + 1) * step, 180, 360), colour)
    from shapes import cloud_d
    p.region(cloud_d(p, -94, 40, 86), "white")
    p.region(cloud_d(p, 94, 40, 86), "white")
