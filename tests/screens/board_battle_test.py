#!/usr/bin/env python3
"""A board battle in a real window: the probe goes from the title to the
battle selection, starts the sample board battle, and plays it by posted
clicks to the map window (select, move, end of turn, attack). At each step
the screen is saved as build/screens/board_<step>.png and checked.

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
work = work_folder(build, "test_board_battle_screen")

WIN_X, WIN_Y = 200, 100


def colours(png, x, y, w, h):
    out = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                          "-format", "%k", "info:"],
                         capture_output=True, text=True, timeout=30, check=True).stdout.split()
    return int(out[0])


p = subprocess.Popen(["wine", probe, "D:\\game\\"], cwd=work, env=WINE_ENV,
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                     stderr=subprocess.DEVNULL, text=True)
lines = []
shots = {}
deadline = time.time() + 240
try:
    while time.time() < deadline:
        line = p.stdout.readline()
        if not line:
            break
        line = line.strip()
        lines.append(line)
        print("  probe: " + line)
        if line.startswith("shot "):
            name = line.split()[1]
            time.sleep(0.5)
            shots[name] = take_window_screenshot(build, name, WIN_X, WIN_Y)
            p.stdin.write("go\n")
            p.stdin.flush()
        if line == "done":
            break
finally:
    try:
        p.stdin.close()
    except OSError:
        pass
    try:
        p.wait(timeout=20)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


def has(prefix):
    return [l for l in lines if l.startswith(prefix)]


check(any(l.endswith("ok") for l in has("battle selection")), "the title's button opened the battle selection")
check(any(l.endswith("ok") for l in has("board battle started")), "the board battle started in phase 928")
check(bool(has("selected")) and all(l.endswith("ok") for l in has("selected")),
      "posted right clicks selected the unit")
check(bool(has("moved")) and all(l.endswith("ok") for l in has("moved")), "posted left clicks moved it")
check(bool(has("turn ended")) and all(l.endswith("ok") for l in has("turn ended")),
      "posted clicks on the end-turn button ended each half-turn")
check(any(l.endswith("ok") for l in has("attacked")), "a posted left click on the enemy's hex attacked it")
check(any(l.endswith("ok") for l in has("overview unit pixel")), "the board overview painted the units")
check(bool(has("overview click view")) and all(l.endswith("ok") for l in has("overview click")),
      "a click on the overview moved the map view and the map was drawn there")
check(len(has("scrolled")) == 4 and all(l.endswith("ok") for l in has("scrolled")),
      "the arrow keys scrolled the map and left nothing behind")
check("done" in lines, "the probe played to its end")
unexpected = [l for l in has("box:")]
check(not unexpected, "no standard box (" + "; ".join(unexpected) + ")")
for name in ("board_selection", "board_start", "board_overview_click", "board_scrolled", "board_selected",
             "board_moved", "board_attack"):
    if not check(name in shots, "screenshot " + name):
        continue
    print("screenshot:", shots[name])
    if name in ("board_overview_click", "board_scrolled"):
        continue   # checked by the probe against a fresh drawing of the view
    if name == "board_selection":
        n = colours(shots[name], 0, 0, 640, 400)
        check(n > 8, "board_selection: the battle selection screen is drawn (%d colours)" % n)
        continue
    n = colours(shots[name], 3, 3, 634, 362)
    check(n > 12, "%s: the board map shows its terrain and units (%d colours)" % (name, n))
    n = colours(shots[name], 0, 365, 640, 74)
    check(n >= 3, "%s: the unit panels are drawn (%d colours)" % (name, n))
finish()
