"""Writes the game's sounds, tunes, clips and their tables.

make_audio.py GAME_DIR STAMP
"""

import os
import sys

import make_clips
import make_sounds


def main():
    game_dir, stamp = sys.argv[1], sys.argv[2]
    make_sounds.make(game_dir)
    make_clips.make(game_dir)
    with open(stamp, "w") as f:
        f.write("done\n")


if __name__ == "__main__":
    main()
