"""Whole-window pictures, masks and skin files of the three skinned windows."""

from PIL import Image, ImageDraw

import draw
import layout
from draw import Canvas, picture_rect

# Picture file -> the state every control shows on it. The fourth picture
# plays a different role per control (see layout.Control.x).
MAIN_PICTURES = [("main_normal.jpg", "normal"), ("main_over.jpg", "over"),
                 ("main_down.jpg", "down"), ("main_disable.jpg", "x")]
CORNER_RADIUS = 14


def save_jpeg(image, path):
    # Full chroma and high quality keep thin outlines and legends crisp.
    image.save(path, "JPEG", quality=95, subsampling=0)


def rect_text(rect):
    return "%d,%d,%d,%d" % rect


def write_skin_file(path, screen, sections):
    """A private-profile file; plain ASCII, so every reader takes it as is."""
    lines = ["[SCREEN]"] + ["%s=%s" % kv for kv in screen.items()] + [""]
    for name, entries in sections.items():
        lines.append("[%s]" % name)
        lines += ["%s=%s" % (key, value) for key, value in entries]
        lines.append("")
    with open(path, "w", encoding="ascii", newline="\r\n") as f:
        f.write("\n".join(lines))


def window_mask(size, path):
    """Pure white (cut away) outside a rounded window, black inside."""
    w, h = size
    big = Image.new("L", (w * 4, h * 4), 255)
    ImageDraw.Draw(big).rounded_rectangle([0, 0, w * 4 - 1, h * 4 - 1], CORNER_RADIUS * 4, fill=0)
    small = big.resize(size, Image.BOX)
    # Any pixel touched by the window stays part of it: only fully outside is white.
    mask = small.point(lambda v: 255 if v == 255 else 0).convert("RGB")
    mask.save(path, "BMP")


def _window_frame(cv, size):
    w, h = size
    cv.rect((0, 0, w, h), draw.BACKGROUND, radius=CORNER_RADIUS, outline=(62, 68, 80))


def _state_for(control, picture_state):
    if picture_state == "x":
        return control.x
    return picture_state


def _draw_control(cv, c, state):
    r = c.rect
    if c.kind == "key":
        draw.keycap(cv, r, state, c.art)
    elif c.kind == "button":
        draw.face(cv, r, state)
    elif c.kind == "icon":
        if c.art == "logo":
            colour = {"over": (255, 190, 120), "down": draw.ORANGE, "pressed": draw.ORANGE}.get(state, draw.LEGEND)
            draw.symbol(cv, picture_rect(r), "logo", colour)
        else:
            colour = draw.face(cv, r, state)
            draw.symbol(cv, picture_rect(r), c.art, colour)
    elif c.kind == "tab":
        draw.tab(cv, r, state)


# ---------------------------------------------------------------- main window
def _main_backdrop(cv):
    w, h = layout.MAIN_SIZE
    _window_frame(cv, layout.MAIN_SIZE)
    cv.rect((1, 1, w - 2, 70), draw.BAR, radius=CORNER_RADIUS - 1)
    cv.rect((1, 40, w - 2, 31), draw.BAR)
    cv.rect((14, 71, w - 28, 2), draw.ORANGE)
    # keyboard plate
    cv.rect((14, 76, w - 28, 298), draw.PLATE, radius=10, outline=draw.PLATE_EDGE)
    cv.rect((layout.KEYS_X - 6, 95, 1, 270), (48, 53, 64))
    # lighting panel band and bottom bar
    cv.rect(layout.PANEL_BAND, draw.PANEL, radius=8, outline=(46, 51, 61))
    cv.rect((14, 492, w - 28, 42), draw.PANEL, radius=8, outline=(46, 51, 61))


def _draw_main(picture_state, lit_keys=None):
    cv = Canvas(layout.MAIN_SIZE, draw.BACKGROUND)
    _main_backdrop(cv)
    for c in layout.MAIN:
        state = _state_for(c, picture_state)
        if c.kind == "led":
            if c.art == "AB":
                lit = {"B"} if picture_state == "over" else {"A"}
            else:
                lit = c.art == "bar" and state == "selected"
            draw.led(cv, c.rect, c.art, lit)
        elif lit_keys is not None and c.kind == "key":
            draw.keycap(cv, c.rect, "normal", c.art)
            if lit_keys:
                r = picture_rect(c.rect)
                cv.rect(r, None, radius=4, outline=draw.GREEN, width=2)
        else:
            _draw_control(cv, c, state)
    return cv.image()


def _arrow_sheet():
    sheet_w = layout.arrow_origin(len(layout.ARROW_SHEET))[0] + 4
    cv = Canvas((sheet_w, layout.ARROW_SIZE[1] + 2), draw.PLATE)
    aw, ah = layout.ARROW_SIZE
    for key, index, direction in layout.ARROW_SHEET:
        ox, oy = layout.arrow_origin(index)
        x, y = ox - 1, oy - 1
        cx, cy = x + aw / 2, y + ah / 2
        if direction == "up":
            cv.polygon([(cx - 5, cy + 3), (cx + 5, cy + 3), (cx, cy - 4)], draw.ORANGE)
        else:
            cv.polygon([(cx - 5, cy - 3), (cx + 5, cy - 3), (cx, cy + 4)], draw.ORANGE)
    return cv.image()


def main_window(skins):
    for name, state in MAIN_PICTURES:
        save_jpeg(_draw_main(state), skins / name)
    save_jpeg(_draw_main("normal", lit_keys=False), skins / "main_color0.jpg")
    save_jpeg(_draw_main("normal", lit_keys=True), skins / "main_color1.jpg")
    save_jpeg(_arrow_sheet(), skins / "Arrow.jpg")
    window_mask(layout.MAIN_SIZE, skins / "main_mask.bmp")
    aw, ah = layout.ARROW_SIZE
    write_skin_file(skins / "Main.ini",
                    dict({"Main": "main_normal.jpg", "Mask": "main_mask.bmp"}, **layout.MAIN_LINKS),
                    {"BUTTONINFO": [(c.key, rect_text(c.rect)) for c in layout.MAIN],
                     "BUTTONINFO2": [(key, rect_text(layout.arrow_origin(i) + (aw, ah)))
                                     for key, i, _ in layout.ARROW_SHEET]})


def main_files():
    return [n for n, _ in MAIN_PICTURES] + ["main_color0.jpg", "main_color1.jpg", "Arrow.jpg",
                                             "main_mask.bmp", "Main.ini"]


# ---------------------------------------------------------- composite dialog
COMPOSITE_STATES = [("normal", "normal"), ("over", "over"), ("down", "down"), ("disable", "disabled")]


def composite_files():
    names = []
    for stem in layout.COMPOSITE_SETS:
        for suffix, _ in COMPOSITE_STATES:
            if suffix == "disable" and stem not in ("macro", "macro2"):
                continue
            names.append("%s_%s.jpg" % (stem, suffix))
    return names + ["composite_mask.bmp", "Composite.ini"]


def _page_backdrop(cv, page):
    x, y, w, h = picture_rect(layout.PAGE_AREA)
    cv.rect((x, y, w, h), draw.PANEL, radius=8, outline=(50, 56, 67))
    # The key page has none: its key field and the mouse list that takes its
    # place differ in height, and a well fitting one shows around the other.
    wells = {
        "key": [],
        "media": [(229, 175, 302, 26)],
        "function": [(229, 175, 302, 26)],
        "macro": [(31, 133, 332, 26), (31, 169, 538, 232), (155, 411, 62, 26)],
    }[page]
    for r in wells:
        cv.rect(r, (22, 25, 31), radius=4, outline=(64, 71, 84))


def _draw_composite(stem, state):
    page = layout.COMPOSITE_SETS[stem]
    cv = Canvas(layout.COMPOSITE_SIZE, draw.BACKGROUND)
    _window_frame(cv, layout.COMPOSITE_SIZE)
    w, _ = layout.COMPOSITE_SIZE
    cv.rect((16, 55, w - 32, 1), (60, 66, 78))
    for c in layout.COMPOSITE:
        if c.kind == "page":
            _page_backdrop(cv, page)
            continue
        if c.page is not None and c.page != page:
            continue
        if c.kind == "place":
            continue
        takes_set = stem in c.sets
        grey = takes_set and stem == "macro2"
        s = state if takes_set else "normal"
        if grey:
            if c.kind == "tab":
                draw.tab(cv, c.rect, s, grey=True)
            else:
                colour = draw.face(cv, c.rect, "disabled")
                draw.symbol(cv, picture_rect(c.rect), c.art, colour)
        else:
            _draw_control(cv, c, s)
    return cv.image()


def composite_dialog(skins):
    for stem in layout.COMPOSITE_SETS:
        for suffix, state in COMPOSITE_STATES:
            if suffix == "disable" and stem not in ("macro", "macro2"):
                continue
            save_jpeg(_draw_composite(stem, state), skins / ("%s_%s.jpg" % (stem, suffix)))
    window_mask(layout.COMPOSITE_SIZE, skins / "composite_mask.bmp")
    write_skin_file(skins / "Composite.ini", {"Main": "key_normal.jpg", "Mask": "composite_mask.bmp"},
                    {"BUTTONINFO": [(c.key, rect_text(c.rect)) for c in layout.COMPOSITE]})


# ------------------------------------------------------------ profile dialog
PROFILE_PICTURES = [("Profile_normal.jpg", "normal"), ("Profile_over.jpg", "over"),
                    ("Profile_down.jpg", "x")]


def profile_files():
    return [n for n, _ in PROFILE_PICTURES] + ["profile_mask.bmp", "Profile.ini"]


def _draw_profile(state):
    cv = Canvas(layout.PROFILE_SIZE, draw.BACKGROUND)
    _window_frame(cv, layout.PROFILE_SIZE)
    w, _ = layout.PROFILE_SIZE
    draw.symbol(cv, (18, 14, 34, 34), "title", draw.LEGEND)
    cv.rect((16, 54, w - 32, 2), draw.ORANGE)
    for c in layout.PROFILE:
        if c.kind == "place":
            cv.rect(picture_rect(c.rect), (22, 25, 31), radius=4, outline=(64, 71, 84))
        elif c.kind != "label":
            _draw_control(cv, c, _state_for(c, state))
    return cv.image()


def profile_dialog(skins):
    for name, state in PROFILE_PICTURES:
        save_jpeg(_draw_profile(state), skins / name)
    window_mask(layout.PROFILE_SIZE, skins / "profile_mask.bmp")
    write_skin_file(skins / "Profile.ini", {"Main": "Profile_normal.jpg", "Mask": "profile_mask.bmp"},
                    {"BUTTONINFO": [(c.key, rect_text(c.rect)) for c in layout.PROFILE]})
