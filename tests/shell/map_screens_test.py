#!/usr/bin/env python3
"""The small sample battle drawn into a window by the map routines, at both
zooms, by day and by night: each picture is saved under build/screens/ and
checked: the hexes that show their base tile alone must show the cell of
that tile in the sheet of the zoom and the time of day.

Argument: the probe program (.exe).
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from screenshot import take_window_screenshot  # noqa: E402
from probe_run import WINE_ENV, check, finish, work_folder  # noqa: E402
from sheet_cells import Art, Shot, expect, match  # noqa: E402

probe = sys.argv[1]
build = os.environ["VORTREL_BUILD_DIR"]
# The probe reads its folders from the game folder's configuration.
work = work_folder(build, "test_map_screens")

WIN_X, WIN_Y = 200, 100
art = Art(build)


def check_tiles(name, shot, lines, zoom, night):
    """Each plain hex against its tile's cell; the other time of day's cell
    must not match as well."""
    tiles = [list(map(int, l.split()[1:])) for l in lines if l.startswith("tilehex ")]
    good = 0
    for c, r, x, y, tid, page in tiles:
        sheet = "%s%s%d.lbm" % ("n" if night else "", "half" if zoom else "hex", page + 1)
        other = "%s%s%d.lbm" % ("" if night else "n", "half" if zoom else "hex", page + 1)
        got = match(shot, expect(art, [(sheet, "tile %d " % tid, 0, 0, True)]), x, y)
        wrong = match(shot, expect(art, [(other, "tile %d " % tid, 0, 0, True)]), x, y)
        if got >= 0.85 and wrong < got:
            good += 1
        else:
            check(False, "%s: hex %02d%02d shows tile %d of %s (%.0f%%, other time %.0f%%)"
                  % (name, c, r, tid, sheet, 100 * got, 100 * wrong))
    check(tiles and good == len(tiles), "%s: %d of %d plain hexes show their tile's cell" % (name, good, len(tiles)))


for zoom in (0, 1):
    for night in (0, 1):
        name = "map_%s_%s" % ("half" if zoom else "full", "night" if night else "day")
        p = subprocess.Popen(["wine", probe, str(zoom), str(night), "D:\\game\\"], cwd=work,
                             env=WINE_ENV, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
        lines = []
        deadline = time.time() + 90
        try:
            while time.time() < deadline:
                line = p.stdout.readline()
                if not line:
                    break
                lines.append(line.strip())
                if line.strip() == "drawn":
                    break
            print("\n".join("  probe: " + l for l in lines if not l.startswith("tilehex")))
            check("drawn" in lines, name + ": the probe drew the map")
            check(not any(l.startswith("box:") for l in lines),
                  name + ": no box (" + "; ".join(l for l in lines if l.startswith("box:")) + ")")
            time.sleep(1.5)
            crop = take_window_screenshot(build, name, WIN_X, WIN_Y)
            check_tiles(name, Shot(crop), lines, zoom, night)
        finally:
            p.terminate()
            try:
                p.wait(timeout=20)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
finish()
