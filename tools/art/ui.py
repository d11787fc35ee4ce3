"""UI art as SVG: nine-slice panels and buttons, icons (white, tinted or placed on coloured round
buttons), stars, the dropper and mixer parts, the menu background, messages, logo and icons."""

import math

FONT = "Comfortaa"
INK = "#3b2f5c"  # the outline colour of coloured UI art: a deep plum reads softer than black

# Nine-slice borders in pixels, [left, bottom, right, top].
SLICES = {"panel": [40, 40, 40, 40], "button": [36, 44, 36, 36], "pill": [48, 48, 48, 48]}


def svg(w, h, body, defs=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>%s</defs>\n%s\n</svg>\n' % (w, h, w, h, defs, body))


def star_points(cx, cy, r1, r2, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append("%.1f,%.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


def heart_path(cx, cy, s):
    return ("M{0},{1} C{2},{3} {4},{5} {4},{6} C{4},{7} {8},{9} {0},{10} C{11},{9} {12},{7} {12},{6} "
            "C{12},{5} {13},{3} {0},{1} Z").format(
        cx, cy + 0.9 * s, cx - 0.25 * s, cy + 0.6 * s, cx - s, cy + 0.2 * s, cy - 0.3 * s, cy - 0.85 * s,
        cx - 0.3 * s, cy - 1.0 * s, cy - 0.5 * s, cx + 0.3 * s, cx + s, cx + 0.25 * s)


# --- icons: white glyphs on 128 x 128 ---------------------------------------------------------------

W = 'fill="#fff"'
WS = 'fill="none" stroke="#fff" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"'


def icon(body):
    return svg(128, 128, body)


def speaker(extra):
    return icon('<path %s d="M22,50 h20 l26,-22 v72 l-26,-22 h-20 z"/>%s' % (W, extra))


def note(extra):
    return icon('<path %s d="M52,24 L104,14 V84"/><circle %s cx="38" cy="94" r="16"/><circle %s cx="90" cy="84" r="16"/>'
                '<path %s d="M52,94 V24"/>%s' % (WS, W, W, WS, extra))


SLASH = '<path d="M22,22 L106,106" fill="none" stroke="#fff" stroke-width="14" stroke-linecap="round"/>'


def gear():
    # eight square teeth round a ring: the grown-ups' settings
    teeth = "".join('<rect %s x="54" y="8" width="20" height="26" rx="5" transform="rotate(%d 64 64)"/>' % (W, a)
                    for a in range(0, 360, 45))
    return icon(teeth + '<circle cx="64" cy="64" r="34" fill="#fff"/><circle cx="64" cy="64" r="14" fill="#000" fill-opacity="0.35"/>')


def brush_glyph(scale=1.0, dx=0, dy=0):
    """A round brush leaning right, its tip at the bottom left."""
    return ('<g transform="translate(%g %g) scale(%g) rotate(40 64 64)"><rect %s x="54" y="10" width="20" height="56" rx="10"/>'
            '<rect %s x="50" y="62" width="28" height="14" rx="3"/>'
            '<path %s d="M64,76 C80,80 80,98 64,112 C48,98 48,80 64,76 Z"/></g>' % (dx, dy, scale, W, W, W))


def brush_free():
    """Brush mode off: the brush and a loose wavy stroke that goes where it likes."""
    return icon(brush_glyph(0.8, 30, -6) + '<path %s d="M12,104 C30,84 44,120 62,100 C76,86 90,112 112,96"/>'
                % WS.replace('14', '10'))


def brush_inside():
    """Brush mode on: a bold outline with the paint kept inside it, and the brush at work there."""
    return icon('<circle cx="64" cy="64" r="52" fill="none" stroke="#fff" stroke-width="10"/>'
                '<clipPath id="in"><circle cx="64" cy="64" r="40"/></clipPath>'
                '<path clip-path="url(#in)" d="M14,84 C40,64 70,100 118,70" fill="none" stroke="#fff" stroke-opacity="0.55" '
                'stroke-width="22" stroke-linecap="round"/>' + brush_glyph(0.62, 30, 12))


def sparkle(cx, cy, r):
    """A four-pointed twinkle: curved sides that pinch to the points."""
    k = r * 0.18
    return ('<path %s d="M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z"/>'
            % (W, cx, cy - r, cx + k, cy - k, cx + r, cy, cx + k, cy + k, cx, cy + r, cx - k, cy + k, cx - r, cy,
               cx - k, cy - k, cx, cy - r))


def bucket():
    """A paint bucket tipped to the right, its handle up, paint pouring from its lip into a puddle."""
    return icon('<g transform="rotate(-28 56 64)">'
                '<path %s d="M22,44 H86 L78,104 C76,110 70,112 64,112 H44 C38,112 32,110 30,104 Z"/>'
                '<path fill="none" stroke="#fff" stroke-width="8" stroke-linecap="round" d="M26,44 C26,10 82,10 82,44"/>'
                '<ellipse cx="54" cy="44" rx="32" ry="8" fill="#000" fill-opacity="0.3"/></g>'
                '<path %s d="M96,30 C104,40 112,56 112,72 C112,84 104,88 100,80 C98,70 96,50 90,36 Z"/>'
                '<ellipse %s cx="102" cy="112" rx="20" ry="8"/>' % (W, W, W))


ICONS = {
    "icon_back": icon('<path %s d="M78,24 L38,64 L78,104"/>' % WS),
    "icon_next": icon('<path %s d="M50,24 L90,64 L50,104"/>' % WS),
    "icon_home": icon('<path %s d="M64,18 L112,60 H98 V108 H74 V80 H54 V108 H30 V60 H16 Z"/>' % W),
    "icon_music_on": note(""),
    "icon_music_off": note(SLASH),
    "icon_sound_on": speaker('<path %s d="M84,46 C92,54 92,74 84,82"/><path %s d="M96,34 C112,50 112,78 96,94"/>'
                             % (WS.replace('14', '10'), WS.replace('14', '10'))),
    "icon_sound_off": speaker('<path %s d="M86,48 L110,80 M110,48 L86,80"/>' % WS.replace('14', '11')),
    # brush modes: paint anywhere, and paint inside the lines
    "icon_brush_0": brush_free(),
    "icon_brush_1": brush_inside(),
    # take the last stroke back: an arrow that turns back on itself
    "icon_undo": icon('<path %s d="M44,50 H80 C98,50 110,62 110,78 C110,94 98,106 80,106 H52"/>'
                      '<polygon %s points="14,50 50,20 50,80"/>' % (WS, W)),
    # view the finished picture: an eye
    "icon_view": icon('<path %s d="M10,64 C34,26 94,26 118,64 C94,102 34,102 10,64 Z"/><circle %s cx="64" cy="64" r="20"/>'
                      % (WS.replace('14', '11'), W)),
    # invite a friend to the game: a paper plane taking off
    "icon_invite": icon('<polygon %s stroke="#fff" stroke-width="6" stroke-linejoin="round" points="12,62 116,16 84,112 60,80"/>'
                        '<path fill="none" stroke="#000" stroke-opacity="0.3" stroke-width="8" stroke-linecap="round" d="M60,80 L116,16"/>'
                        % W),
    "icon_reset_view": icon('<path %s d="M24,46 V24 H46 M82,24 H104 V46 M104,82 V104 H82 M46,104 H24 V82"/>'
                            '<circle %s cx="64" cy="64" r="14"/>' % (WS, W)),
    "icon_help": icon('<path %s d="M44,44 C44,20 86,20 86,44 C86,60 64,60 64,78"/><circle %s cx="64" cy="102" r="9"/>' % (WS, W)),
    # hints: a paint bucket pouring (fill a region), sparkles (blink what is left), "123" (number the regions)
    "icon_hint_0": bucket(),
    "icon_hint_1": icon(sparkle(58, 62, 44) + sparkle(100, 26, 16) + sparkle(100, 100, 12)),
    "icon_hint_2": icon('<text x="62" y="88" text-anchor="middle" font-family="%s" font-weight="bold" font-size="64" '
                        'letter-spacing="-4" %s>123</text>' % (FONT, W)),
    "icon_share": icon('<circle %s cx="94" cy="30" r="16"/><circle %s cx="34" cy="64" r="16"/><circle %s cx="94" cy="98" r="16"/>'
                       '<path %s d="M94,30 L34,64 L94,98"/>' % (W, W, W, WS.replace('14', '10'))),
    "icon_download": icon('<path %s d="M64,16 V76 M40,54 L64,78 L88,54 M22,90 V108 H106 V90"/>' % WS),
    "icon_rate": icon('<polygon %s stroke="#fff" stroke-width="8" stroke-linejoin="round" points="%s"/>' % (W, star_points(64, 68, 54, 24))),
    "icon_like": icon('<path %s d="%s"/>' % (W, heart_path(64, 62, 48))),
    "icon_restart": icon('<path %s d="M96,70 A34,34 0 1 1 84,36"/><polygon %s points="72,16 108,28 82,56"/>' % (WS, W)),
    "icon_close": icon('<path %s d="M32,32 L96,96 M96,32 L32,96"/>' % WS.replace('14', '16')),
    "icon_video": icon('<rect %s x="12" y="30" width="78" height="68" rx="14"/><polygon %s points="92,52 118,36 118,92 92,76"/>'
                       '<polygon fill="#000" fill-opacity="0.35" points="40,46 68,64 40,82"/>' % (W, W)),
    "icon_parents": gear(),
    "icon_tick": icon('<path %s d="M26,66 L52,92 L104,36"/>' % WS.replace('14', '18')),
    "icon_clear": icon('<path %s d="M40,40 H88 L82,110 H46 Z"/><rect %s x="30" y="26" width="68" height="12" rx="6"/>'
                       '<rect %s x="54" y="14" width="20" height="14" rx="5"/>' % (W, W, W)),
}


# --- panels, buttons, shapes ------------------------------------------------------------------------

def panel():
    return svg(128, 128, '<rect x="4" y="4" width="120" height="120" rx="36" fill="#fff" stroke="#d9d2ee" stroke-width="6"/>')


def button():
    # white so the game can tint it; the lower lip is a darker band that keeps its shade when tinted
    return svg(128, 128, '<rect x="2" y="10" width="124" height="116" rx="32" fill="#c9c9c9"/>'
                         '<rect x="2" y="2" width="124" height="112" rx="32" fill="#fff"/>'
                         '<rect x="14" y="12" width="100" height="26" rx="13" fill="#fff" opacity="0.6"/>')


def button_round():
    return svg(160, 160, '<circle cx="80" cy="86" r="72" fill="#c9c9c9"/><circle cx="80" cy="78" r="72" fill="#fff"/>')


def pill():
    return svg(128, 128, '<rect x="0" y="0" width="128" height="128" rx="64" fill="#2d2545" fill-opacity="0.88"/>')


def circle():
    return svg(128, 128, '<circle cx="64" cy="64" r="62" fill="#fff"/>')


def white():
    return svg(16, 16, '<rect width="16" height="16" fill="#fff"/>')


def star(filled):
    fill = "url(#g)" if filled else "#e9e4f5"
    defs = '<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe25a"/><stop offset="1" stop-color="#ffa726"/></linearGradient>'
    return svg(160, 160, '<polygon fill="%s" stroke="%s" stroke-width="9" stroke-linejoin="round" points="%s"/>'
               % (fill, INK if filled else "#b9b0d6", star_points(80, 86, 72, 34)), defs)


def lock():
    return svg(128, 128, '<path d="M40,58 V42 C40,14 88,14 88,42 V58" fill="none" stroke="%s" stroke-width="14"/>'
                         '<path d="M40,58 V42 C40,14 88,14 88,42 V58" fill="none" stroke="#cfd8dc" stroke-width="6"/>'
                         '<rect x="24" y="54" width="80" height="62" rx="14" fill="#ffca28" stroke="%s" stroke-width="6"/>'
                         '<circle cx="64" cy="80" r="9" fill="%s"/><rect x="60" y="84" width="8" height="18" rx="4" fill="%s"/>'
                         % (INK, INK, INK, INK))


def loading_indicator():
    dots = []
    for i in range(8):
        a = math.radians(-90 + 45 * i)
        dots.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#fff" fill-opacity="%.2f"/>'
                    % (64 + 44 * math.cos(a), 64 + 44 * math.sin(a), 6 + i * 0.9, 0.3 + 0.7 * i / 7))
    return svg(128, 128, "".join(dots))


# --- dropper and mixer ------------------------------------------------------------------------------
# The three dropper images share one 120 x 300 frame so they stack exactly: the colour part (white,
# tinted) under the body (bulb and glass), and the tip below the body's bottom edge.

def dropper_body():
    return svg(120, 300, '<path d="M30,110 C14,110 14,8 60,8 C106,8 106,110 90,110 Z" fill="#7e57c2" stroke="%s" stroke-width="6"/>'
                         '<path d="M38,40 C38,26 48,20 54,20" fill="none" stroke="#fff" stroke-opacity="0.6" stroke-width="8" stroke-linecap="round"/>'
                         '<rect x="22" y="106" width="76" height="26" rx="10" fill="#b39ddb" stroke="%s" stroke-width="6"/>'
                         '<rect x="34" y="130" width="52" height="164" rx="14" fill="#fff" fill-opacity="0.25" stroke="%s" stroke-width="6"/>'
                         '<rect x="44" y="146" width="8" height="120" rx="4" fill="#fff" fill-opacity="0.7"/>' % (INK, INK, INK))


def dropper_color():
    return svg(120, 300, '<rect x="37" y="170" width="46" height="121" rx="11" fill="#fff"/>')


def dropper_tip():
    return svg(120, 80, '<path d="M40,0 H80 L66,64 C64,74 56,74 54,64 Z" fill="#fff" fill-opacity="0.55" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % INK)


def mixer_bowl():
    return svg(320, 220, '<ellipse cx="160" cy="70" rx="150" ry="52" fill="#e3dcf5" stroke="%s" stroke-width="7"/>'
                         '<path d="M12,74 C20,170 80,212 160,212 C240,212 300,170 308,74 C290,110 230,124 160,124 C90,124 30,110 12,74 Z" '
                         'fill="#fff" stroke="%s" stroke-width="7" stroke-linejoin="round"/>'
                         '<path d="M40,130 C60,170 100,186 140,190" fill="none" stroke="#e3dcf5" stroke-width="10" stroke-linecap="round"/>'
                         % (INK, INK))


def mixer_palette():
    return svg(256, 256, '<circle cx="128" cy="128" r="126" fill="#fff"/>')


def drop():
    return svg(64, 96, '<path d="M32,2 C44,30 62,48 62,66 C62,84 48,94 32,94 C16,94 2,84 2,66 C2,48 20,30 32,2 Z" fill="#fff"/>')


# --- larger art -------------------------------------------------------------------------------------

def menu_background():
    import random
    rnd = random.Random(7)
    shapes = []
    cols = ["#ffffff", "#ffe082", "#f8bbd0", "#b3e5fc", "#c5e1a5", "#d1c4e9"]
    for i in range(46):
        x, y = rnd.uniform(0, 1080), rnd.uniform(0, 1920)
        c = cols[i % len(cols)]
        kind = i % 3
        op = 0.55
        if kind == 0:
            shapes.append('<circle cx="%.0f" cy="%.0f" r="%.0f" fill="%s" fill-opacity="%.2f"/>' % (x, y, rnd.uniform(14, 40), c, op))
        elif kind == 1:
            shapes.append('<polygon fill="%s" fill-opacity="%.2f" points="%s"/>' % (c, op, star_points(x, y, rnd.uniform(20, 42), rnd.uniform(9, 16))))
        else:
            shapes.append('<path fill="%s" fill-opacity="%.2f" d="%s"/>' % (c, op, heart_path(x, y, rnd.uniform(16, 30))))
    defs = ('<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd3ff"/>'
            '<stop offset="0.55" stop-color="#c7b8ff"/><stop offset="1" stop-color="#ffc1dc"/></linearGradient>')
    return svg(1080, 1920, '<rect width="1080" height="1920" fill="url(#bg)"/>' + "".join(shapes), defs)


def text_art(w, h, text, size, fill, outline, extra=""):
    return ('<text x="%d" y="%d" text-anchor="middle" font-family="%s" font-weight="bold" font-size="%d" '
            'fill="%s" stroke="%s" stroke-width="%d" stroke-linejoin="round" paint-order="stroke">%s</text>%s'
            % (w // 2, int(h * 0.68), FONT, size, fill, outline, max(6, size // 9), text, extra))


def title():
    letters = "Huebrush"
    cols = ["#e53935", "#fb8c00", "#fdd835", "#43a047", "#1e88e5", "#8e24aa", "#f06292", "#ff7043"]
    spans = "".join('<tspan fill="%s">%s</tspan>' % (cols[i % len(cols)], ch) for i, ch in enumerate(letters))
    body = ('<text x="450" y="170" text-anchor="middle" font-family="%s" font-weight="bold" font-size="170" '
            'stroke="%s" stroke-width="22" stroke-linejoin="round" paint-order="stroke">%s</text>' % (FONT, INK, spans))
    return svg(900, 240, body)


def message(text, fill):
    return svg(900, 260, '<rect x="20" y="40" width="860" height="190" rx="95" fill="%s" stroke="%s" stroke-width="10"/>'
               % (fill, INK) + text_art(900, 280, text, 112, "#fff", INK))


def game_icon():
    body = ('<rect x="16" y="16" width="480" height="480" rx="110" fill="url(#g)"/>'
            '<path d="M110,360 C70,250 150,120 270,120 C380,120 430,210 400,280 C380,330 320,310 300,340 '
            'C280,380 320,410 280,430 C220,460 140,440 110,360 Z" fill="#fff" stroke="%s" stroke-width="12"/>'
            '<circle cx="200" cy="220" r="34" fill="#e53935"/><circle cx="290" cy="190" r="30" fill="#fdd835"/>'
            '<circle cx="360" cy="240" r="28" fill="#1e88e5"/><circle cx="180" cy="330" r="32" fill="#43a047"/>'
            '<g transform="rotate(38 256 256)"><rect x="330" y="40" width="46" height="230" rx="20" fill="#ff8a65" stroke="%s" stroke-width="12"/>'
            '<rect x="322" y="262" width="62" height="44" rx="8" fill="#cfd8dc" stroke="%s" stroke-width="12"/>'
            '<path d="M326,304 H380 C384,360 360,400 353,420 C346,400 322,360 326,304 Z" fill="#8e24aa" stroke="%s" stroke-width="12" stroke-linejoin="round"/></g>'
            % (INK, INK, INK, INK))
    defs = ('<linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#7ecbff"/>'
            '<stop offset="1" stop-color="#b388ff"/></linearGradient>')
    return svg(512, 512, body, defs)


def promo_badge():
    return svg(128, 64, '<rect x="3" y="3" width="122" height="58" rx="29" fill="#ff7043" stroke="#fff" stroke-width="6"/>'
               + text_art(128, 70, "AD", 36, "#fff", "#ff7043"))


# --- painting-tutorial pages (800 x 600): brush inside the lines, mix with droppers, earn stars ------

def toggle_badge(cx, cy):
    """The painting screen's inside-the-lines button as the tutorial shows it, switched on, with
    a pointer to the ball."""
    glyph = brush_inside().split("</defs>\n", 1)[1].rsplit("</svg>", 1)[0].replace('id="in"', 'id="tin"').replace("url(#in)", "url(#tin)")
    return ('<circle cx="%d" cy="%d" r="74" fill="#59d99e" stroke="%s" stroke-width="8"/>'
            '<g transform="translate(%d %d) scale(0.9)">%s</g>'
            '<path d="M%d,%d C%d,%d %d,%d %d,%d" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round" stroke-dasharray="4 18"/>'
            % (cx, cy, INK, cx - 58, cy - 58, glyph, cx + 70, cy + 40, cx + 110, cy + 90, cx + 130, cy + 120, cx + 150, cy + 150, INK))


def tutorial_page(k):
    frame = '<rect x="10" y="10" width="780" height="580" rx="50" fill="#fffaf0" stroke="#d9d2ee" stroke-width="8"/>'
    if k == 0:
        body = ('<circle cx="400" cy="300" r="170" fill="#fff" stroke="#222" stroke-width="12"/>'
                '<clipPath id="c"><circle cx="400" cy="300" r="164"/></clipPath>'
                '<path clip-path="url(#c)" d="M220,220 C320,180 480,200 590,240 M210,300 C330,260 470,280 600,320 M230,380 C330,350 440,360 520,380" '
                'fill="none" stroke="#e53935" stroke-width="56" stroke-linecap="round"/>'
                '<circle cx="400" cy="300" r="170" fill="none" stroke="#222" stroke-width="12"/>'
                '<circle cx="540" cy="380" r="22" fill="#fff" stroke="#222" stroke-width="6"/>'
                '<path d="M560,470 C540,430 530,400 540,390 C552,380 566,396 572,412 L578,380 C580,360 604,362 604,384 L606,420 '
                'C630,420 640,440 636,470 C630,520 600,540 580,540 Z" fill="#ffd7b5" stroke="%s" stroke-width="8" stroke-linejoin="round"/>' % INK
                + toggle_badge(110, 110))
    elif k == 1:
        body = (mixer_bowl().split("</defs>\n", 1)[1].rsplit("</svg>", 1)[0].replace('<ellipse', '<g transform="translate(300 330)"><ellipse', 1)
                + '<ellipse cx="160" cy="70" rx="120" ry="36" fill="#fb8c00"/></g>'
                '<g transform="translate(180 40) rotate(-20 60 150)">' + dropper_color().split("</defs>\n", 1)[1].rsplit("</svg>", 1)[0].replace('#fff', '#e53935')
                + dropper_body().split("</defs>\n", 1)[1].rsplit("</svg>", 1)[0] + '</g>'
                '<g transform="translate(500 40) rotate(20 60 150)">' + dropper_color().split("</defs>\n", 1)[1].rsplit("</svg>", 1)[0].replace('#fff', '#fdd835')
                + dropper_body().split("</defs>\n", 1)[1].rsplit("</svg>", 1)[0] + '</g>')
    else:
        stars = "".join('<polygon fill="#ffc53d" stroke="%s" stroke-width="10" stroke-linejoin="round" points="%s"/>'
                        % (INK, star_points(x, y, 86, 40)) for (x, y) in [(200, 330), (400, 270), (600, 330)])
        body = stars + ('<circle cx="400" cy="500" r="50" fill="#fff" stroke="%s" stroke-width="8"/>'
                        '<path d="M400,500 V466 M400,500 L426,512" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % (INK, INK))
    return svg(800, 600, frame + body)


def promos():
    """Icons of two other apps of ours, in the order of the promotion list: a jigsaw puzzle game
    and a dot-to-dot drawing game."""
    puzzle = svg(256, 256, '<rect x="8" y="8" width="240" height="240" rx="56" fill="#43a047"/>'
                           '<path d="M60,70 H104 C100,40 152,40 148,70 H192 V114 C222,110 222,162 192,158 V200 H148 C152,170 100,170 104,200 H60 Z" '
                           'fill="#fdd835" stroke="%s" stroke-width="10" stroke-linejoin="round"/>' % INK)
    pts = [(70, 180), (100, 80), (128, 140), (156, 80), (186, 180)]
    dots = "".join('<circle cx="%d" cy="%d" r="13" fill="#fff" stroke="%s" stroke-width="6"/>' % (x, y, INK) for (x, y) in pts)
    path = "M" + " L".join("%d,%d" % q for q in pts)
    dotdot = svg(256, 256, '<rect x="8" y="8" width="240" height="240" rx="56" fill="#1e88e5"/>'
                           '<path d="%s" fill="none" stroke="#fdd835" stroke-width="12" stroke-dasharray="18 12" stroke-linecap="round"/>%s'
                           % (path, dots))
    return [puzzle, dotdot]


def all_ui():
    out = dict(ICONS)
    out.update({
        "panel": panel(), "button": button(), "button_round": button_round(), "pill": pill(), "circle": circle(),
        "white": white(), "star_empty": star(False), "star_filled": star(True), "lock": lock(),
        "loading_indicator": loading_indicator(), "dropper_body": dropper_body(), "dropper_color": dropper_color(),
        "dropper_tip": dropper_tip(), "mixer_bowl": mixer_bowl(), "mixer_palette": mixer_palette(), "drop": drop(),
        "menu_background": menu_background(), "msg_success": message("Well done!", "#43a047"),
        "msg_try_again": message("Try again!", "#fb8c00"), "game_icon": game_icon(), "promo_badge": promo_badge(),
        "title": title(),
    })
    for k in range(3):
        out["tutorial_%d" % k] = tutorial_page(k)
    return out
