"""Bitmaps of the lighting panel: lamp, direction and tool pictures, the two
sliders drawn at each of their six positions, colour swatches and the ten
frames of the progress picture. Their sizes are those of the controls in the
layout table, so a picture fills its control exactly."""

import draw
import layout
from draw import Canvas

STEPS = 6


def _tile(size, selected):
    cv = Canvas(size, draw.PANEL)
    rect = (0, 0) + size
    if selected:
        cv.rect(rect, (60, 45, 32), radius=5, outline=draw.ORANGE)
        return cv, draw.ORANGE
    cv.rect(rect, (44, 49, 59), radius=5, outline=(72, 80, 95))
    return cv, draw.LEGEND_DIM


def _arrow_tile(size, direction, selected):
    cv, colour = _tile(size, selected)
    w, h = size
    cx, cy = w / 2, h / 2
    shapes = {
        "left": [(cx + 4, cy - 6), (cx + 4, cy + 6), (cx - 5, cy)],
        "right": [(cx - 4, cy - 6), (cx - 4, cy + 6), (cx + 5, cy)],
        "up": [(cx - 6, cy + 4), (cx + 6, cy + 4), (cx, cy - 5)],
        "down": [(cx - 6, cy - 4), (cx + 6, cy - 4), (cx, cy + 5)],
    }
    if direction == "spread":
        cv.polygon([(cx - 3, cy - 5), (cx - 3, cy + 5), (cx - 10, cy)], colour)
        cv.polygon([(cx + 3, cy - 5), (cx + 3, cy + 5), (cx + 10, cy)], colour)
    elif direction == "converge":
        cv.polygon([(cx - 10, cy - 5), (cx - 10, cy + 5), (cx - 3, cy)], colour)
        cv.polygon([(cx + 10, cy - 5), (cx + 10, cy + 5), (cx + 3, cy)], colour)
    else:
        cv.polygon(shapes[direction], colour)
    return cv.image()


def _tool_tile(size, tool, selected):
    cv, colour = _tile(size, selected)
    w, h = size
    if tool == "pen":
        cv.line([(w / 2 - 6, h / 2 + 6), (w / 2 + 6, h / 2 - 6)], colour, 3)
        cv.polygon([(w / 2 - 8, h / 2 + 8), (w / 2 - 7, h / 2 + 4), (w / 2 - 4, h / 2 + 7)], colour)
    else:
        draw.symbol(cv, (0, 0, w, h), "eraser", colour)
    return cv.image()


def _set_tile(size, selected):
    cv, colour = _tile(size, selected)
    w, h = size
    for row in range(2):
        for col in range(4):
            cv.rect((w / 2 - 9 + col * 5, h / 2 - 5 + row * 6, 3, 3), colour)
    return cv.image()


def _lamp(size, on):
    cv = Canvas(size, draw.PANEL)
    w, h = size
    cx = w / 2
    if on:
        cv.ellipse(cx, h * 0.42, h * 0.36, fill=(80, 52, 20))
    cv.ellipse(cx, h * 0.4, h * 0.22, fill=draw.ORANGE if on else (70, 76, 88))
    cv.rect((cx - h * 0.1, h * 0.6, h * 0.2, h * 0.14), draw.LEGEND_DIM, radius=1)
    cv.line([(cx - h * 0.1, h * 0.8), (cx + h * 0.1, h * 0.8)], draw.LEGEND_DIM, 1.5)
    return cv.image()


def _slider(size, position, kind):
    """The whole slider with its knob at `position` (0 = left end)."""
    cv = Canvas(size, draw.PANEL)
    w, h = size
    left, right = 10, w - 10
    knob_x = left + (right - left) * position / (STEPS - 1)
    cv.rect((left, h / 2 - 2, right - left, 4), (58, 64, 77), radius=2)
    if kind == "brightness":
        cv.rect((left, h / 2 - 2, knob_x - left, 4), draw.ORANGE, radius=2)
    for i in range(STEPS):
        tx = left + (right - left) * i / (STEPS - 1)
        cv.rect((tx - 0.5, h - 5, 1, 3), (90, 98, 114))
    cv.ellipse(knob_x, h / 2, 7, fill=draw.LEGEND, outline=draw.ORANGE, width=2)
    return cv.image()


def _swatch(size, colour, ok):
    cv = Canvas(size, draw.PANEL)
    w, h = size
    cv.rect((1, 1, w - 2, h - 2), colour, radius=4, outline=draw.LEGEND if ok else (72, 80, 95))
    if ok:
        cv.line([(w * 0.28, h * 0.52), (w * 0.45, h * 0.7), (w * 0.74, h * 0.32)], (255, 255, 255), 2)
    return cv.image()


def _progress(size, frame):
    """Ten frames of an indeterminate bar: a bright segment sweeping right."""
    cv = Canvas(size, draw.PANEL)
    w, h = size
    cv.rect((0, 3, w, h - 6), (44, 49, 59), radius=4)
    seg = w * 0.3
    x = -seg + (w + seg) * frame / 10
    cv.vgradient((max(0, x), 3, min(w, x + seg) - max(0, x), h - 6), (255, 170, 70), draw.ORANGE_DARK, radius=4)
    return cv.image()


def bitmaps():
    """File name -> picture of every bitmap of the panel."""
    out = {}
    d, t, s = layout.DIRECTION_SIZE, layout.TOOL_SIZE, layout.SET_PICTURE_SIZE
    out["dengup.bmp"] = _lamp(layout.LAMP_SIZE, False)
    out["dengdown.bmp"] = _lamp(layout.LAMP_SIZE, True)
    for name, direction in (("left", "left"), ("right", "right")):
        out[name + "up.bmp"] = _arrow_tile(d, direction, False)
        out[name + "down.bmp"] = _arrow_tile(d, direction, True)
    out["kuosan.bmp"] = _arrow_tile(d, "spread", False)
    out["kuosandown.bmp"] = _arrow_tile(d, "spread", True)
    out["julong.bmp"] = _arrow_tile(d, "converge", False)
    out["julongdown.bmp"] = _arrow_tile(d, "converge", True)
    out["upup.bmp"] = _arrow_tile(d, "up", False)
    out["updown.bmp"] = _arrow_tile(d, "up", True)
    out["downup.bmp"] = _arrow_tile(d, "down", False)
    out["downdown.bmp"] = _arrow_tile(d, "down", True)
    out["sjsup.bmp"] = _set_tile(s, False)
    out["sjsdown.bmp"] = _set_tile(s, True)
    out["user1up.bmp"] = _tool_tile(t, "pen", False)
    out["user1down.bmp"] = _tool_tile(t, "pen", True)
    out["user2up.bmp"] = _tool_tile(t, "eraser", False)
    out["user2down.bmp"] = _tool_tile(t, "eraser", True)
    for p in range(STEPS):
        out["%d.bmp" % p] = _slider(layout.SLIDER_SIZE, p, "brightness")
        out["%d.bmp" % (STEPS + p)] = _slider(layout.SLIDER_SIZE, p, "speed")
    # 12..25 belong to controls the panel never shows; kept as plain sliders.
    for n in range(12, 26):
        out["%d.bmp" % n] = _slider(layout.SLIDER_SIZE, (n - 12) % STEPS, "speed")
    for name, colour in (("hong", (230, 50, 50)), ("huang", (240, 200, 40)),
                         ("lv", (40, 200, 90)), ("lan", (40, 110, 255))):
        out[name + ".bmp"] = _swatch(layout.SWATCH_SIZE, colour, False)
        out[name + "ok.bmp"] = _swatch(layout.SWATCH_SIZE, colour, True)
    for frame in range(1, 11):
        out["jdt%d.bmp" % frame] = _progress(layout.PROGRESS_SIZE, frame)
    return out


def files():
    names = ["dengup.bmp", "dengdown.bmp", "leftup.bmp", "leftdown.bmp", "rightup.bmp", "rightdown.bmp",
             "kuosan.bmp", "kuosandown.bmp", "julong.bmp", "julongdown.bmp", "upup.bmp", "updown.bmp",
             "downup.bmp", "downdown.bmp", "sjsup.bmp", "sjsdown.bmp", "user1up.bmp", "user1down.bmp",
             "user2up.bmp", "user2down.bmp"]
    names += ["%d.bmp" % n for n in range(26)]
    names += [c + s + ".bmp" for c in ("hong", "huang", "lv", "lan") for s in ("", "ok")]
    names += ["jdt%d.bmp" % n for n in range(1, 11)]
    return names


def write(skins):
    pictures = bitmaps()
    assert sorted(pictures) == sorted(files()), "file list and drawings disagree"
    for name, image in pictures.items():
        image.save(skins / name, "BMP")
