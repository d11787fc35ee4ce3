"""The 106 pictures in play order, from a few big regions to many small ones. Each entry names
its subject(s), the background and the detail level."""

import math

import shapes as S
import subjects1 as A
import subjects2 as B
import subjects3 as C
from svgkit import Picture

STROKE = {1: 12, 2: 10, 3: 9, 4: 8}


def place(p, fn, x, y, size, d, c=None, rot=0.0, flip=False):
    p.push(x, y, size / 100.0, rot, sx=-1.0 if flip else None)
    fn(p, c or {}, d)
    p.pop()


# --- backgrounds ---------------------------------------------------------------------------------

def plain(colour):
    return lambda p: S.bg_plain(p, colour)


def meadow(sky="sky", ground="lime", horizon=770, sun=None, clouds=(), flowers=()):
    def draw(p):
        S.bg_sky_ground(p, sky, ground, horizon)
        if sun:
            S.sun(p, *sun)
        for (x, y, w) in clouds:
            S.cloud(p, x, y, w)
        for (x, y, r, col) in flowers:
            S.flower_small(p, x, y, r, col)
    return draw


def hills(sky="sky", sun=None, clouds=(), horizon=780):
    def draw(p):
        S.bg_plain(p, sky)
        if sun:
            S.sun(p, *sun)
        for (x, y, w) in clouds:
            S.cloud(p, x, y, w)
        p.region(S.hill_d(p, 250, horizon - 200, 420), "green")
        p.region(S.hill_d(p, 800, horizon - 140, 380), "green")
        p.region(S.wave_band_d(p, horizon, 20, 1.2, phase=0.7), "lime")
    return draw


def sea(sky="sky", water="blue", horizon=700, sun=None, clouds=()):
    def draw(p):
        S.bg_plain(p, sky)
        if sun:
            S.sun(p, *sun)
        for (x, y, w) in clouds:
            S.cloud(p, x, y, w)
        p.region(S.wave_band_d(p, horizon, 16, 3, phase=0.3), water)
    return draw


def underwater(sand="yellow"):
    def draw(p):
        S.bg_plain(p, "blue")
        p.region(S.wave_band_d(p, 880, 20, 1.5), sand)
    return draw


def night(ground=None):
    def draw(p):
        S.bg_plain(p, "blue")
        if ground:
            p.region(S.wave_band_d(p, 820, 20, 1.3), ground)
    return draw


def snow(sky="sky"):
    def draw(p):
        S.bg_plain(p, sky)
        p.region(S.wave_band_d(p, 780, 24, 1.2), "white")
    return draw


def road(sky="sky"):
    def draw(p):
        S.bg_plain(p, sky)
        p.region(S.wave_band_d(p, 700, 0.01, 1), "lime")
        p.rect(-20, 770, 1064, 180, "grey")
    return draw


def space():
    def draw(p):
        S.bg_plain(p, "blue")
    return draw


def stars(spots):
    return lambda p: S.stars_sky(p, spots)


def bubbles(spots):
    def draw(p):
        for (x, y, r) in spots:
            p.circle(x, y, r, "sky")
    return draw


def seaweed(x, h, colour="green"):
    def draw(p):
        pts = [(x - 18, 900), (x - 30, 900 - h * 0.3), (x - 6, 900 - h * 0.6), (x - 20, 900 - h),
               (x + 10, 900 - h * 0.65), (x - 2, 900 - h * 0.3), (x + 18, 900)]
        p.blob(pts, colour)
    return draw


# --- the list ------------------------------------------------------------------------------------

def sub(fn, x=512, y=512, size=380, d=1, c=None, rot=0.0, flip=False):
    return lambda p: place(p, fn, x, y, size, d, c, rot, flip)


ENTRIES = [
    # level 1: one big subject, a plain background, a few big regions
    ("Beach ball", 1, [plain("sky"), sub(A.beach_ball, size=390)]),
    ("Apple", 1, [plain("yellow"), sub(A.apple, y=540, size=380)]),
    ("Heart", 1, [plain("pink"), sub(A.heart, y=530, size=400, c={"a": "red"})]),
    ("Happy star", 1, [plain("blue"), sub(A.star_face, size=400)]),
    ("Balloon", 1, [plain("sky"), sub(A.balloon, y=400, size=330)]),
    ("Sun", 1, [plain("sky"), sub(A.sun_face, size=440)]),
    ("Goldfish", 1, [plain("blue"), sub(B.fish, x=490, size=360)]),
    ("Mushroom", 1, [plain("lime"), sub(A.mushroom, y=500, size=400)]),
    ("Ice cream", 1, [plain("lime"), sub(A.ice_cream, y=560, size=340)]),
    ("Lollipop", 1, [plain("yellow"), sub(A.lollipop, y=480, size=380)]),
    ("Cherries", 1, [plain("peach"), sub(A.cherry, y=540, size=380)]),
    ("Leaf", 1, [plain("yellow"), sub(A.leaf, y=470, size=380, c={"a": "green"})]),
    ("Umbrella", 1, [plain("yellow"), sub(A.umbrella, y=500, size=380)]),
    ("Moon", 1, [plain("blue"), sub(C.moon, x=500, size=380)]),
    ("Cupcake", 1, [plain("lime"), sub(A.cupcake, y=560, size=360)]),
    ("Flower", 1, [plain("lime"), sub(A.flower, size=400, c={"petal": "pink"})]),
    # level 2: a subject in a simple place
    ("Kitten", 2, [plain("purple"), sub(B.cat, y=540, size=380)]),
    ("Ladybird", 2, [plain("lime"), sub(B.ladybug, y=560, size=340)]),
    ("Snail", 2, [meadow(sky="yellow", horizon=760), sub(B.snail, y=560, size=340, d=2)]),
    ("Tulip", 2, [plain("yellow"), sub(A.tulip, y=420, size=330, d=2)]),
    ("House", 2, [meadow(horizon=820), sub(C.house, y=520, size=360)]),
    ("Red car", 2, [road(), sub(C.car, y=640, size=380)]),
    ("Sailing boat", 2, [sea(horizon=760), sub(C.sailboat, y=640, size=360)]),
    ("Strawberry", 2, [plain("pink"), sub(A.strawberry, y=540, size=380, c={"a": "red"})]),
    ("Pear", 2, [plain("peach"), sub(A.pear, y=540, size=380, d=2)]),
    ("Present", 2, [plain("pink"), sub(A.gift, y=560, size=380)]),
    ("Teacup", 2, [plain("yellow"), sub(A.teacup, y=540, size=380, d=2)]),
    ("Kite", 2, [meadow(horizon=880, clouds=[(800, 200, 260)]), sub(A.kite, x=440, y=380, size=300)]),
    ("Cactus", 2, [meadow(sky="orange", ground="yellow", horizon=860), sub(A.cactus, y=500, size=340, d=2)]),
    ("Butterfly", 2, [plain("lime"), sub(B.butterfly, y=540, size=400)]),
    ("Turtle", 2, [meadow(sky="peach", ground="yellow", horizon=760), sub(B.turtle, x=490, y=620, size=320, d=2)]),
    ("Bluebird", 2, [plain("yellow"), sub(B.bird, x=540, y=520, size=340)]),
    ("Whale", 2, [sea(horizon=600), sub(B.whale, x=470, y=640, size=320, d=2)]),
    ("Frog", 2, [plain("yellow"), sub(B.frog, y=560, size=360)]),
    ("Penguin", 2, [snow(), sub(B.penguin, y=520, size=360)]),
    ("Bunny", 2, [plain("lime"), sub(B.bunny, y=600, size=340)]),
    ("Teddy bear", 2, [plain("pink"), sub(B.bear, y=560, size=380)]),
    ("Piglet", 2, [plain("lime"), sub(B.pig, y=540, size=380)]),
    ("Owl", 2, [plain("green"), sub(B.owl, y=520, size=360)]),
    ("Puppy", 2, [plain("yellow"), sub(B.dog, y=540, size=360)]),
    ("Crown", 2, [plain("purple"), sub(A.crown, y=540, size=380, d=2)]),
    ("Doughnut", 2, [plain("purple"), sub(A.donut, size=380)]),
    ("Watermelon", 2, [plain("yellow"), sub(A.watermelon, y=620, size=400)]),
    ("Rocket", 2, [space(), stars([(200, 200, 40), (820, 300, 34), (240, 780, 30)]), sub(C.rocket, y=470, size=320)]),
    ("Apple tree", 2, [meadow(horizon=860), sub(A.tree, y=520, size=400, d=2)]),
    ("Rainbow", 2, [plain("sky"), sub(A.rainbow, y=520, size=380)]),
    # level 3: more detail and more of the place around it
    ("Duck on the pond", 3, [meadow(horizon=620), lambda p: p.ellipse(512, 800, 420, 150, "blue"),
                             sub(B.duck, x=560, y=740, size=260, d=2)]),
    ("Busy bee", 3, [meadow(horizon=800, flowers=[(180, 860, 70, "pink"), (840, 870, 70, "purple")]),
                     sub(B.bee, x=540, y=420, size=300, d=2)]),
    ("Elephant", 3, [meadow(sky="peach", horizon=820, sun=(860, 160, 70, 10)), sub(B.elephant, x=540, y=500, size=330, d=2)]),
    ("Dinosaur", 3, [meadow(sky="yellow", horizon=740, clouds=[(820, 170, 240)]), sub(B.dinosaur, x=480, y=560, size=300, d=2)]),
    ("Steam train", 3, [hills(sky="yellow", horizon=800), sub(C.train, y=620, size=340, d=2)]),
    ("School bus", 3, [road(), sub(C.bus, y=620, size=360, d=2)]),
    ("Aeroplane", 3, [plain("sky"), lambda p: S.cloud(p, 240, 780, 300), lambda p: S.cloud(p, 800, 230, 260),
                      sub(C.plane, y=500, size=330, d=2)]),
    ("Hot-air balloon", 3, [meadow(horizon=900, clouds=[(190, 260, 240), (840, 600, 230)]),
                            sub(C.hot_air_balloon, y=430, size=300, d=2)]),
    ("Lighthouse", 3, [sea(sky="peach", horizon=760, clouds=[(780, 200, 240)]), sub(C.lighthouse, x=430, y=560, size=340, d=2)]),
    ("Castle", 3, [meadow(sky="pink", horizon=870), sub(C.castle, y=560, size=320, d=2)]),
    ("Snowman", 3, [snow(), sub(C.snowman, y=580, size=300, d=2)]),
    ("Robot", 3, [plain("yellow"), sub(C.robot, y=550, size=330, d=2)]),
    ("Pizza", 3, [plain("lime"), sub(A.pizza, y=500, size=380, d=3)]),
    ("Birthday cake", 3, [plain("purple"), sub(A.cake, y=600, size=360, d=2)]),
    ("Cat in the garden", 3, [meadow(horizon=720, flowers=[(160, 880, 66, "red")]), sub(B.cat, x=560, y=480, size=300, d=2)]),
    ("Puppy at home", 3, [plain("pink"), sub(B.dog, y=460, size=320, d=2)]),
    ("Fish and bubbles", 3, [underwater(), seaweed(160, 380), seaweed(880, 300), bubbles([(300, 180, 36), (380, 110, 24), (700, 160, 30)]),
                             sub(B.fish, x=520, y=540, size=320, d=2, c={"body": "orange", "tail": "red", "fin": "red"})]),
    ("Owl at night", 3, [night(), stars([(150, 160, 40), (860, 220, 36), (760, 80, 26)]),
                         sub(C.moon, x=190, y=820, size=120), sub(B.owl, x=560, y=520, size=320, d=2)]),
    ("Butterfly and flowers", 3, [meadow(horizon=800, flowers=[(180, 880, 70, "red"), (512, 900, 64, "purple"), (850, 880, 70, "pink")]),
                                  sub(B.butterfly, y=420, size=320, d=2, c={"wing": "blue", "wing2": "sky"})]),
    ("Mushrooms", 3, [meadow(sky="yellow", horizon=780), sub(A.mushroom, x=380, y=560, size=300, d=2),
                      sub(A.mushroom, x=760, y=700, size=180, d=1, c={"cap": "orange"})]),
    ("Frog on a lily pad", 3, [plain("blue"), lambda p: p.ellipse(512, 640, 420, 260, "green"),
                               sub(B.frog, y=560, size=260, d=2, c={"skin": "lime", "belly": "yellow"})]),
    ("Tree on a hill", 3, [hills(sun=(840, 150, 70, 10), horizon=850), sub(A.tree, y=440, size=360, d=3)]),
    ("Ladybird on a leaf", 3, [plain("peach"), sub(A.leaf, x=512, y=520, size=440, d=1, rot=-30),
                               sub(B.ladybug, x=540, y=470, size=170, d=2, rot=-30)]),
    ("Boat in the sun", 3, [sea(sky="orange", horizon=720, sun=(820, 180, 80, 10)), sub(C.sailboat, x=430, y=600, size=330, d=2)]),
    ("House and tree", 3, [meadow(horizon=820, sun=(150, 150, 70, 10)), sub(C.house, x=420, y=560, size=300, d=2),
                           sub(A.tree, x=820, y=620, size=200, d=1)]),
    ("Car in the hills", 3, [hills(sun=(160, 150, 66, 10), clouds=[(760, 200, 240)], horizon=760), lambda p: p.rect(-20, 850, 1064, 120, "grey"), sub(C.car, y=760, size=300, d=3, c={"body": "blue"})]),
    ("Three flowers", 3, [plain("peach"), sub(A.flower, x=220, y=460, size=190, d=2, c={"petal": "red"}),
                          sub(A.flower, x=512, y=340, size=210, d=2, c={"petal": "yellow", "centre": "orange"}),
                          sub(A.flower, x=800, y=460, size=190, d=2, c={"petal": "purple"})]),
    ("Party cupcake", 3, [plain("yellow"), sub(A.cupcake, y=560, size=340, d=3, c={"cup": "purple", "cream": "white"})]),
    ("Ice cream treat", 3, [plain("pink"), sub(A.ice_cream, y=570, size=330, d=3, c={"top": "white", "mid": "pink", "mid2": "yellow"})]),
    ("Tea time", 3, [plain("lime"), sub(A.teacup, x=400, y=500, size=290, d=2, c={"cup": "blue"}),
                     sub(A.donut, x=800, y=820, size=140, d=1)]),
    ("Gifts", 3, [plain("lime"), sub(A.gift, x=360, y=600, size=280, d=3),
                  sub(A.gift, x=760, y=700, size=190, d=1, c={"box": "red", "lid": "red", "ribbon": "green", "bow": "green"})]),
    # level 4: scenes and patterns with many regions
    ("Under the sea", 4, [underwater(), seaweed(120, 420), seaweed(900, 360, "lime"), bubbles([(420, 120, 30), (480, 60, 20)]),
                          sub(B.fish, x=360, y=330, size=200, d=1), sub(B.fish, x=700, y=620, size=190, d=1, flip=True,
                                                                        c={"body": "yellow", "tail": "pink", "fin": "pink", "stripe": "orange"}),
                          sub(B.snail, x=400, y=860, size=110, d=1, c={"body": "pink", "shell": "purple"})]),
    ("Garden", 4, [meadow(horizon=700, sun=(860, 150, 70, 10)), sub(A.flower, x=200, y=620, size=170, d=2, c={"petal": "red"}),
                   sub(A.tulip, x=512, y=680, size=160, d=2, c={"a": "purple", "b": "pink"}),
                   sub(A.flower, x=820, y=640, size=160, d=2, c={"petal": "orange"}),
                   sub(B.butterfly, x=380, y=250, size=140, d=1)]),
    ("Night house", 4, [night(ground="green"), stars([(120, 120, 36), (400, 90, 28), (620, 160, 32), (900, 320, 30)]),
                        sub(C.moon, x=860, y=140, size=110), sub(C.house, x=480, y=620, size=300, d=3,
                                                                   c={"glass": "yellow", "round": "yellow"})]),
    ("At the beach", 4, [sea(horizon=560, sun=(150, 150, 80, 10)), lambda p: p.region(S.wave_band_d(p, 760, 20, 1.1), "yellow"),
                         sub(A.umbrella, x=700, y=660, size=220, d=2, c={"a": "red", "b": "white"}),
                         sub(A.beach_ball, x=300, y=860, size=100, d=2), sub(C.sailboat, x=300, y=460, size=200, d=1)]),
    ("Into space", 4, [space(), stars([(150, 130, 38), (880, 820, 40), (120, 760, 30), (620, 90, 26)]),
                       sub(C.moon, x=820, y=220, size=140), sub(C.rocket, x=420, y=560, size=300, d=2)]),
    ("Forest friends", 4, [meadow(sky="yellow", horizon=600), sub(A.tree, x=220, y=440, size=240, d=2), sub(A.tree, x=820, y=400, size=220, d=1),
                           sub(A.mushroom, x=620, y=800, size=130, d=2), sub(B.snail, x=300, y=850, size=130, d=1)]),
    ("Winter day", 4, [snow(), sub(C.snowman, x=380, y=620, size=260, d=2), sub(A.tree, x=800, y=560, size=220, d=1,
                                                                               c={"leaves": "green", "trunk": "brown"}),
                       lambda p: [p.circle(x, y, 26, "white") for (x, y) in [(120, 120), (300, 260), (640, 100), (880, 300), (540, 300)]]]),
    ("Party time", 4, [plain("yellow"), sub(A.balloon, x=200, y=260, size=170, c={"a": "red"}),
                       sub(A.balloon, x=830, y=230, size=170, c={"a": "blue"}), sub(A.cake, x=512, y=620, size=270, d=3),
                       sub(A.gift, x=860, y=830, size=120, d=1)]),
    ("Up in the sky", 4, [plain("sky"), lambda p: S.cloud(p, 210, 820, 280), lambda p: S.cloud(p, 780, 120, 230),
                          sub(C.hot_air_balloon, x=320, y=380, size=220, d=3),
                          sub(C.hot_air_balloon, x=780, y=560, size=160, d=2, c={"a": "green", "b": "white"}),
                          sub(B.bird, x=700, y=860, size=130, d=1)]),
    ("Town street", 4, [road(sky="peach"), sub(C.house, x=260, y=470, size=210, d=2), sub(C.house, x=760, y=470, size=210, d=2,
                                                                             c={"wall": "pink", "roof": "blue"}),
                        sub(C.bus, x=512, y=840, size=230, d=2)]),
    ("Fruit bowl", 4, [plain("pink"), sub(A.apple, x=360, y=400, size=190, d=1), sub(A.pear, x=650, y=380, size=190, d=1),
                       sub(A.strawberry, x=510, y=540, size=150, d=1),
                       lambda p: p.region(p.path().move((180, 560)).line((844, 560)).curve((844, 760), (700, 860), (512, 860))
                                          .curve((324, 860), (180, 760), (180, 560)).close().d(), "blue"),
                       lambda p: p.rect(400, 850, 224, 40, "blue", r=12)]),
    ("Tea party", 4, [plain("yellow"), lambda p: p.rect(-20, 760, 1064, 300, "pink"), sub(A.teacup, x=290, y=640, size=220, d=2),
                      sub(A.cupcake, x=720, y=620, size=190, d=2), sub(A.donut, x=640, y=880, size=120, d=1)]),
    ("At the zoo", 4, [meadow(sky="peach", horizon=760, sun=(880, 140, 60, 10)), sub(B.elephant, x=400, y=580, size=270, d=2),
                       sub(B.bird, x=800, y=300, size=130, d=1, c={"body": "red", "wing": "orange"})]),
    ("Seaside", 4, [sea(sky="peach", horizon=640, clouds=[(520, 170, 220)]), sub(C.lighthouse, x=250, y=480, size=270, d=1),
                    sub(C.sailboat, x=720, y=600, size=210, d=1), sub(B.whale, x=640, y=880, size=170, d=1)]),
    ("Castle on a hill", 4, [hills(sky="purple", sun=(880, 140, 60, 10), horizon=860), sub(C.castle, y=540, size=250, d=2),
                             lambda p: S.cloud(p, 200, 150, 200)]),
    ("Dinosaur valley", 4, [hills(sky="orange", horizon=860), sub(A.tree, x=860, y=560, size=180, d=1),
                            sub(B.dinosaur, x=440, y=600, size=270, d=2, c={"skin": "purple", "spot": "pink", "spike": "yellow"})]),
    ("Bees and flowers", 4, [meadow(horizon=760), sub(B.bee, x=300, y=300, size=160, d=2), sub(B.bee, x=760, y=440, size=170, d=1, flip=True),
                             lambda p: [S.flower_small(p, x, 860, 80, col) for (x, col) in [(180, "red"), (512, "purple"), (840, "pink")]]]),
    ("Rainbow hills", 4, [hills(horizon=860), sub(A.rainbow, y=480, size=420, d=2), lambda p: S.sun(p, 150, 150, 70)]),
    ("Toy box", 4, [plain("lime"), sub(C.robot, x=300, y=540, size=240, d=2), sub(A.kite, x=760, y=300, size=170, d=2),
                    sub(A.beach_ball, x=760, y=760, size=150, d=2)]),
    ("Bear's picnic", 4, [meadow(horizon=600, sun=(870, 140, 64, 10)),
                          lambda p: S.checked_cloth(p, [(100, 750), (940, 750), (1044, 1044), (-20, 1044)], 5, 3, ["red", "white"]),
                          sub(B.bear, x=330, y=520, size=230, d=2), sub(A.basket, x=740, y=760, size=190, d=2)]),
    ("Bunny's carrots", 4, [meadow(sky="pink", horizon=720), sub(B.bunny, x=380, y=520, size=250, d=3),
                            lambda p: _carrots(p, [(760, 820), (880, 840)])]),
    ("Owl and moon", 4, [night(), stars([(140, 200, 32), (400, 100, 26), (880, 520, 30), (180, 600, 26)]),
                         sub(C.moon, x=760, y=220, size=150), lambda p: p.rect(-20, 780, 1064, 50, "brown", r=25),
                         sub(B.owl, x=420, y=580, size=230, d=3)]),
    ("Train in the hills", 4, [hills(sky="peach", sun=(150, 140, 60, 10), horizon=760), lambda p: p.rect(-20, 860, 1064, 30, "brown"),
                               sub(C.train, x=560, y=760, size=260, d=2)]),
    ("Flying high", 4, [plain("sky"), lambda p: S.sun(p, 850, 170, 80, face=True), lambda p: S.cloud(p, 230, 200, 250),
                        lambda p: S.cloud(p, 640, 820, 300), sub(C.plane, x=480, y=500, size=280, d=2, c={"wing": "blue", "tail": "blue"})]),
    ("Penguin on the ice", 4, [sea(horizon=700), lambda p: p.region(S.hill_d(p, 420, 640, 380), "white"),
                               sub(B.penguin, x=420, y=560, size=200, d=2), sub(B.fish, x=790, y=860, size=150, d=1)]),
    ("Flower mandala", 4, [plain("white"), sub(C.mandala, size=400, d=2)]),
    ("Star mandala", 4, [plain("purple"), sub(C.star_mandala, size=385, d=3)]),
    ("Patchwork", 4, [sub(C.quilt, size=465, d=1, c={"n": 3})]),
    ("Hearts and stars", 4, [sub(C.quilt, size=465, d=1, c={"n": 4})]),
]


def _carrots(p, spots):
    for (x, y) in spots:
        p.push(x, y, 1.6, 15)
        p.poly([(-14, -40), (14, -40), (0, 50)], "orange")
        p.blob([(0, -40), (-22, -78), (0, -66), (22, -78)], "green")
        p.pop()


def pictures():
    out = []
    for i, (title, level, layers) in enumerate(ENTRIES, 1):
        p = Picture(title, STROKE[level])
        for layer in layers:
            layer(p)
        out.append((i, title, level, p))
    return out
