#!/usr/bin/env python3
"""The real program under Wine plays its intro clip: the clip window shows
the clip's first rows centred on the screen, then the title follows and
WM_CLOSE ends the program.

Arguments: the program and the window probe (both .exe files).
"""
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from screenshot import take_screenshot  # noqa: E402
from probe_run import WINE_ENV, check, finish, program_copy  # noqa: E402
from PIL import Image  # noqa: E402

program, probe = sys.argv[1], sys.argv[2]
build = os.environ["VORTREL_BUILD_DIR"]
game, exe = program_copy(build, "test_video_program", program)


def expand(v):
    return (v << 2) | (v >> 4)


# The clip's top row is sky shade 20 of the clip palette.
sys.path.insert(0, os.path.join(os.environ.get("VORTREL_SOURCE_DIR", ""), "data", "audio"))
import make_clips  # noqa: E402
sky = tuple(expand(v) for v in make_clips.PALETTE[make_clips.c("sky", 20)])


def clip_rows(path):
    """Rows holding a run of at least 300 pixels of the clip's sky colour."""
    img = Image.open(path).convert("RGB")
    w, h = img.size
    px = img.load()
    rows = []
    for y in range(0, h, 2):
        run = best = 0
        for x in range(w):
            run = run + 1 if px[x, y] == sky else 0
            best = max(best, run)
        if best >= 300:
            rows.append(y)
    return rows


p = subprocess.Popen(["wine", exe, "-s"], cwd=game, env=WINE_ENV, stdin=subprocess.DEVNULL,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    seen = None
    end = time.time() + 60
    while time.time() < end and seen is None and p.poll() is None:
        shot = take_screenshot(build, "video_intro")
        rows = clip_rows(shot)
        if rows:
            seen = rows
        else:
            time.sleep(0.1)
    if check(seen is not None, "the intro clip is shown"):
        img = Image.open(os.path.join(build, "screens", "video_intro.png"))
        centre = img.size[1] // 2
        check(seen[0] < centre < seen[0] + 200 + 10, "the clip lies across the middle of the screen")
    # The clip ends by itself (40 frames of 100 ms) and the game goes on.
    end = time.time() + 60
    gone = False
    while time.time() < end and not gone and p.poll() is None:
        time.sleep(0.5)
        gone = not clip_rows(take_screenshot(build, "video_after_intro"))
    check(gone, "the clip ends by itself")
    time.sleep(2)
    take_screenshot(build, "video_after_intro")
    r = subprocess.run(["wine", probe, "find", "60"], cwd=game, env=WINE_ENV, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, timeout=90)
    check(r.returncode == 0, "after the clip the game window is there (%s)" % r.stdout.strip())
    check(p.poll() is None, "the game runs on")
    r = subprocess.run(["wine", probe, "close", "10"], cwd=game, env=WINE_ENV, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, timeout=90)
    try:
        code = p.wait(timeout=60)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, "WM_CLOSE ends the program (code %r)" % code)
finally:
    if p.poll() is None:
        p.kill()
        p.wait(timeout=10)
finish()
