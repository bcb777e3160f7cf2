#!/usr/bin/env python3
"""A queue of combat clips over a game screen, looked at from outside: while
the clips play, the game picture behind them is dark (the frame picture's
ramp), the frame is drawn and a clip shows in its middle; afterwards the game screen
is back. Screenshots: build/screens/video_combat.png, video_combat_after.png.

Arguments: the demo (.exe)."""
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from screenshot import take_screenshot  # noqa: E402
from PIL import Image  # noqa: E402

demo = sys.argv[1]
build = os.environ["VORTREL_BUILD_DIR"]
env = dict(os.environ, WINEARCH="win32", WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
work = os.path.join(build, "testrun", "test_video_demo")
os.makedirs(work, exist_ok=True)
state = os.path.join(work, "state.txt")
if os.path.exists(state):
    os.remove(state)
failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        failures.append(what)
    return cond


def read_state():
    try:
        with open(state) as f:
            return f.read().split()
    except OSError:
        return []


def grey(px):
    r, g, b = px[:3]
    return abs(r - g) <= 4 and abs(g - b) <= 4


def dark_grey(px):
    """A colour of the darkening ramp: greyish (blue a little above red and
    green) and dark."""
    r, g, b = px[:3]
    return abs(r - g) <= 6 and -6 <= b - r <= 24 and max(px[:3]) < 130


def dark(img, x0, y0, w, h):
    """Share of pixels in the box that are dark grey."""
    n = k = 0
    for y in range(y0, y0 + h, 3):
        for x in range(x0, x0 + w, 3):
            n += 1
            k += dark_grey(img.getpixel((x, y)))
    return k / max(n, 1)


def colourful(img, x0, y0, w, h):
    """Share of pixels in the box that are not grey."""
    n = k = 0
    for y in range(y0, y0 + h, 3):
        for x in range(x0, x0 + w, 3):
            n += 1
            k += not grey(img.getpixel((x, y)))
    return k / max(n, 1)


p = subprocess.Popen(["wine", demo, "D:\\game\\", "D:\\testrun\\test_video_demo\\state.txt"], cwd=work,
                     env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    end = time.time() + 60
    while time.time() < end and (read_state()[:1] != ["playing"]) and p.poll() is None:
        time.sleep(0.1)
    s = read_state()
    if check(s[:1] == ["playing"], "the demo reaches its queue"):
        ox, oy = int(s[1]), int(s[2])
        time.sleep(1.2)
        img = Image.open(take_screenshot(build, "video_combat")).convert("RGB")
        # Outside the 320 by 200 frame: the darkened game picture.
        check(dark(img, ox + 10, oy + 10, 140, 120) > 0.98, "the game picture behind is darkened")
        # The frame's own border, then the 160 by 120 clip in the middle.
        border = img.getpixel((ox + 160 + 3, oy + 240))
        check(not dark_grey(border), "the frame surrounds the clip (%s)" % (border,))
        check(colourful(img, ox + 240 + 10, oy + 180 + 10, 140, 100) > 0.5, "a clip shows in the middle")
        while time.time() < end and read_state()[:1] != ["done"] and p.poll() is None:
            time.sleep(0.1)
        s = read_state()
        check(s[:2] == ["done", "1"], "the screen and palette are the game's again (%s)" % s)
        check(len(s) == 3 and s[2] == "18", "all three clips played all their frames (%s)" % s)
        after = Image.open(take_screenshot(build, "video_combat_after")).convert("RGB")
        check(colourful(after, ox + 10, oy + 10, 140, 120) > 0.5, "the game picture is back in colour")
    p.wait(timeout=30)
finally:
    if p.poll() is None:
        p.kill()
        p.wait(timeout=10)
sys.exit(1 if failures else 0)
