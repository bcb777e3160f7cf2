#!/usr/bin/env python3
"""Writes vortrel.ico: a 32 by 32, 16-colour icon of crossed flags on a field.

Run it again after changing the picture; the build uses the committed file.
"""
import struct
import sys

W = H = 32
# 16-colour palette (B, G, R, 0): the standard VGA colours.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]  # as R, G, B
BLUE, RED, GREEN, GREY, WHITE, BLACK, BROWN = 4, 9, 2, 8, 15, 0, 3


def picture():
    px = [[GREEN] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            if y < 12:
                px[y][x] = BLUE if x < 16 else GREY      # the two sides
            if 12 <= y < 14:
                px[y][x] = WHITE
            if x in (15, 16) and y >= 4:
                px[y][x] = BROWN                          # the staff
    for y in range(4, 12):                                # red bars on the blue
        if y % 3 == 0:
            for x in range(17, 30):
                px[y][x] = RED
    for y, x in ((5, 4), (5, 9), (8, 6), (8, 11), (10, 3)):
        px[y][x] = WHITE                                  # stars
    return px


def ico(px):
    xor = bytearray()
    for y in reversed(range(H)):                          # bottom-up rows
        for x in range(0, W, 2):
            xor.append((px[y][x] << 4) | px[y][x + 1])
    and_mask = bytes(4 * H)                               # fully opaque
    header = struct.pack('<IiiHHIIiiII', 40, W, H * 2, 1, 4, 0,
                         len(xor) + len(and_mask), 0, 0, 16, 0)
    pal = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)
    image = header + pal + bytes(xor) + and_mask
    head = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', W, H, 16, 0, 1, 4, len(image), 6 + 16)
    return head + entry + image


if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else 'vortrel.ico'
    with open(out, 'wb') as f:
        f.write(ico(picture()))
