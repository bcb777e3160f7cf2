#!/usr/bin/env python3
"""A board battle in a real window: the probe goes from the title to the
battle selection, starts the sample board battle, and plays it by posted
clicks to the map window (select, move, end of turn, attack). At each step
the screen is saved as build/screens/board_<step>.png and checked; on the
battle screen the overview window is compared with the overview picture,
its unit squares, its view frame and its caption.

Argument: the probe program (.exe).
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from screenshot import take_window_screenshot  # noqa: E402
from probe_run import WINE_ENV, check, finish, work_folder  # noqa: E402
from sheet_cells import TOLERANCE, Art, Shot  # noqa: E402

probe = sys.argv[1]
build = os.environ["VORTREL_BUILD_DIR"]
work = work_folder(build, "test_board_battle_screen")

WIN_X, WIN_Y = 200, 100
art = Art(build)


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
            # xwd's capture of the root leaves Wine's pop-ups (the overview)
            # black: the program's own windows are pasted over it.
            shots[name] = take_window_screenshot(build, name, WIN_X, WIN_Y,
                                                 programs=(os.path.basename(probe),))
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


def near(got, want):
    return got is not None and all(abs(a - b) <= TOLERANCE for a, b in zip(got, want))


def check_overview(name, png):
    """The overview window on the screen: its picture outside the unit
    squares and the view frame, the squares in their colours, the white
    frame round the part the map shows, and its caption strip."""
    info, squares = {}, []
    for l in lines:
        f = l.split()
        if len(f) > 3 and f[0] == "overview" and f[1] == name:
            if f[2] == "square":
                squares.append(tuple(int(v) for v in f[3:6]))
            else:
                info[f[2]] = f[3:]
    if not check("client" in info and "window" in info and "view" in info and "picture" in info,
                 name + ": the probe told where the overview is"):
        return
    shot = Shot(png)
    cx, cy, cw, ch = (int(v) for v in info["client"])
    pw, ph, rgb, px = art.sheet(info["picture"][0])
    left, top, cols, rows, xh, yh = (int(v) for v in info["view"])
    c1, r1 = min(max(left + cols, 0), xh), min(max(top + rows, 0), yh)
    fl, ft, fr, fb = 2 * left, 2 * top, 2 * c1, 2 * r1 - 4
    frame = set()
    if fb > ft and fr > fl:
        for x in range(fl, fr):
            frame |= {(x, ft), (x, fb - 1)}
        for y in range(ft, fb):
            frame |= {(fl, y), (fr - 1, y)}
    colour = {}
    for x, y, c in squares:
        for d in ((0, 0), (1, 0), (0, 1), (1, 1)):
            colour[(x + d[0], y + d[1])] = c
    w, h = min(cw, pw, 100), min(ch, ph, 100)
    wrong = {"picture": [], "square": [], "frame": []}
    for y in range(h):
        for x in range(w):
            got = shot.at(cx + x, cy + y)
            if (x, y) in frame:
                kind, want = "frame", (255, 255, 255)
            elif (x, y) in colour:
                kind, want = "square", rgb[colour[(x, y)]]
            else:
                kind, want = "picture", rgb[px[y * pw + x]]
            if not near(got, want):
                wrong[kind].append((x, y, got, want))
    shown = sum(1 for y in range(h) for x in range(w) if (x, y) not in frame and (x, y) not in colour)
    check(w >= 90 and h >= 90 and not wrong["picture"],
          "%s: the overview at %d,%d shows %s outside the squares and the frame (%dx%d, %d of %d differ%s)"
          % (name, cx, cy, info["picture"][0], w, h, len(wrong["picture"]), shown,
             ": %s" % (wrong["picture"][:3],) if wrong["picture"] else ""))
    check(bool(squares) and not wrong["square"],
          "%s: the overview shows %d unit squares in their side's colours (%d pixels differ%s)"
          % (name, len(squares), len(wrong["square"]), ": %s" % (wrong["square"][:3],) if wrong["square"] else ""))
    check(bool(frame) and not wrong["frame"],
          "%s: the overview shows the white view frame %d,%d-%d,%d (%d pixels differ)"
          % (name, fl, ft, fr, fb, len(wrong["frame"])))
    # The narrow caption above the picture: a black-edged strip of the
    # caption colour, the system box at its start, the title in its middle.
    wx, wy, ww, wh = (int(v) for v in info["window"][:4])
    size = int(info["window"][5])
    check((wx, wy, ww, wh) == (536, 273, 2 * xh + 2, 2 * (yh - 2) + 12),
          "%s: the overview window is at 536,273 of the game window, %d by %d" % (name, ww, wh))
    face = tuple(int(v) for v in info["window"][7:10])
    text = tuple(int(v) for v in info["window"][11:14])
    sx0, sy0, sx1, sy1 = wx + 1, wy + 1, wx + ww - 1, wy + 1 + size
    edge = all(near(shot.at(x, sy0), (0, 0, 0)) for x in range(sx0 + size, sx1)) and \
        all(near(shot.at(sx1 - 1, y), (0, 0, 0)) for y in range(sy0, sy1))
    strip = all(near(shot.at(sx1 - 3, y), face) for y in range(sy0 + 1, sy1 - 1))
    box = near(shot.at(sx0 + 1, sy0 + 1), (192, 192, 192))
    title = sum(1 for y in range(sy0 + 1, sy1 - 1) for x in range(sx0 + size, sx1 - 1)
                if near(shot.at(x, y), text) and not near(text, face))
    check(size > 4 and cy == sy1 and edge and strip and box and title > 0,
          "%s: the overview's caption strip %d,%d-%d,%d: edge %s, face %s, system box %s, title pixels %d"
          % (name, sx0, sy0, sx1, sy1, edge, strip, box, title))


for name in ("board_selection", "board_start", "board_overview_click", "board_scrolled", "board_selected",
             "board_moved", "board_attack"):
    if not check(name in shots, "screenshot " + name):
        continue
    print("screenshot:", shots[name])
    if name != "board_selection":
        check_overview(name, shots[name])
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
