"""The two font sheets, rendered from DejaVu without smoothing.

Each font's cells sit exactly where the game cuts them: the 95 ASCII glyphs
from column 0 of the font's row, wrapping at column 640, then the second
glyph list from its own first cell.  Glyphs are left-aligned in their cells
so that their width can be measured from the picture.
"""
from PIL import Image, ImageDraw, ImageFont

from palette import LOGICAL as C

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"

SECOND_LIST = [0x7E, 0x5F, 0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE3, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF,
               0xEE, 0xEC, 0xC4, 0xC3, 0xC8, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xB0, 0xF6,
               0xFC, 0xDF, 0x9C, 0xA9, 0xD7, 0xDC, 0xF1, 0xD1, 0x5F, 0x5F, 0xBF]

# name, sheet, ASCII row, second list (x, y), cell w, cell h, face, pixel size, colour,
# glyph shift right inside the list cells
FONTS = [
    ("gSmallFont", "fonts.lbm", 0, (300, 8), 10, 8, "DejaVuSans.ttf", 10, "black", 0),
    ("gPanelFont", "fonts.lbm", 35, (300, 44), 10, 9, "DejaVuSansCondensed.ttf", 9, "black", 0),
    ("gCampaignFont", "fonts.lbm", 65, (224, 93), 16, 14, "DejaVuSerif.ttf", 13, "black", 0),
    ("gListFont", "fonts.lbm", 125, (300, 134), 10, 9, "DejaVuSansCondensed.ttf", 9, "black", 0),
    ("button_font", "fonts.lbm", 172, (300, 181), 10, 9, "DejaVuSansCondensed-Bold.ttf", 9, "black", 0),
    ("gReportFont", "fonts.lbm", 212, (300, 221), 10, 9, "DejaVuSansCondensed.ttf", 9, "black", 0),
    ("gDescriptionFont", "fonts.lbm", 350, (492, 365), 12, 15, "DejaVuSerif.ttf", 13, "black", 0),
    ("gHexNumberFont", "fonts.lbm", 430, (28, 440), 7, 10, "DejaVuSansCondensed-Bold.ttf", 9, "yellow", 0),
    ("gTitleFontA", "font5.lbm", 0, (150, 30), 15, 15, "DejaVuSerif-Bold.ttf", 14, "gold", 0),
    ("gControlFontA", "font5.lbm", 84, (150, 114), 15, 15, "DejaVuSans-Bold.ttf", 13, "cream", 0),
    ("gControlFontB", "font5.lbm", 171, (150, 201), 15, 15, "DejaVuSans-Bold.ttf", 13, "black", 0),
    ("gTitleFontB", "font5.lbm", 275, (340, 309), 17, 17, "DejaVuSerif-Bold.ttf", 16, "gold", 0),
    ("gReinforcementFont", "font5.lbm", 380, (220, 410), 16, 15, "DejaVuSans.ttf", 13, "black", 4),
]
DIGIT_FONTS = [("gDigitFont%d" % (i + 1), "fonts.lbm", x, 25, 6, 8, c)
               for i, (x, c) in enumerate(zip((0, 73, 146, 219, 292, 365),
                                              # up and gain green, down and cost red
                                              ("white", "yellow", "green", "red", "green", "red")))]


def grid(count, x, y, w, h):
    """Cells as the game cuts them: left to right, a new row when a cell would pass 640."""
    out = []
    for _ in range(count):
        if x + w > 640:
            x, y = 0, y + h
        out.append((x, y))
        x += w
    return out


def font_cells(f):
    """[(code, x, y, w, h, shift)] of every cell build_font cuts, later entries winning."""
    name, sheet, row, (lx, ly), w, h, face, px, colour, shift = f
    cells = []
    for code, (x, y) in zip(range(32, 127), grid(95, 0, row, w, h)):
        if code in (0x7E, 0x5F):
            continue          # these two come from the second list
        cells.append((code, x, y, w, h, 0))
    for i, (code, (x, y)) in enumerate(zip(SECOND_LIST, grid(len(SECOND_LIST), lx, ly, w, h))):
        cells.append((code, x, y, w, h, shift if i == 0 else 0))
    return cells


_fonts = {}


def _font(face, px):
    if (face, px) not in _fonts:
        _fonts[(face, px)] = ImageFont.truetype(FONT_DIR + face, px)
    return _fonts[(face, px)]


def baseline(h):
    # Tiny cells give the capitals room and clip deep descenders by a row.
    return h - (1 if h <= 8 else 2 if h <= 10 else 3)


def fit_size(face, h, px):
    """Largest size up to px whose ascenders and descenders fit the cell."""
    base = baseline(h)
    for size in range(px, 4, -1):
        font = _font(face, size)
        top = font.getbbox("dH", anchor="ls")[1]
        bottom = font.getbbox("gy", anchor="ls")[3]
        if -top <= base and bottom <= h - base + (1 if h <= 8 else 0):
            return size
    return 5


def small_mark(code, w, h):
    """Punctuation that the face leaves blank at tiny sizes, drawn by hand."""
    out = Image.new("L", (w, h), 0)
    if code == 32:
        return out
    d = ImageDraw.Draw(out)
    b = baseline(h) - 1
    x = 1
    shapes = {
        ord("."): [(x, b, x, b)],
        ord(","): [(x, b, x, b + 1)],
        ord(":"): [(x, b, x, b), (x, b - 3, x, b - 3)],
        ord(";"): [(x, b, x, b + 1), (x, b - 3, x, b - 3)],
        ord("-"): [(x, b - 2, x + 2, b - 2)],
        ord("_"): [(0, h - 1, w - 3, h - 1)],
        ord("`"): [(x, 0, x, 0), (x + 1, 1, x + 1, 1)],
        ord("'"): [(x, 0, x, 1)],
    }
    for box in shapes.get(code, [(x, b - 4, x, b)]):
        d.line([box[:2], box[2:]], fill=255)
    return out


def glyph(code, w, h, face, px, limit):
    """A 1-bit glyph of the cell's size on the font's baseline, left-aligned, at most `limit` wide."""
    ch = bytes([code]).decode("cp1252")
    size = fit_size(face, h, px)
    while True:
        font = _font(face, size)
        img = Image.new("L", (w * 3, h * 3), 0)
        d = ImageDraw.Draw(img)
        d.fontmode = "1"
        d.text((w, h + baseline(h)), ch, font=font, fill=255, anchor="ls")
        img = img.point(lambda v: 255 if v > 127 else 0)
        box = img.crop((0, h, w * 3, 2 * h)).getbbox()
        if box is None:
            return small_mark(code, w, h)
        if box[2] - box[0] <= limit or size <= 5:
            break
        size -= 1
    return img.crop((box[0], h, box[0] + limit, 2 * h)).crop((0, 0, w, h))


def draw_fonts():
    """{sheet: 'L' image of logical colours}, [(sheet, x, y, w, h, what, ink)] cells."""
    sheets = {"fonts.lbm": Image.new("L", (640, 480), 0), "font5.lbm": Image.new("L", (640, 480), 0)}
    cells = []
    for f in FONTS:
        name, sheet, row, _, w, h, face, px, colour, shift = f
        for code, x, y, cw, chh, sh in font_cells(f):
            limit = w - 1 - sh
            if name == "gReinforcementFont" and code == 0x7D:
                limit = w - 5          # its last 4 columns are the list's first cell
            g = glyph(code, cw, chh, face, px, limit)
            colour_img = Image.new("L", (cw, chh), C[colour])
            sheets[sheet].paste(colour_img, (x + sh, y), g.point(lambda v: 255 if v > 127 else 0))
            cells.append((sheet, x, y, cw, chh, "%s %s" % (name, "space" if code == 32 else "0x%02X" % code),
                          code != 32, (x + sh, y, min(cw - sh, limit + 1), chh)))
    for name, sheet, x, y, w, h, colour in DIGIT_FONTS:
        for i, (gx, gy) in enumerate(grid(11, x, y, w, h)):
            if i < 10:
                g = glyph(0x30 + i, w, h, "DejaVuSansCondensed-Bold.ttf", 8, w - 1)
                sheets[sheet].paste(Image.new("L", (w, h), C[colour]), (gx, gy),
                                    g.point(lambda v: 255 if v > 127 else 0))
            cells.append((sheet, gx, gy, w, h, "%s %s" % (name, str(i) if i < 10 else "blank"),
                          i < 10, (gx, gy, w, h)))
    return sheets, cells
