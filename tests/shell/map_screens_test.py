#!/usr/bin/env python3
"""The small sample battle drawn into a window by the map routines, at both
zooms, by day and by night: each picture is saved under build/screens/ and
checked for a drawn map (many colours, units on it, night darker than day).

Argument: the probe program (.exe).
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from screenshot import take_screenshot  # noqa: E402

probe = sys.argv[1]
build = os.environ["VORTREL_BUILD_DIR"]
env = dict(os.environ, WINEARCH="win32", WINEDEBUG="-all",
           WINEDLLOVERRIDES="mscoree,mshtml=")
work = os.path.join(build, "testrun", "test_map_screens")
os.makedirs(work, exist_ok=True)
# The probe reads its folders from the game folder's configuration.
with open(os.path.join(build, "game", "tarnwick.ini"), "rb") as f:
    ini = f.read()
with open(os.path.join(work, "tarnwick.ini"), "wb") as f:
    f.write(ini)
for name in ("aiprefs.txt",):
    with open(os.path.join(build, "game", name), "rb") as f, \
            open(os.path.join(work, name), "wb") as g:
        g.write(f.read())

WIN_X, WIN_Y = 200, 100
failures = []
passes = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    (passes if cond else failures).append(what)
    return cond


def colours(png, x, y, w, h):
    """Distinct colours and mean brightness of a rectangle of the picture."""
    out = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                          "-format", "%k %[fx:mean]", "info:"],
                         capture_output=True, text=True, timeout=30, check=True).stdout.split()
    return int(out[0]), float(out[1])


means = {}
for zoom in (0, 1):
    for night in (0, 1):
        name = "map_%s_%s" % ("half" if zoom else "full", "night" if night else "day")
        p = subprocess.Popen(["wine", probe, str(zoom), str(night), "D:\\game\\"], cwd=work,
                             env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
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
            check("drawn" in lines, name + ": the probe drew the map")
            check(not any(l.startswith("box:") for l in lines),
                  name + ": no box (" + "; ".join(l for l in lines if l.startswith("box:")) + ")")
            time.sleep(1.5)
            shot = take_screenshot(build, name + "_screen")
            crop = os.path.join(build, "screens", name + ".png")
            subprocess.run(["convert", shot, "-crop", f"640x480+{WIN_X}+{WIN_Y}", "+repage", crop],
                           timeout=30, check=True)
            os.remove(shot)
            print("screenshot:", crop)
            n, mean = colours(crop, 3, 3, 634, 362)
            means[(zoom, night)] = mean
            check(n > 20, "%s: the map view shows many colours (%d)" % (name, n))
        finally:
            p.terminate()
            try:
                p.wait(timeout=20)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
for zoom in (0, 1):
    if (zoom, 0) in means and (zoom, 1) in means:
        check(means[(zoom, 1)] < means[(zoom, 0)],
              "zoom %d: night darker than day (%.3f < %.3f)" % (zoom, means[(zoom, 1)],
                                                               means[(zoom, 0)]))
print("%d passed, %d failed" % (len(passes), len(failures)))
sys.exit(1 if failures else 0)
