#!/usr/bin/env python3
"""The battle screen of the small sample battle in a real window, at both
zooms: the window table's windows are created, the map, unit panels and
bottom row drawn, and posted mouse messages to the map window select a unit
and move it. Each picture is saved under build/screens/ and checked.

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
from battle_screen_checks import check_pictures  # noqa: E402

probe = sys.argv[1]
build = os.environ["VORTREL_BUILD_DIR"]
work = work_folder(build, "test_battle_screen")

WIN_X, WIN_Y = 200, 100
art = Art(build)


def colours(png, x, y, w, h):
    out = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                          "-format", "%k %[fx:mean]", "info:"],
                         capture_output=True, text=True, timeout=30, check=True).stdout.split()
    return int(out[0]), float(out[1])


for zoom in (0, 1):
    name = "battle_%s" % ("half" if zoom else "full")
    p = subprocess.Popen(["wine", probe, str(zoom), "D:\\game\\", "1"], cwd=work, env=WINE_ENV,
                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
    lines = []
    deadline = time.time() + 120
    try:
        while time.time() < deadline:
            line = p.stdout.readline()
            if not line:
                break
            lines.append(line.strip())
            if line.strip() == "drawn":
                break
        print("\n".join("  probe: " + l for l in lines))
        check("drawn" in lines, name + ": the probe drew the battle screen")
        check(any(l.startswith("selected") and l.endswith("ok") for l in lines),
              name + ": a posted right click on the map window selected the unit")
        check(any(l.startswith("moved") and l.endswith("ok") for l in lines),
              name + ": a posted left click on the map window moved it")
        check(any(l.startswith("turn ended") and l.endswith("ok") for l in lines),
              name + ": a posted click on the end-turn button ended the side's phase")
        bar = [l for l in lines if l.startswith("button bar 1 at")]
        ended = [l for l in lines if l.startswith("turn ended")]
        want = "3" if ended and ended[0].split()[2] == "0" else "450"
        check(bool(bar) and bar[0].split()[-1] == want,
              name + ": the rebuilt bottom row follows the side to move (%s)" % (bar[0] if bar else "-"))
        boxes = [l for l in lines if l.startswith("box:")]
        check(not boxes, name + ": no box (" + "; ".join(boxes) + ")")
        time.sleep(1.5)
        crop = take_window_screenshot(build, name, WIN_X, WIN_Y, programs=(os.path.basename(probe),))
        pcx = os.path.join(work, "overview.pcx")
        if zoom == 0 and check(os.path.exists(pcx), "the overview picture was written"):
            ov = os.path.join(build, "screens", "battle_overview.png")
            subprocess.run(["convert", pcx, "-scale", "300%", ov], timeout=30, check=True)
            print("overview:", ov)
            n, _ = colours(ov, 0, 0, 60, 60)
            check(n > 3, "the overview shows terrain and units (%d colours)" % n)
        check_pictures(build, name, Shot(crop), lines, check)
        # The leader data view: one full engagement mark at (10, 46) of the
        # box, then two small ones from 2 pixels left of the next place.
        leader = [l.split() for l in lines if l.startswith("leaderdata ")]
        if check(bool(leader), name + ": the probe showed the leader data"):
            gx, gy = int(leader[0][1]), int(leader[0][2])
            shot = Shot(crop)
            for what, dx in (("full engagement mark", 10), ("small engagement mark", 16),
                             ("small engagement mark", 23)):
                got = match(shot, expect(art, [("scrnpart.lbm", what, 0, 0, True)]), gx + dx, gy + 46)
                check(got >= 0.95, "%s: %s at (%d, 46) of the leader box (%.0f%%)" % (name, what, dx, 100 * got))
            got = match(shot, expect(art, [("scrnpart.lbm", "small engagement mark", 0, 0, True)]), gx + 30, gy + 46)
            check(got < 0.5, "%s: no third small mark (%.0f%%)" % (name, 100 * got))
        # The end-turn press drew the pressed picture first (the back buffer
        # at the button's place during the first pause), by its palette index.
        pressed = [l.split() for l in lines if l.startswith("pressed ")]
        if check(bool(pressed), name + ": the end-turn press was watched"):
            _, px, py, pw, ph, data = pressed[0]
            pw, ph = int(pw), int(ph)
            got = bytes.fromhex(data)
            cell = art.cell("mouse01.lbm", "in-game button 23: End pressed")
            up = art.cell("mouse01.lbm", "in-game button 22: End")
            same = sum(1 for (dx, dy), (i, _) in cell.items() if i and got[dy * pw + dx] == i)
            inked = sum(1 for _, (i, _) in cell.items() if i)
            like_up = sum(1 for (dx, dy), (i, _) in up.items() if i and got[dy * pw + dx] == i)
            check(inked and same == inked and like_up < inked,
                  name + ": the press shows 'End pressed' first (%d of %d pixels; the up picture %d)"
                  % (same, inked, like_up))
    finally:
        p.terminate()
        try:
            p.wait(timeout=20)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
finish()
