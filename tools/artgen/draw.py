"""Drawing primitives: key caps, button faces, tabs, indicators and symbols.

Everything is drawn at twice the final size and reduced by exact 2 x 2
averaging, which gives smooth edges while keeping every control on its pixel
grid. Callers pass rectangles in final pixels.
"""

from PIL import Image, ImageDraw, ImageFont

SCALE = 2

BACKGROUND = (24, 27, 33)
BAR = (32, 36, 44)
PLATE = (37, 41, 50)
PLATE_EDGE = (56, 62, 74)
PANEL = (30, 34, 41)
CAP = (50, 56, 68)
CAP_TOP = (63, 70, 85)
CAP_EDGE = (84, 93, 110)
LEGEND = (232, 235, 240)
LEGEND_DIM = (150, 157, 170)
ORANGE = (255, 130, 0)
ORANGE_DARK = (204, 98, 0)
BLUE = (40, 110, 255)
BLUE_DARK = (26, 64, 150)
GREY_FACE = (33, 36, 43)
GREY_EDGE = (52, 56, 64)
GREY_TEXT = (104, 110, 122)
GREEN = (40, 200, 90)

_fonts = {}


def font(size, bold=False):
    key = (size, bold)
    if key not in _fonts:
        name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
        _fonts[key] = ImageFont.truetype(name, size * SCALE)
    return _fonts[key]


class Canvas:
    """A picture drawn at double size; `image()` gives the final picture."""

    def __init__(self, size, fill):
        self.size = size
        self.big = Image.new("RGB", (size[0] * SCALE, size[1] * SCALE), fill)
        self.d = ImageDraw.Draw(self.big)

    def image(self):
        return self.big.resize(self.size, Image.BOX)

    # --- geometry in final pixels -------------------------------------
    @staticmethod
    def box(rect, inset=0.0):
        x, y, w, h = rect
        return [round((x + inset) * SCALE), round((y + inset) * SCALE),
                round((x + w - inset) * SCALE) - 1, round((y + h - inset) * SCALE) - 1]

    def rect(self, rect, fill, radius=0, outline=None, width=1, inset=0.0):
        b = self.box(rect, inset)
        if radius:
            self.d.rounded_rectangle(b, radius * SCALE, fill=fill, outline=outline, width=width * SCALE)
        else:
            self.d.rectangle(b, fill=fill, outline=outline, width=width * SCALE)

    def vgradient(self, rect, top, bottom, radius=0):
        """Vertical gradient clipped to a rounded rectangle."""
        x0, y0, x1, y1 = self.box(rect)
        w, h = x1 - x0 + 1, y1 - y0 + 1
        grad = Image.new("RGB", (w, h))
        gd = ImageDraw.Draw(grad)
        for i in range(h):
            t = i / max(1, h - 1)
            gd.line([(0, i), (w, i)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius * SCALE, fill=255)
        self.big.paste(grad, (x0, y0), mask)

    def text(self, rect, text, size, fill, bold=False, anchor="mm", dx=0.0, dy=0.0):
        x, y, w, h = rect
        if anchor == "mm":
            pos = ((x + w / 2 + dx) * SCALE, (y + h / 2 + dy) * SCALE)
        elif anchor == "lm":
            pos = ((x + dx) * SCALE, (y + h / 2 + dy) * SCALE)
        else:
            raise ValueError(anchor)
        self.d.text(pos, text, font=font(size, bold), fill=fill, anchor=anchor)

    def line(self, points, fill, width=1.5):
        self.d.line([(px * SCALE, py * SCALE) for px, py in points], fill=fill,
                    width=max(1, round(width * SCALE)), joint="curve")

    def polygon(self, points, fill):
        self.d.polygon([(px * SCALE, py * SCALE) for px, py in points], fill=fill)

    def ellipse(self, cx, cy, r, fill=None, outline=None, width=1.5):
        self.d.ellipse([(cx - r) * SCALE, (cy - r) * SCALE, (cx + r) * SCALE, (cy + r) * SCALE],
                       fill=fill, outline=outline, width=max(1, round(width * SCALE)))

    def arc(self, cx, cy, r, start, end, fill, width=1.5):
        self.d.arc([(cx - r) * SCALE, (cy - r) * SCALE, (cx + r) * SCALE, (cy + r) * SCALE],
                   start, end, fill=fill, width=max(1, round(width * SCALE)))


def picture_rect(rect):
    """Where a control placed at `rect` is drawn on the whole-window pictures."""
    x, y, w, h = rect
    return (x - 1, y - 1, w, h)


# ------------------------------------------------------------------ faces
def _face_colours(state):
    """(edge, top, bottom, text) of a raised face in a given state."""
    if state == "over":
        return ORANGE, (72, 78, 92), (58, 63, 76), (255, 190, 120)
    if state in ("down", "pressed"):
        return ORANGE, ORANGE, ORANGE_DARK, (255, 255, 255)
    if state == "selected":
        # Dark inside a bright edge: the program writes selected captions in blue.
        return (90, 145, 255), (34, 44, 68), (24, 32, 52), (255, 255, 255)
    if state == "disabled":
        # Flat and sunk into the panel, without the raised face's light top:
        # unlike the normal face at a glance.
        return GREY_EDGE, GREY_FACE, GREY_FACE, GREY_TEXT
    return CAP_EDGE, CAP_TOP, CAP, LEGEND


def face(cv, rect, state, radius=5):
    """A raised button face; returns the colour for anything printed on it."""
    edge, top, bottom, text = _face_colours(state)
    r = picture_rect(rect)
    cv.rect(r, edge, radius=radius)
    inner = (r[0] + 1, r[1] + 1, r[2] - 2, r[3] - 2)
    dy = 1 if state in ("down", "pressed") else 0
    cv.vgradient((inner[0], inner[1] + dy, inner[2], inner[3] - dy), top, bottom, radius=max(1, radius - 1))
    return text


def keycap(cv, rect, state, legend):
    colour = face(cv, rect, state, radius=4)
    r = picture_rect(rect)
    if state == "normal":
        # the lower lip that makes the cap look raised
        cv.rect((r[0] + 2, r[1] + r[3] - 4, r[2] - 4, 2), (40, 45, 55))
    lines = legend.split("\n")
    if len(lines) == 2:
        cv.text(r, lines[0], 9, colour if state != "normal" else LEGEND_DIM, dy=-7)
        cv.text(r, lines[1], 12, colour, bold=True, dy=6)
    elif legend:
        size = 12 if len(legend) <= 2 else 10 if len(legend) <= 5 else 9
        cv.text(r, legend, size, colour, bold=len(legend) <= 3)


def tab(cv, rect, state, grey=False):
    r = picture_rect(rect)
    if grey:
        cv.rect(r, GREY_FACE, radius=6)
        cv.rect((r[0] + 6, r[1] + r[3] - 3, r[2] - 12, 2), (60, 64, 72))
        return
    if state in ("down", "pressed", "selected"):
        cv.vgradient(r, (58, 64, 78), (46, 51, 62), radius=6)
        cv.rect((r[0] + 6, r[1] + r[3] - 4, r[2] - 12, 3), ORANGE, radius=1)
    elif state == "over":
        cv.vgradient(r, (54, 59, 71), (42, 46, 56), radius=6)
        cv.rect((r[0] + 6, r[1] + r[3] - 3, r[2] - 12, 2), (255, 170, 80))
    else:
        cv.vgradient(r, (44, 49, 59), (36, 40, 48), radius=6)
        cv.rect((r[0] + 6, r[1] + r[3] - 3, r[2] - 12, 2), (70, 77, 90))


def led(cv, rect, art, lit):
    """Indicator: a small light above a symbol. `lit` is a set of lit parts."""
    r = picture_rect(rect)
    if art == "bar":
        cv.rect(r, (255, 160, 60) if lit else (70, 76, 88), radius=3)
        return
    cv.rect(r, (30, 33, 40), radius=5, outline=(60, 66, 78))
    if art == "AB":
        for i, part in enumerate("AB"):
            cx = r[0] + r[2] * (0.3 + 0.4 * i)
            on = part in lit
            cv.ellipse(cx, r[1] + 8, 3, fill=ORANGE if on else (72, 78, 90))
            cv.text((cx - 6, r[1] + 13, 12, 14), part, 9, LEGEND if on else LEGEND_DIM, bold=True)
        return
    cx = r[0] + r[2] / 2
    cv.ellipse(cx, r[1] + 8, 3, fill=GREEN if lit else (72, 78, 90))
    cv.text((r[0], r[1] + 13, r[2], 14), art, 9, LEGEND_DIM, bold=True)


# ---------------------------------------------------------------- symbols
def symbol(cv, rect, art, colour):
    """Draws a named symbol centred in `rect` (final pixels)."""
    x, y, w, h = rect
    cx, cy = x + w / 2, y + h / 2
    s = min(w, h)
    if art == "logo":
        _logo(cv, rect, colour)
    elif art.startswith("rate:"):
        cv.text(rect, art[5:], 11, colour, bold=True, dy=-5)
        cv.text(rect, "Hz", 8, colour, dy=7)
    elif art == "close":
        k = s * 0.22
        cv.line([(cx - k, cy - k), (cx + k, cy + k)], colour, 2)
        cv.line([(cx - k, cy + k), (cx + k, cy - k)], colour, 2)
    elif art == "minimize":
        cv.line([(cx - s * 0.22, cy + s * 0.12), (cx + s * 0.22, cy + s * 0.12)], colour, 2)
    elif art == "menu":
        for dy in (-0.18, 0, 0.18):
            cv.line([(cx - s * 0.22, cy + s * dy), (cx + s * 0.22, cy + s * dy)], colour, 2)
    elif art == "help":
        cv.text(rect, "?", 14, colour, bold=True)
    elif art == "globe":
        r = s * 0.3
        cv.ellipse(cx, cy, r, outline=colour, width=1.5)
        cv.d.ellipse([(cx - r * 0.45) * SCALE, (cy - r) * SCALE, (cx + r * 0.45) * SCALE, (cy + r) * SCALE],
                     outline=colour, width=round(1.5 * SCALE))
        cv.line([(cx - r, cy), (cx + r, cy)], colour, 1.5)
    elif art == "chat":
        r = s * 0.28
        cv.rect((cx - r, cy - r * 0.8, 2 * r, 1.5 * r), None, radius=4, outline=colour, width=1)
        cv.polygon([(cx - r * 0.5, cy + r * 0.6), (cx - r * 0.7, cy + r * 1.1), (cx - r * 0.05, cy + r * 0.6)], colour)
    elif art == "switch":
        r = s * 0.26
        cv.arc(cx, cy, r, 200, 520, colour, 2)
        cv.polygon([(cx + r - 4, cy - 1), (cx + r + 4, cy - 1), (cx + r, cy + 4)], colour)
    elif art == "flip":
        cv.polygon([(cx - 4, cy - 1), (cx + 4, cy - 1), (cx, cy - 6)], colour)
        cv.polygon([(cx - 4, cy + 1), (cx + 4, cy + 1), (cx, cy + 6)], colour)
    elif art == "plus":
        k = s * 0.25
        cv.line([(cx - k, cy), (cx + k, cy)], colour, 2)
        cv.line([(cx, cy - k), (cx, cy + k)], colour, 2)
    elif art == "minus":
        cv.line([(cx - s * 0.25, cy), (cx + s * 0.25, cy)], colour, 2)
    elif art == "trash":
        k = s * 0.2
        cv.line([(cx - k * 1.3, cy - k), (cx + k * 1.3, cy - k)], colour, 1.5)
        cv.line([(cx - k * 0.4, cy - k * 1.4), (cx + k * 0.4, cy - k * 1.4)], colour, 1.5)
        cv.polygon([(cx - k, cy - k * 0.6), (cx + k, cy - k * 0.6), (cx + k * 0.8, cy + k * 1.4),
                    (cx - k * 0.8, cy + k * 1.4)], colour)
    elif art in ("top", "up", "down", "bottom"):
        k = s * 0.22
        sign = -1 if art in ("top", "up") else 1
        cv.polygon([(cx - k, cy - sign * k * 0.4), (cx + k, cy - sign * k * 0.4), (cx, cy + sign * k * 0.8)], colour)
        if art in ("top", "bottom"):
            yb = cy + sign * k * 1.2
            cv.line([(cx - k, yb), (cx + k, yb)], colour, 2)
    elif art == "eraser":
        k = s * 0.22
        cv.polygon([(cx - k * 1.2, cy + k * 0.2), (cx + k * 0.2, cy - k * 1.2), (cx + k * 1.2, cy - k * 0.2),
                    (cx - k * 0.2, cy + k * 1.2)], colour)
        cv.line([(cx - k * 0.2, cy + k * 1.3), (cx + k * 1.3, cy + k * 1.3)], colour, 1.5)
    elif art == "keyboard":
        kw, kh = s * 0.62, s * 0.4
        cv.rect((cx - kw / 2, cy - kh / 2, kw, kh), None, radius=2, outline=colour, width=1)
        for row in range(2):
            for col in range(4):
                cv.rect((cx - kw / 2 + 2.5 + col * (kw - 5) / 4, cy - kh / 2 + 2.5 + row * 3.2, 1.6, 1.6), colour)
        cv.line([(cx - kw * 0.25, cy + kh * 0.28), (cx + kw * 0.25, cy + kh * 0.28)], colour, 1.2)
    elif art == "title":
        cv.ellipse(cx, cy, s * 0.42, fill=(44, 49, 60))
        symbol(cv, (x + 4, y + 4, w - 8, h - 8), "keyboard", colour)
    elif art == "newfile":
        _page(cv, cx, cy, s, colour)
        cv.line([(cx - 3, cy + 2), (cx + 3, cy + 2)], colour, 1.5)
        cv.line([(cx, cy - 1), (cx, cy + 5)], colour, 1.5)
    elif art == "folder":
        k = s * 0.26
        cv.polygon([(cx - k * 1.3, cy - k * 0.9), (cx - k * 0.3, cy - k * 0.9), (cx, cy - k * 0.5),
                    (cx + k * 1.3, cy - k * 0.5), (cx + k * 1.3, cy + k), (cx - k * 1.3, cy + k)], colour)
    elif art == "check":
        k = s * 0.22
        cv.line([(cx - k * 1.2, cy), (cx - k * 0.3, cy + k), (cx + k * 1.3, cy - k)], colour, 2.2)
    elif art == "apply":
        k = s * 0.2
        cv.line([(cx - k * 1.3, cy + k * 0.1), (cx - k * 0.5, cy + k * 0.9), (cx + k * 0.6, cy - k * 0.3)], colour, 2)
        cv.arc(cx, cy, k * 1.7, 300, 600, colour, 1.5)
    elif art.startswith("side:"):
        symbol(cv, (x + w - h, y, h, h), art[5:], colour)
    else:
        raise ValueError("unknown symbol " + art)


def _page(cv, cx, cy, s, colour):
    k = s * 0.25
    cv.line([(cx - k, cy - k * 1.3), (cx + k * 0.4, cy - k * 1.3), (cx + k, cy - k * 0.7),
             (cx + k, cy + k * 1.3), (cx - k, cy + k * 1.3), (cx - k, cy - k * 1.3)], colour, 1.3)


def _logo(cv, rect, colour):
    x, y, w, h = rect
    # a stylised key cap with a spark, then the word mark
    m = h * 0.7
    kx, ky = x + 6, y + (h - m) / 2
    cv.rect((kx, ky, m, m), None, radius=6, outline=colour, width=2)
    cv.polygon([(kx + m * 0.55, ky + m * 0.18), (kx + m * 0.3, ky + m * 0.55), (kx + m * 0.5, ky + m * 0.55),
                (kx + m * 0.42, ky + m * 0.84), (kx + m * 0.72, ky + m * 0.42), (kx + m * 0.52, ky + m * 0.42)], ORANGE)
    cv.text((kx + m + 8, y, w - m - 14, h), "TAVREL", 17, colour, bold=True, anchor="lm")
