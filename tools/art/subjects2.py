"""Subjects, part 2: animals. Same conventions as subjects1."""

import math

from shapes import ring_d, scallop_d
from subjects1 import col


def eyes(p, x, y, r=7, gap=24):
    p.dot(x - gap, y, r)
    p.dot(x + gap, y, r)


def smile(p, x, y, w=14, h=10):
    p.arc_line(x, y, w, h, 20, 160)


def cat(p, c, d):
    fur = col(c, "fur", "orange")
    if d >= 2:
        # body and tail behind the head
        p.region(p.path().move((60, 120)).curve((120, 110), (130, 40), (110, 0)).curve((104, -12), (90, -6), (94, 6))
                 .curve((110, 40), (100, 90), (56, 100)).close().d(), fur)
        p.blob([(-60, 40), (60, 40), (78, 110), (50, 140), (-50, 140), (-78, 110)], fur)
        p.ellipse(-30, 136, 22, 12, col(c, "paw", "white"))
        p.ellipse(30, 136, 22, 12, col(c, "paw", "white"))
    p.poly([(-80, -40), (-70, -112), (-24, -72)], fur)
    p.poly([(80, -40), (70, -112), (24, -72)], fur)
    p.poly([(-66, -60), (-62, -96), (-38, -72)], col(c, "ear", "pink"))
    p.poly([(66, -60), (62, -96), (38, -72)], col(c, "ear", "pink"))
    p.ellipse(0, -20, 90, 72, fur)
    if d >= 3:
        p.ellipse(0, 14, 42, 28, col(c, "muzzle", "white"))
    eyes(p, 0, -32, 9, 34)
    p.poly([(-16, -10), (16, -10), (0, 6)], col(c, "nose", "pink"))
    p.curve_line([(0, 4), (-8, 18), (-20, 16)])
    p.curve_line([(0, 4), (8, 18), (20, 16)])
    for s in (-1, 1):
        p.polyline([(s * 40, 0), (s * 96, -10)])
        p.polyline([(s * 40, 10), (s * 96, 16)])


def dog(p, c, d):
    fur = col(c, "fur", "brown")
    if d >= 2:
        p.blob([(-60, 40), (60, 40), (80, 120), (50, 146), (-50, 146), (-80, 120)], col(c, "body", "peach"))
    p.ellipse(0, -20, 80, 76, col(c, "head", "peach"))
    p.blob([(-60, -80), (-100, -60), (-112, 10), (-86, 30), (-64, -20)], fur)
    p.blob([(60, -80), (100, -60), (112, 10), (86, 30), (64, -20)], fur)
    if d >= 2:
        p.ellipse(34, -42, 26, 24, col(c, "patch", "brown"))
    p.ellipse(0, 18, 40, 28, col(c, "muzzle", "white"))
    eyes(p, 0, -36, 9, 30)
    p.ellipse(0, 2, 14, 10, "darkgrey")
    p.curve_line([(0, 12), (-8, 26), (-20, 24)])
    p.curve_line([(0, 12), (8, 26), (20, 24)])
    if d >= 3:
        p.blob([(-8, 28), (8, 28), (10, 44), (0, 50), (-10, 44)], "red")


def fish(p, c, d):
    body_c = col(c, "body", "orange")
    p.poly([(60, 0), (112, -50), (112, 50)], col(c, "tail", "yellow"))
    p.blob([(-36, -40), (-14, -96), (30, -90), (46, -40)], col(c, "fin", "yellow"))
    p.blob([(-100, 0), (-60, -56), (10, -62), (72, -20), (72, 20), (10, 62), (-60, 56)], body_c)
    if d >= 2:
        for x in (-24, 24):
            p.region(p.path().move((x, -56)).curve((x + 16, -20), (x + 16, 20), (x, 56)).line((x + 28, 56))
                     .curve((x + 44, 20), (x + 44, -20), (x + 28, -56)).close().d(), col(c, "stripe", "white"))
    p.dot(-58, -12, 9)
    p.arc_line(-82, 16, 12, 8, -40, 60)


def bird(p, c, d):
    body = col(c, "body", "blue")
    p.poly([(70, 10), (120, -10), (116, 30)], col(c, "tail", body))
    p.ellipse(0, 20, 80, 62, body)
    p.circle(-52, -38, 44, body)
    if d >= 2:
        p.ellipse(-6, 42, 50, 30, col(c, "belly", "sky"))
    p.blob([(-10, 0), (40, -20), (78, 10), (40, 40)], col(c, "wing", "purple"))
    p.poly([(-92, -44), (-120, -32), (-92, -26)], col(c, "beak", "orange"))
    p.dot(-58, -48, 7)
    p.polyline([(-14, 80), (-18, 110), (-30, 118)])
    p.polyline([(14, 80), (10, 110), (-2, 118)])


def owl(p, c, d):
    body = col(c, "body", "brown")
    p.poly([(-66, -70), (-74, -120), (-30, -88)], body)
    p.poly([(66, -70), (74, -120), (30, -88)], body)
    p.blob([(0, -100), (70, -80), (86, 0), (70, 80), (0, 104), (-70, 80), (-86, 0), (-70, -80)], body)
    p.ellipse(0, 42, 52, 56, col(c, "belly", "peach"))
    if d >= 3:
        for (x, y) in [(-22, 26), (22, 26), (0, 56), (-24, 72), (24, 72)]:
            p.arc_line(x, y, 12, 10, 20, 160)
    p.blob([(-80, -10), (-104, 40), (-80, 80), (-62, 40)], col(c, "wing", "orange"))
    p.blob([(80, -10), (104, 40), (80, 80), (62, 40)], col(c, "wing", "orange"))
    for x in (-34, 34):
        p.circle(x, -40, 32, col(c, "eye", "white"))
        p.dot(x, -40, 12)
    p.poly([(-12, -14), (12, -14), (0, 8)], "orange")
    if d >= 2:
        p.rect(-120, 98, 240, 24, "brown", r=12)
        for x in (-30, 30):
            p.ellipse(x, 98, 16, 10, "orange")


def ladybug(p, c, d):
    p.circle(0, -70, 40, "darkgrey")
    p.curve_line([(-16, -104), (-30, -132), (-44, -136)])
    p.curve_line([(16, -104), (30, -132), (44, -136)])
    p.dot(-44, -136, 8)
    p.dot(44, -136, 8)
    p.ellipse(0, 12, 92, 96, col(c, "a", "red"))
    p.polyline([(0, -82), (0, 106)])
    spots = [(-46, -20, 16), (46, -20, 16), (-40, 44, 14), (40, 44, 14)]
    if d >= 2:
        spots += [(-26, 84, 10), (26, 84, 10), (-62, 14, 9), (62, 14, 9)]
    for (x, y, r) in spots:
        p.dot(x, y, r)


def _spiral(cx, cy, r_end, pitch, turns, a_end):
    """Points of an Archimedean spiral that ends at radius r_end and angle a_end (degrees, y
    down) after `turns` turns outwards, its radius growing by `pitch` a turn."""
    n = int(24 * turns) + 2
    pts = []
    for i in range(n + 1):
        t = i / float(n)
        back = turns * (1.0 - t)
        a = math.radians(a_end - 360.0 * back)
        r = r_end - pitch * back
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def snail(p, c, d):
    body = col(c, "body", "lime")
    # The foot runs under the shell and rises at the front into the head; the eye stalks stand
    # on the head, drawn first so that the head hides their roots.
    for (x0, x1) in [(70, 58), (96, 104)]:
        p.polyline([(x0, -4), (x1, -66)])
    if d >= 2:
        p.circle(58, -74, 13, col(c, "eye", "white"))
        p.circle(104, -74, 13, col(c, "eye", "white"))
        p.dot(61, -74, 5)
        p.dot(107, -74, 5)
    else:
        p.dot(58, -70, 9)
        p.dot(104, -70, 9)
    # The back of the foot stays under the shell, so no sliver of sky is left between the two.
    p.region(p.path().move((-128, 86)).curve((-122, 56), (-70, 46), (0, 46)).curve((30, 40), (40, -8), (82, -18))
             .curve((118, -22), (132, 14), (122, 44)).curve((114, 70), (96, 86), (60, 90)).line((-128, 90)).close().d(), body)
    p.dot(96, 10, 5)
    p.arc_line(98, 24, 14, 12, 30, 150)
    # The shell: a round house with a spiral winding in to the middle.
    cx, cy, r, end = -32, -14, 84, 110
    p.circle(cx, cy, r, col(c, "shell", "orange"))
    if d >= 2:
        # A band of a second colour follows the spiral. It stops one gap short of the rim, so the
        # shell colour between its turns and around it stays as wide as the gap everywhere.
        pitch, width = 28, 13
        gap = pitch - width
        top = r - gap
        turns = (top - width - 4) / float(pitch)
        inner = _spiral(cx, cy, top - width, pitch, turns, end)
        outer = _spiral(cx, cy, top, pitch, turns, end)
        # out along the inner edge, then back in along the outer one (its move becomes a line)
        back = p.smooth_d(outer[::-1], closed=False)
        p.region(p.smooth_d(inner, closed=False) + " L" + back[1:] + " Z", col(c, "stripe", "brown"))
    else:
        p.curve_line(_spiral(cx, cy, r, 54, 1.4, end))


def turtle(p, c, d):
    leg = col(c, "skin", "lime")
    for (x, y) in [(-60, 40), (60, 40)]:
        p.ellipse(x, y + 16, 22, 30, leg)
    p.circle(104, 0, 32, leg)
    p.dot(112, -8, 6)
    p.arc_line(110, 6, 12, 8, 20, 140)
    p.poly([(-96, 16), (-130, 30), (-96, 36)], leg)
    shell = p.path().move((-100, 30)).curve((-100, -70), (100, -70), (100, 30)).close()
    p.region(shell.d(), col(c, "shell", "green"))
    if d >= 2:
        p.rect(-104, 22, 208, 20, col(c, "rim", "yellow"), r=10)
        hexes = [(0, -16, 26), (-52, 0, 20), (52, 0, 20)]
        if d >= 3:
            hexes += [(-28, -46, 16), (28, -46, 16)]
        for (x, y, r) in hexes:
            p.poly([(x + r * math.cos(math.radians(60 * k)), y + r * math.sin(math.radians(60 * k))) for k in range(6)],
                   col(c, "plate", "lime"))


def whale(p, c, d):
    body = col(c, "body", "blue")
    p.region(p.path().move((70, 10)).curve((96, -10), (110, -50), (100, -70)).curve((120, -60), (140, -60), (150, -74))
             .curve((144, -40), (120, -20), (100, 20)).close().d(), body)
    p.blob([(-110, 20), (-80, -50), (0, -64), (80, -30), (104, 20), (60, 64), (-40, 70), (-100, 56)], body)
    if d >= 2:
        p.region(p.path().move((-104, 36)).curve((-60, 80), (30, 84), (86, 40)).curve((40, 50), (-50, 50), (-104, 36)).close().d(),
                 col(c, "belly", "sky"))
    p.dot(-60, -6, 8)
    p.arc_line(-80, 20, 20, 10, 10, 120)
    if d >= 2:
        for (x, y, r) in [(-36, -100, 13), (-64, -120, 10), (-10, -126, 10)]:
            p.region(p.path().move((x, y - r * 1.6)).curve((x + r, y - r * 0.4), (x + r, y + r), (x, y + r))
                     .curve((x - r, y + r), (x - r, y - r * 0.4), (x, y - r * 1.6)).close().d(), "sky")


def frog(p, c, d):
    skin = col(c, "skin", "green")
    p.ellipse(-70, 80, 40, 22, skin)
    p.ellipse(70, 80, 40, 22, skin)
    p.ellipse(0, 30, 96, 70, skin)
    p.ellipse(0, 50, 56, 40, col(c, "belly", "lime"))
    for x in (-50, 50):
        p.circle(x, -52, 34, skin)
        p.circle(x, -54, 20, "white")
        p.dot(x, -54, 9)
    p.arc_line(0, 4, 44, 24, 15, 165)
    if d >= 2:
        p.ellipse(-60, 14, 12, 8, "pink")
        p.ellipse(60, 14, 12, 8, "pink")


def penguin(p, c, d):
    p.ellipse(-30, 100, 28, 14, "orange")
    p.ellipse(30, 100, 28, 14, "orange")
    p.blob([(0, -110), (54, -90), (76, -10), (72, 70), (0, 100), (-72, 70), (-76, -10), (-54, -90)], col(c, "back", "darkgrey"))
    p.blob([(0, -70), (30, -60), (46, 0), (44, 60), (0, 86), (-44, 60), (-46, 0), (-30, -60)], "white")
    p.blob([(-70, -20), (-104, 40), (-86, 60), (-66, 30)], col(c, "back", "darkgrey"))
    p.blob([(70, -20), (104, 40), (86, 60), (66, 30)], col(c, "back", "darkgrey"))
    eyes(p, 0, -50, 7, 18)
    p.poly([(-20, -38), (20, -38), (0, -10)], "orange")
    if d >= 2:
        p.rect(-60, -14, 120, 22, col(c, "scarf", "red"), r=10)
        p.rect(24, -4, 24, 50, col(c, "scarf", "red"), r=8)


def bunny(p, c, d):
    fur = col(c, "fur", "white")
    for s in (-1, 1):
        p.push(s * 36, -100, 1.0, s * 10)
        p.ellipse(0, 0, 26, 70, fur)
        p.ellipse(0, 6, 12, 48, col(c, "ear", "pink"))
        p.pop()
    if d >= 2:
        p.ellipse(0, 100, 80, 60, fur)
        p.ellipse(-40, 150, 26, 14, fur)
        p.ellipse(40, 150, 26, 14, fur)
    p.circle(0, 0, 70, fur)
    eyes(p, 0, -12, 8, 26)
    p.heart(0, 14, 14, "pink")
    p.curve_line([(0, 24), (-8, 36), (-20, 34)])
    p.curve_line([(0, 24), (8, 36), (20, 34)])
    p.ellipse(-44, 18, 12, 8, "pink")
    p.ellipse(44, 18, 12, 8, "pink")
    if d >= 3:
        p.push(90, 100, 1.0, 30)
        p.poly([(-10, -30), (10, -30), (0, 40)], "orange")
        p.blob([(0, -30), (-16, -56), (0, -48), (16, -56)], "green")
        p.pop()


def bear(p, c, d):
    fur = col(c, "fur", "brown")
    if d >= 2:
        p.ellipse(0, 110, 76, 64, fur)
        p.ellipse(0, 116, 40, 36, col(c, "belly", "peach"))
        p.circle(-76, 150, 22, fur)
        p.circle(76, 150, 22, fur)
    for s in (-1, 1):
        p.circle(s * 62, -62, 28, fur)
        p.circle(s * 62, -62, 14, col(c, "ear", "peach"))
    p.circle(0, 0, 80, fur)
    p.ellipse(0, 26, 36, 28, col(c, "muzzle", "peach"))
    eyes(p, 0, -16, 8, 30)
    p.ellipse(0, 14, 12, 9, "darkgrey")
    p.arc_line(0, 24, 12, 10, 20, 160)


def pig(p, c, d):
    skin = col(c, "skin", "pink")
    p.poly([(-70, -40), (-70, -100), (-24, -70)], skin)
    p.poly([(70, -40), (70, -100), (24, -70)], skin)
    p.ellipse(0, 0, 92, 80, skin)
    p.ellipse(0, 20, 36, 26, col(c, "snout", "peach"))
    p.dot(-12, 20, 6)
    p.dot(12, 20, 6)
    eyes(p, 0, -24, 8, 34)
    if d >= 2:
        p.ellipse(-58, 20, 12, 9, "red")
        p.ellipse(58, 20, 12, 9, "red")
    p.arc_line(0, 50, 14, 8, 20, 160)


def duck(p, c, d):
    body = col(c, "body", "yellow")
    p.blob([(-90, 30), (-60, -10), (40, -10), (100, -40), (96, 10), (70, 70), (-60, 80)], body)
    p.circle(-60, -60, 44, body)
    p.blob([(-100, -60), (-140, -54), (-136, -40), (-100, -42)], "orange")
    p.dot(-66, -70, 7)
    if d >= 2:
        p.blob([(-20, 10), (40, 0), (60, 30), (10, 50)], col(c, "wing", "orange"))


def bee(p, c, d):
    for s in (-1, 1):
        p.ellipse(s * 30, -66, 34, 46, col(c, "wing", "sky"))
    p.poly([(90, -14), (136, 0), (90, 18)], "darkgrey")
    p.ellipse(0, 0, 100, 64, col(c, "body", "yellow"))
    for x in (-26, 26) if d < 3 else (-36, 0, 36):
        w = 14 if d < 3 else 11
        p.region(p.path().move((x - w, -62)).curve((x - w - 6, -20), (x - w - 6, 20), (x - w, 62)).line((x + w, 62))
                 .curve((x + w - 6, 20), (x + w - 6, -20), (x + w, -62)).close().d(), "darkgrey")
    p.circle(-98, 0, 36, col(c, "head", "yellow"))
    p.dot(-108, -8, 6)
    p.arc_line(-106, 8, 10, 8, 20, 160)
    p.curve_line([(-100, -34), (-110, -70), (-126, -80)])
    p.curve_line([(-86, -32), (-84, -70), (-72, -84)])


def butterfly(p, c, d):
    for s in (-1, 1):
        p.blob([(s * 8, -10), (s * 50, -100), (s * 110, -86), (s * 100, -20), (s * 20, 0)], col(c, "wing", "purple"))
        p.blob([(s * 10, 4), (s * 90, 10), (s * 86, 80), (s * 40, 90), (s * 10, 30)], col(c, "wing2", "pink"))
        p.circle(s * 62, -54, 20 if d < 3 else 16, col(c, "spot", "yellow"))
        if d >= 2:
            p.circle(s * 52, 46, 15, col(c, "spot2", "sky"))
    p.ellipse(0, 0, 14, 70, "darkgrey")
    p.curve_line([(-4, -64), (-16, -100), (-34, -110)])
    p.curve_line([(4, -64), (16, -100), (34, -110)])


def elephant(p, c, d):
    skin = col(c, "skin", "grey")
    p.ellipse(16, 10, 86, 64, skin)
    p.rect(-60, 30, 36, 80, skin, r=10)
    p.rect(30, 30, 36, 80, skin, r=10)
    p.poly([(100, 0), (124, 30), (102, 24)], skin)
    # the trunk hangs down and curls forward at its tip
    p.blob([(-80, -20), (-104, 10), (-112, 50), (-130, 66), (-150, 56), (-146, 40), (-132, 46), (-116, 30),
            (-100, 20), (-66, 4)], skin)
    p.circle(-60, -30, 52, skin)
    p.blob([(-40, -70), (10, -74), (20, -20), (-10, 20), (-40, 0)], col(c, "ear", "pink"))
    p.dot(-80, -40, 7)
    if d >= 2:
        p.rect(-62, 40, 40, 14, col(c, "band", "red"), r=6)


def dinosaur(p, c, d):
    """A long-necked dinosaur facing left, with round plates along its back."""
    skin = col(c, "skin", "green")
    bx, by, brx, bry = 20, 20, 82, 56  # the body
    # The plates stand on the back: drawn before the body, which hides their feet, so each one
    # grows out of the back line instead of floating above it.
    if d >= 2:
        for a in (-106, -76, -46, -18):
            t = math.radians(a)
            x, y = bx + brx * math.cos(t), by + bry * math.sin(t)
            tilt = math.degrees(math.atan2(math.sin(t) / bry, math.cos(t) / brx)) + 90
            p.push(x, y, 1.0, tilt)
            p.region(p.path().move((-17, 12)).curve((-18, -14), (-8, -30), (0, -34)).curve((8, -30), (18, -14), (17, 12))
                     .close().d(), col(c, "spike", "orange"))
            p.pop()
    # The legs come out from under the body, which hides their tops; the far pair stands a little
    # higher, behind the near pair.
    p.rect(-32, 44, 30, 60, skin, r=12)
    p.rect(64, 44, 30, 60, skin, r=12)
    p.rect(-58, 48, 34, 66, skin, r=12)
    p.rect(36, 48, 34, 66, skin, r=12)
    # the tail sweeps back from the body to a point on the ground
    p.region(p.path().move((70, -8)).curve((118, 0), (150, 40), (166, 96)).curve((130, 92), (100, 80), (60, 64)).close().d(), skin)
    # the neck rises from the front of the body to the head
    p.region(p.path().move((-40, 0)).curve((-62, -30), (-74, -76), (-70, -112)).line((-36, -112))
             .curve((-38, -80), (-26, -44), (0, -26)).close().d(), skin)
    p.ellipse(bx, by, brx, bry, skin)
    if d >= 2:
        for (x, y, r) in [(40, -6, 11), (72, 14, 9), (6, -14, 9), (-26, 8, 8)]:
            p.circle(x, y, r, col(c, "spot", "lime"))
    # the head, turned a little towards us
    p.ellipse(-66, -122, 40, 27, skin)
    p.dot(-76, -130, 6)
    p.dot(-100, -120, 3)
    p.arc_line(-78, -116, 20, 10, 30, 140)
