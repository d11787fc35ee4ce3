"""The menu tutorial: a short loop in which a dropper drops red paint into the mixer, then a
finger brushes the red into an apple, staying inside its outline."""

import math

import ui

FPS = 12
COUNT = 36
SIZE = 512

APPLE = ("M256,92 C282,72 330,70 352,104 C380,146 370,214 340,248 C318,272 290,278 256,264 "
         "C222,278 194,272 172,248 C142,214 132,146 160,104 C182,70 230,72 256,92 Z")
# the brushing path, a zigzag over the apple
TRAIL = [(170, 120), (340, 116), (176, 160), (356, 156), (168, 200), (350, 198), (190, 240), (330, 238)]


def inner(svgtext):
    return svgtext.split("</defs>\n", 1)[1].rsplit("</svg>", 1)[0]


def ease(t):
    return 0.5 - 0.5 * math.cos(math.pi * max(0.0, min(1.0, t)))


def point_on(trail, t):
    segs = [(trail[i], trail[i + 1]) for i in range(len(trail) - 1)]
    lengths = [math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in segs]
    total = sum(lengths)
    want = t * total
    pts = [trail[0]]
    for (a, b), ln in zip(segs, lengths):
        if want >= ln:
            pts.append(b)
            want -= ln
            continue
        f = want / ln if ln else 0
        pts.append((a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f))
        break
    return pts


def frame(i):
    parts = ['<rect x="6" y="6" width="500" height="500" rx="48" fill="#fffaf0" stroke="#d9d2ee" stroke-width="6"/>']
    mixed = i >= 15
    # the apple being coloured
    parts.append('<clipPath id="apple"><path d="%s"/></clipPath>' % APPLE)
    parts.append('<path d="%s" fill="#fff"/>' % APPLE)
    if i >= 16:
        pts = point_on(TRAIL, (i - 16) / (COUNT - 17.0))
        d = "M" + " L".join("%.0f,%.0f" % q for q in pts)
        parts.append('<path clip-path="url(#apple)" d="%s" fill="none" stroke="#e53935" stroke-width="44" '
                     'stroke-linecap="round" stroke-linejoin="round"/>' % d)
    parts.append('<path d="%s" fill="none" stroke="#222" stroke-width="8"/>' % APPLE)
    parts.append('<path d="M256,92 C254,70 262,56 272,46" fill="none" stroke="#222" stroke-width="8" stroke-linecap="round"/>')
    # the mixer, bottom right, its palette red once the drop has landed
    parts.append('<g transform="translate(270 340) scale(0.62)">%s' % inner(ui.mixer_bowl()))
    parts.append('<ellipse cx="160" cy="70" rx="118" ry="36" fill="%s"/></g>' % ("#e53935" if mixed else "#f4f1fb"))
    # the dropper: home at the left, carried over the mixer, back home after the drop
    home, over = (70, 300), (305, 196)
    if i < 10:
        t = ease(i / 9.0)
    elif i < 16:
        t = 1.0
    else:
        t = 1.0 - ease((i - 16) / 6.0)
    x = home[0] + (over[0] - home[0]) * t
    y = home[1] + (over[1] - home[1]) * t
    body = inner(ui.dropper_color()).replace("#fff", "#e53935") + inner(ui.dropper_body())
    tip = inner(ui.dropper_tip())
    parts.append('<g transform="translate(%.1f %.1f) scale(0.5)">%s<g transform="translate(0 294)">%s</g></g>' % (x, y, body, tip))
    # the drop falling from the tip into the bowl
    if 10 <= i < 15:
        dy = (i - 10) / 4.0
        parts.append('<g transform="translate(%.1f %.1f) scale(0.4)">%s</g>'
                     % (over[0] + 17, over[1] + 186 + dy * 60, inner(ui.drop()).replace("#fff", "#e53935")))
    # the finger, following the brush point from below
    if i >= 16:
        fx, fy = point_on(TRAIL, (i - 16) / (COUNT - 17.0))[-1]
        parts.append('<g transform="translate(%.0f %.0f)"><circle r="14" fill="#fff" fill-opacity="0.7" stroke="#222" stroke-width="4"/>'
                     '<path d="M0,36 C-8,30 -14,40 -10,52 L6,100 L46,100 C54,80 52,60 44,50 C40,44 30,44 28,50 '
                     'C26,42 16,40 12,48 L8,40 C6,32 -2,30 0,36 Z" transform="translate(-4 0)" fill="#ffd7b5" stroke="%s" '
                     'stroke-width="5" stroke-linejoin="round"/></g>' % (fx, fy, ui.INK))
    return ui.svg(SIZE, SIZE, "".join(parts))


def frames():
    return [frame(i) for i in range(COUNT)]
