#!/usr/bin/python3
"""Draws the update program's pictures: the wizard picture (16 colours),
the check-box state images, two icons and the search and download
animations (uncompressed 8-bit AVI). Usage: make_update_art.py OUTPUT_FOLDER"""
import os
import struct
import sys
from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
NAVY = (16, 32, 72)
GOLD = (200, 160, 48)
PAPER = (250, 240, 210)
RED = (255, 0, 0)
WHITE = (255, 255, 255)


def font(size):
    return ImageFont.truetype(FONT, size) if os.path.exists(FONT) else ImageFont.load_default()


def bmp4(img, path):
    """A 4-bit BMP of a picture of at most 16 colours."""
    p = img.convert("RGB").quantize(colors=16)
    pal = p.getpalette()[:48]
    pal += [0] * (48 - len(pal))
    w, h = p.size
    row = ((w + 1) // 2 + 3) & ~3
    px = p.load()
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray(row)
        for x in range(w):
            v = px[x, y] & 15
            line[x // 2] |= v << 4 if x % 2 == 0 else v
        data += line
    colours = b"".join(bytes((pal[i * 3 + 2], pal[i * 3 + 1], pal[i * 3], 0)) for i in range(16))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(data), 2835, 2835, 16, 16)
    off = 14 + 40 + 64
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", off + len(data), 0, 0, off) + info + colours + data)


def wizard_picture():
    img = Image.new("RGB", (160, 279), NAVY)
    d = ImageDraw.Draw(img)
    d.rectangle([3, 3, 156, 275], outline=GOLD, width=3)
    d.text((18, 20), "Korvel", font=font(26), fill=GOLD)
    d.text((18, 54), "Update", font=font(22), fill=PAPER)
    # a globe with meridians: the update server far away
    d.ellipse([30, 110, 130, 210], outline=PAPER, width=3)
    d.ellipse([60, 110, 100, 210], outline=PAPER, width=2)
    d.line([(30, 160), (130, 160)], fill=PAPER, width=2)
    d.polygon([(70, 235), (90, 235), (90, 222), (104, 222), (80, 200), (56, 222), (70, 222)], fill=GOLD)
    return img


def state_images():
    img = Image.new("RGB", (32, 16), RED)
    d = ImageDraw.Draw(img)
    for i in range(2):
        x = i * 16
        d.rectangle([x + 2, 2, x + 13, 13], fill=WHITE, outline=(0, 0, 0))
        if i == 1:
            d.line([(x + 4, 8), (x + 7, 11), (x + 12, 4)], fill=(0, 0, 0), width=2)
    return img


def icon(path, mark):
    img = Image.new("RGBA", (32, 32), NAVY + (255,))
    d = ImageDraw.Draw(img)
    d.rectangle([1, 1, 30, 30], outline=GOLD, width=2)
    d.text((8, 3), mark, font=font(22), fill=GOLD)
    img.save(path, sizes=[(32, 32), (16, 16)])


def avi(path, frames, rate=8):
    """Uncompressed 8-bit AVI from same-sized palette pictures."""
    w, h = frames[0].size
    pal_img = frames[0].convert("RGB").quantize(colors=64)
    q = [f.convert("RGB").quantize(palette=pal_img) for f in frames]
    pal = pal_img.getpalette()[:768]
    pal += [0] * (768 - len(pal))
    row = (w + 3) & ~3
    datas = []
    for f in q:
        px = f.tobytes()
        b = bytearray()
        for y in range(h - 1, -1, -1):
            b += px[y * w:(y + 1) * w] + bytes(row - w)
        datas.append(bytes(b))
    size = row * h

    def chunk(cid, data):
        pad = b"\0" if len(data) % 2 else b""
        return cid + struct.pack("<I", len(data)) + data + pad

    def lst(kind, data):
        return b"LIST" + struct.pack("<I", len(data) + 4) + kind + data

    n = len(frames)
    avih = struct.pack("<IIIIIIIIII16x", 1000000 // rate, size * rate, 0, 0x10, n, 0, 1, size, w, h)
    strh = b"vids" + b"DIB " + struct.pack("<IHHIIIIIIIIhhhh", 0, 0, 0, 0, 1, rate, 0, n, size, 0xFFFFFFFF, 0,
                                           0, 0, w, h)
    colours = b"".join(bytes((pal[i * 3 + 2], pal[i * 3 + 1], pal[i * 3], 0)) for i in range(256))
    strf = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, size, 0, 0, 256, 0) + colours
    hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi_body = b""
    index = b""
    for d in datas:
        index += b"00db" + struct.pack("<III", 0x10, 4 + len(movi_body), len(d))
        movi_body += chunk(b"00db", d)
    body = b"AVI " + hdrl + lst(b"movi", movi_body) + chunk(b"idx1", index)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def search_frames():
    out = []
    for i in range(8):
        img = Image.new("RGB", (52, 48), WHITE)
        d = ImageDraw.Draw(img)
        for k in range(3):
            d.rectangle([4 + k * 16, 30, 16 + k * 16, 44], outline=NAVY, fill=PAPER)
        x = 4 + (i * 5) % 40
        d.ellipse([x, 4, x + 16, 20], outline=NAVY, width=3)  # a magnifier sweeping over folders
        d.line([(x + 14, 18), (x + 20, 26)], fill=NAVY, width=3)
        out.append(img)
    return out


def download_frames():
    out = []
    for i in range(8):
        img = Image.new("RGB", (120, 40), WHITE)
        d = ImageDraw.Draw(img)
        d.ellipse([2, 4, 34, 36], outline=NAVY, width=2)  # the server's globe
        d.rectangle([90, 8, 116, 32], outline=NAVY, fill=PAPER)  # this computer
        x = 38 + i * 6
        d.rectangle([x, 16, x + 8, 24], fill=GOLD)  # a piece on its way
        out.append(img)
    return out


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    bmp4(wizard_picture(), os.path.join(out, "wizard.bmp"))
    bmp4(state_images(), os.path.join(out, "state.bmp"))
    icon(os.path.join(out, "ostrik.ico"), "O")
    icon(os.path.join(out, "program.ico"), "U")
    avi(os.path.join(out, "search.avi"), search_frames())
    avi(os.path.join(out, "download.avi"), download_frames())


if __name__ == "__main__":
    main()
