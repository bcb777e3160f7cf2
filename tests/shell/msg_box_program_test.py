#!/usr/bin/env python3
"""The game's own message box in the real program: the close box of the
title screen asks "Do you wish to abort the current game?" in the game's
box, the top-level window is disabled meanwhile, No keeps the game, and
the box is captured as build/screens/msg_box.png.

Arguments: the program, the message-box probe and the window probe.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from probe_run import WINE_ENV, check, finish, program_copy  # noqa: E402

program, probe, window_probe = sys.argv[1], sys.argv[2], sys.argv[3]
build = os.environ["VORTREL_BUILD_DIR"]
game, exe = program_copy(build, "test_msg_box_program", program)
work = os.path.dirname(game)


def run(tool, *args, timeout=90):
    r = subprocess.run(["wine", tool] + list(args), cwd=game, env=WINE_ENV,
                       stdin=subprocess.DEVNULL, capture_output=True, text=True,
                       timeout=timeout)
    return r.returncode, r.stdout.strip()


p = subprocess.Popen(["wine", exe, "-i", "-s", "-v"], cwd=game, env=WINE_ENV,
                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL)
try:
    rc, out = run(window_probe, "find", "60")
    if rc == 3:
        print("SKIP the game folder is not complete yet: " + out)
        sys.exit(77)
    check(rc == 0, "the top-level window appears")
    rc, out = run(probe, "ask", "60")
    if check(rc == 0, "the close box opens the game's own box (rc %d)" % rc):
        print("probe:", out)
        x, y, w, h, enabled = (int(v) for v in out.split()[:5])
        check(w % 32 == 0 and h % 32 == 0, "its size is a multiple of 32 (%d by %d)" % (w, h))
        check(enabled == 0, "the top-level window is disabled while it is up")
        # The X screen may lag behind the program's own surfaces: the box is
        # captured as the program draws it.
        screens = os.path.join(build, "screens")
        os.makedirs(screens, exist_ok=True)
        png = os.path.join(work, "msg_box.png")
        rc, _ = run(probe, "shot", "10", png)
        if check(rc == 0 and os.path.exists(png), "the box is captured"):
            shot = os.path.join(screens, "msg_box.png")
            shutil.move(png, shot)
            print("screenshot:", shot)
        rc, out = run(probe, "pixel", "5")
        check(rc == 0 and out.split()[0] == "c0c0c0", "the box face is drawn (%r)" % out)
    rc, _ = run(probe, "no", "30")
    check(rc == 0, "No closes the box")
    check(p.poll() is None, "No keeps the game running")
    rc, _ = run(window_probe, "close", "10")
    try:
        code = p.wait(timeout=60)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, "WM_CLOSE still ends the program (got %r)" % code)
finally:
    if p.poll() is None:
        p.kill()
        p.wait(timeout=10)

finish()
