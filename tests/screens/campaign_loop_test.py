#!/usr/bin/env python3
"""The sample campaign through its screens in the game's own windows under
Wine: the probe drives them by posted clicks and prints each screen's place;
each screen is captured into build/screens/<name>.png and checked for a drawn
640 by 480 picture.

Argument: the probe program (.exe).
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from screenshot import take_window_screenshot  # noqa: E402
from probe_run import WINE_ENV, check, finish, work_folder  # noqa: E402

probe = sys.argv[1]
build = os.environ["VORTREL_BUILD_DIR"]
work = work_folder(build, "test_campaign_loop", ("tarnwick.ini", "aiprefs.txt", "data.dat"))


def colours(png, x, y, w, h):
    out = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-format", "%k", "info:"],
                         capture_output=True, text=True, timeout=30, check=True).stdout.split()
    return int(out[0])


p = subprocess.Popen(["wine", probe], cwd=work, env=WINE_ENV, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                     stderr=subprocess.DEVNULL, text=True)
lines, shots = [], []
deadline = time.time() + 240
try:
    while time.time() < deadline:
        line = p.stdout.readline()
        if not line:
            break
        line = line.strip()
        lines.append(line)
        print("  probe: " + line)
        if line.startswith("screen "):
            _, name, x, y = line.split()
            time.sleep(0.7)
            shots.append((name, take_window_screenshot(build, name, int(x), int(y))))
        if line == "done":
            break
finally:
    try:
        p.wait(timeout=30)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
check("done" in lines, "the probe went through the whole campaign")
for l in lines:
    if l.endswith(" wrong"):
        check(False, l)
    elif l.endswith(" ok"):
        check(True, l)
unexpected = [l for l in lines if l.startswith("box:") and "weapon purchase complete" not in l
              and "PHASE_END_OF_CAMPAIGN" not in l and "Harrow" not in l and "Prepare to issue orders" not in l]
check(not unexpected, "no other box (%s)" % "; ".join(unexpected))
for name, crop in shots:
    check(colours(crop, 0, 0, 640, 480) > 8, "%s: a picture is drawn" % name)
finish()
