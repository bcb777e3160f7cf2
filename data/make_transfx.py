"""Writes data/gamefolder/tables/transfx.txt: the single feature bits and the
combined feature words that the editor's terrain tools may make.

A combined word has effect id 0: the terrain tables then sum the effects of
its bits, while its row tells the editor that the combination is allowed.
Its picture is that of its ground (woods, swampy woods, then the base bit)
and it blocks sight when one of its bits does.
"""
import itertools
import os

SINGLE = [  # bit, effect id, picture, sight block
    (1, 1, 1, 0), (2, 7, 7, 1), (4, 21, 21, 0), (8, 16, 16, 0), (16, 4, 4, 0),
    (32, 5, 5, 0), (64, 6, 6, 0), (128, 22, 21, 0), (256, 8, 8, 0), (512, 9, 9, 0),
    (1024, 10, 10, 0), (2048, 11, 11, 0), (4096, 12, 12, 0), (8192, 13, 13, 0),
    (16384, 14, 14, 0), (32768, 2, 2, 1), (65536, 19, 19, 1), (131072, 17, 17, 0),
    (262144, 23, 16, 1), (524288, 20, 20, 0),
]
BY_BIT = {b: (e, p, s) for b, e, p, s in SINGLE}
CLEAR, CITY, WATER, SWAMP = 1, 2, 4, 8
RIVER, STREAM, COAST, PONTOON = 32, 64, 128, 8192
WOODS, KNOLL, SWAMPY = 32768, 65536, 262144
EXTRAS = [16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072,
          262144, 524288]
# Ground words: clear, town, water, swamp, and the passing states of a tool
# that turns one into another.
BASES = [0, CLEAR, CITY, WATER, SWAMP, CLEAR | WATER, CLEAR | SWAMP, CLEAR | CITY]
MAX_EXTRAS = 5


def allowed(base, extras):
    s = set(extras)
    if WOODS in s and SWAMPY in s:
        return False
    if PONTOON in s and not (s & {RIVER, STREAM}):
        return False
    if base & WATER and not s <= {RIVER, STREAM, COAST, PONTOON}:
        return False
    if base & CITY and s & {WOODS, SWAMPY, KNOLL, COAST}:
        return False
    return True


def rows():
    out = {b: (e, p, s) for b, e, p, s in SINGLE}
    for base in BASES:
        for n in range(0, MAX_EXTRAS + 1):
            for extras in itertools.combinations(EXTRAS, n):
                word = base + sum(extras)
                if word in out or word < 1 or word > 999999 or bin(word).count("1") < 2:
                    continue
                if not allowed(base, extras):
                    continue
                bits = [b for b in BY_BIT if word & b]
                sight = 1 if any(BY_BIT[b][2] for b in bits) else 0
                pic = 0
                for b in (WOODS, SWAMPY, SWAMP, WATER, CITY, CLEAR):
                    if word & b:
                        pic = BY_BIT[b][1]
                        break
                out[word] = (0, pic, sight)
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "gamefolder", "tables", "transfx.txt")
    r = rows()
    lines = ["Terrain features and their terrain effect ids (see README); effect 0: the sum of the bits",
             "Feature\tEffect\tPicture\tSightBlock"]
    for word in sorted(r):
        e, p, s = r[word]
        lines.append("%d\t%d\t%d\t%d" % (word, e, p, s))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print(path, len(r))


if __name__ == "__main__":
    main()
