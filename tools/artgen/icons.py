"""Program and notification-area icons: 128 no keyboard, 141 keyboard
attached, 142 keyboard signalling. Each .ico holds 16, 32 and 48 pixel
images as 32-bit bitmaps with an AND mask, which every icon reader takes."""

import struct

from PIL import Image, ImageDraw

import draw

SIZES = (16, 32, 48)
ICONS = {128: "disconnected", 141: "connected", 142: "signal"}


def _draw(size, state):
    s = 8  # drawn larger, then reduced, for smooth edges at 16 pixels
    big = Image.new("RGBA", (size * s, size * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    n = size * s
    body = (0.06 * n, 0.24 * n, 0.94 * n, 0.78 * n)
    fill = (64, 70, 84, 255) if state == "disconnected" else (44, 50, 62, 255)
    edge = (150, 157, 170, 255) if state == "disconnected" else draw.ORANGE + (255,)
    d.rounded_rectangle(body, 0.1 * n, fill=fill, outline=edge, width=max(s, round(0.06 * n)))
    key = (200, 205, 214, 255) if state != "disconnected" else (120, 126, 138, 255)
    cols, rows = 4, 2
    kw = (body[2] - body[0]) * 0.62 / cols
    for r in range(rows):
        for c in range(cols):
            x = body[0] + (body[2] - body[0]) * 0.16 + c * kw * 1.12
            y = body[1] + (body[3] - body[1]) * (0.2 + r * 0.3)
            d.rectangle((x, y, x + kw * 0.8, y + kw * 0.6), fill=key)
    d.rectangle((body[0] + (body[2] - body[0]) * 0.25, body[1] + (body[3] - body[1]) * 0.72,
                 body[0] + (body[2] - body[0]) * 0.75, body[1] + (body[3] - body[1]) * 0.84), fill=key)
    if state == "disconnected":
        d.ellipse((0.56 * n, 0.56 * n, 0.98 * n, 0.98 * n), fill=(220, 50, 50, 255))
        d.line((0.66 * n, 0.77 * n, 0.88 * n, 0.77 * n), fill=(255, 255, 255, 255), width=round(0.07 * n))
    elif state == "signal":
        d.ellipse((0.56 * n, 0.02 * n, 0.98 * n, 0.44 * n), fill=draw.GREEN + (255,))
        d.ellipse((0.7 * n, 0.16 * n, 0.84 * n, 0.3 * n), fill=(255, 255, 255, 255))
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
