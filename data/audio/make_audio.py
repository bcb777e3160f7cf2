"""Writes the game's sounds, tunes, clips and their tables.

make_audio.py GAME_DIR STAMP
"""

import sys

sys.dont_write_bytecode = True   # nothing written into the source folders

import make_clips  # noqa: E402
import make_sounds  # noqa: E402


def main():
    game_dir, stamp = sys.argv[1], sys.argv[2]
    make_sounds.make(game_dir)
    make_clips.make(game_dir)
    with open(stamp, "w") as f:
        f.write("done\n")


if __name__ == "__main__":
    main()
