"""Program and notification-area icons: 128 the program's own icon and no
keyboard, 141 keyboard attached, 142 keyboard signalling. Each .ico holds 16, 32 and 48 pixel
images as 32-bit bitmaps with an AND mask, which every icon reader takes."""

import struct

from PIL import Image, ImageDraw

import draw

SIZES = (16, 32, 48)
ICONS = {128: "disconnected", 141: "connected", 142: "signal"}


def _draw(size, state):
    """Every pixel is opaque: a tray that does not clear an icon's area before
    drawing the next one then shows no leftovers of the previous icon. The
    plain icon (128) is also the program's own icon, so it carries no error
    mark: a greyed keyboard. 141 lights the keyboard and adds a green mark;
    142 turns the tile orange."""
    s = 8  # drawn larger, then reduced, for smooth edges at 16 pixels
    n = size * s
    tile = {"disconnected": (58, 62, 72), "connected": (30, 34, 44), "signal": draw.ORANGE}[state]
    big = Image.new("RGBA", (n, n), tile + (255,))
    d = ImageDraw.Draw(big)
    body = (0.08 * n, 0.24 * n, 0.92 * n, 0.76 * n)
    fill = {"disconnected": (88, 93, 104), "connected": (44, 50, 62), "signal": (44, 50, 62)}[state]
    edge = {"disconnected": (150, 156, 168), "connected": draw.ORANGE, "signal": (255, 255, 255)}[state]
    d.rounded_rectangle(body, 0.1 * n, fill=fill + (255,), outline=edge + (255,), width=max(s, round(0.06 * n)))
    key = (150, 156, 168, 255) if state == "disconnected" else (220, 225, 232, 255)
    cols, rows = 4, 2
    kw = (body[2] - body[0]) * 0.62 / cols
    for r in range(rows):
        for c in range(cols):
            x = body[0] + (body[2] - body[0]) * 0.16 + c * kw * 1.12
            y = body[1] + (body[3] - body[1]) * (0.2 + r * 0.3)
            d.rectangle((x, y, x + kw * 0.8, y + kw * 0.6), fill=key)
    d.rectangle((body[0] + (body[2] - body[0]) * 0.25, body[1] + (body[3] - body[1]) * 0.72,
                 body[0] + (body[2] - body[0]) * 0.75, body[1] + (body[3] - body[1]) * 0.84), fill=key)
    if state == "connected":
        d.ellipse((0.62 * n, 0.62 * n, 0.98 * n, 0.98 * n), fill=draw.GREEN + (255,),
                  outline=tile + (255,), width=max(s, round(0.04 * n)))
    return big.resize((size, size), Image.LANCZOS)


def _dib(image):
    w, h = image.size
    xor = bytearray()
    for y in range(h - 1, -1, -1):  # bottom-up rows
        for x in range(w):
            r, g, b, a = image.getpixel((x, y))
            xor += bytes((b, g, r, a))
    row_bytes = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(w):
            if image.getpixel((x, y))[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def write_ico(path, images):
    entries, data = [], b""
    offset = 6 + 16 * len(images)
    for image in images:
        dib = _dib(image)
        w, h = image.size
        entries.append(struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(dib), offset + len(data)))
        data += dib
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + data)


def files():
    return ["icon%d.ico" % n for n in ICONS]


def write(folder):
    for number, state in ICONS.items():
        write_ico(folder / ("icon%d.ico" % number), [_draw(s, state) for s in SIZES])
