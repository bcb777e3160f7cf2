#!/usr/bin/python3
"""Draws the panel's pictures: the background, the six pairs of button
pictures and the two icons. Usage: make_panel_art.py OUTPUT_FOLDER"""
import os
import sys
from PIL import Image, ImageDraw, ImageFont

FONT_PATHS = ["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]

# Background colours; the screenshot test looks for FRAME and the buttons' FACE.
NAVY = (16, 32, 72)
FRAME = (200, 160, 48)
FACE = (40, 96, 160)
FACE_DOWN = (24, 56, 104)
TEXT = (250, 240, 210)

BUTTONS = [  # caption, (up size), (down size)
    ("UPDATE", (122, 20), (122, 20)),
    ("UNINSTALL", (92, 18), (92, 18)),
    ("SUPPORT", (82, 22), (82, 22)),
    ("WEB", (170, 17), (170, 17)),
    ("README", (88, 19), (88, 19)),
    ("QUIT", (45, 22), (45, 19)),
]
LABELS = {"UPDATE": "Update", "UNINSTALL": "Uninstall", "SUPPORT": "Support",
          "WEB": "Web page", "README": "Readme", "QUIT": "Quit"}


def font(size):
    for p in FONT_PATHS:
        if os.path.exists(p):
            return ImageFont.truetype(p, size)
    return ImageFont.load_default()


def to_256(img):
    return img.convert("P", palette=Image.ADAPTIVE, colors=256)


def background():
    w, h = 504, 336
    img = Image.new("RGB", (w, h), NAVY)
    d = ImageDraw.Draw(img)
    for y in range(h):  # a soft vertical gradient
        t = y / (h - 1)
        c = tuple(int(a + (b - a) * t) for a, b in zip(NAVY, (8, 12, 32)))
        d.line([(0, y), (w, y)], fill=c)
    d.rectangle([4, 4, w - 5, h - 5], outline=FRAME, width=3)
    d.rectangle([300, 40, w - 10, 300], outline=FRAME, width=2)
    d.text((24, 24), "Korvel", font=font(40), fill=FRAME)
    d.text((24, 72), "Utilities", font=font(28), fill=TEXT)
    y = 130
    for line in ["Find the Korvel products", "on this computer, read",
                 "their notes, visit their", "web pages, bring them up", "to date or remove them."]:
        d.text((26, y), line, font=font(14), fill=TEXT)
        y += 22
    return to_256(img)


def button(label, size, down):
    w, h = size
    img = Image.new("RGB", (w, h), FACE_DOWN if down else FACE)
    d = ImageDraw.Draw(img)
    light, dark = ((8, 16, 40), (120, 170, 220)) if down else ((120, 170, 220), (8, 16, 40))
    d.line([(0, h - 1), (0, 0), (w - 1, 0)], fill=light)
    d.line([(0, h - 1), (w - 1, h - 1), (w - 1, 0)], fill=dark)
    f = font(12)
    box = d.textbbox((0, 0), label, font=f)
    tw, th = box[2] - box[0], box[3] - box[1]
    off = 1 if down else 0
    d.text(((w - tw) // 2 - box[0] + off, (h - th) // 2 - box[1] + off), label, font=f, fill=TEXT)
    return to_256(img)


def icon(path, mark):
    img = Image.new("RGBA", (32, 32), NAVY + (255,))
    d = ImageDraw.Draw(img)
    d.rectangle([1, 1, 30, 30], outline=FRAME, width=2)
    d.text((7, 3), mark, font=font(22), fill=FRAME)
    img.save(path, sizes=[(32, 32), (16, 16)])


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    background().save(os.path.join(out, "panel_background.bmp"))
    for caption, up, down in BUTTONS:
        button(LABELS[caption], up, False).save(os.path.join(out, caption.lower() + "_up.bmp"))
        button(LABELS[caption], down, True).save(os.path.join(out, caption.lower() + "_down.bmp"))
    icon(os.path.join(out, "panel.ico"), "K")
    icon(os.path.join(out, "about.ico"), "U")


if __name__ == "__main__":
    main()
