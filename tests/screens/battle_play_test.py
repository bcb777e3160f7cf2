#!/usr/bin/env python3
"""The whole program under Wine and Xvfb, from the title to the result of the
small sample battle against the computer, played by posted mouse messages to
the game's own windows (the probe's driver; see battle_play_probe.cpp). The
battle is shortened by its end time in the test's copy of the battle's
information file. Screenshots of each step are saved under build/screens/.

Argument: the probe program (.exe).
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from screenshot import take_window_screenshot  # noqa: E402
from probe_run import WINE_ENV, check, finish, game_copy  # noqa: E402
from sheet_cells import Art, Shot, match, read_pcx  # noqa: E402
from battle_screen_checks import check_pictures  # noqa: E402

probe = sys.argv[1]
build = os.environ["VORTREL_BUILD_DIR"]
LAST_TIME = int(os.environ.get("VORTREL_PLAY_LAST_TIME", "5"))

game = game_copy(build, "test_battle_play")
# The battle ends after its first turns: the end time of the copy's index.
for folder, _, files in os.walk(os.path.join(game, "scenario")):
    for name in files:
        if name.lower() == "ashford.scf":
            path = os.path.join(folder, name)
            text = open(path, newline="").read()
            text = re.sub(r"(?m)^ltime=\d+", "ltime=%d" % LAST_TIME, text)
            open(path, "w", newline="").write(text)


shots = {}
lines = []
shot_lines = {}     # the probe's lines before each shot
p = subprocess.Popen(["wine", probe, "780"], cwd=game, env=WINE_ENV, stdin=subprocess.DEVNULL,
                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
try:
    deadline = time.time() + 840
    while time.time() < deadline:
        line = p.stdout.readline()
        if not line:
            break
        line = line.strip()
        lines.append(line)
        print("  probe: " + line, flush=True)
        m = re.match(r"shot (\S+) (-?\d+) (-?\d+)$", line)
        if m:
            name, x, y = m.group(1), int(m.group(2)), int(m.group(3))
            time.sleep(0.3)
            shots[name] = take_window_screenshot(build, name, x, y, programs=(os.path.basename(probe),))
            since = max((i for i, l in enumerate(lines[:-1]) if l.startswith("shot ")), default=-1)
            shot_lines[name] = lines[since + 1:-1]
            open(os.path.join(game, name + ".done"), "w").close()
        if line == "finished" or line.startswith("gave up"):
            break
finally:
    try:
        p.wait(timeout=60)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()

check("finished" in lines, "the battle was played from the title to its result")
check(any(l.startswith("selection: start") for l in lines), "the battle selection started the sample battle")
check(any(l.startswith("selected") and l.endswith("ok") for l in lines),
      "a posted right click on the map window selected a unit")
check(any(l.startswith("moved") and l.endswith("ok") for l in lines),
      "a posted left click on the map window moved it")
check(any(l.startswith("half zoom 1") for l in lines), "the zoom button turned on the half zoom")
check(any(l.startswith("attack") for l in lines), "a seen enemy was attacked")
check("report of the attack seen" in lines, "the combat report of the attack was shown and closed")
check(any(l.startswith("charge held") and l.endswith("ok") for l in lines),
      "a charge that both sides held put its attacker back in its own hex")
check("game box: both units asked" in lines, "the shot at a hex of two units asked which to fire at")
check(any(l.startswith("shot at two units: both 1") and l.endswith("ok") for l in lines),
      "the answer \"Both Units\" fired at both units")
check(any(l.startswith("units on the map") and l.endswith("ok") for l in lines),
      "every unit at the end is on the map or gone from the tables")
check(any(l.startswith("turn ended") for l in lines), "the end-turn button ended the turn")
check(any(l.startswith("side 1 to move") for l in lines)
      and any(l.startswith("computer turn over") for l in lines), "the computer played its side")
check("phase 983" in lines, "the battle result screen was reached")
wrong = [l for l in lines if l.endswith("wrong")]
check(not wrong, "no click missed (%s)" % "; ".join(wrong))
boxes = [l for l in lines if l.startswith("box:")]
check(not boxes, "no technical box (%s)" % "; ".join(boxes))
# The battle screen's buttons, strips and marks, by the art plan's cells.
marks = {}
for name in ("play_battle_full", "play_battle_half"):
    if name in shots:
        for kind, n in check_pictures(build, name, Shot(shots[name]), shot_lines[name], check, need=()).items():
            marks[kind] = marks.get(kind, 0) + n
# The description page's "Map of the Battlefield": the battle's overview
# picture centred in the 150 by 150 box at (450, 227).
if "play_description" in shots:
    art = Art(build)
    _, _, rgb, _ = art.sheet("hex1.lbm")
    ow, oh, px = read_pcx(os.path.join(game, "scenario", "ashford.ovw"))
    bx, by = 75 - ow // 2, 75 - oh // 2
    want = {(bx + x, by + y): rgb[px[y * ow + x]] for y in range(min(oh, 150)) for x in range(min(ow, 150))}
    got = match(Shot(shots["play_description"]), want, 450, 227)
    check(got >= 0.95, "the description shows the battle's overview picture (%.0f%% of its pixels)" % (100 * got))
for kind in ("supply", "objective"):
    check(marks.get(kind, 0) > 0, "the battle screen shows %s marks (%d checked)" % (kind, marks.get(kind, 0)))
for name in ("play_battle_full", "play_battle_half", "play_combat_report", "play_computer_turn",
             "play_battle_result", "play_battle_figures"):
    check(name in shots, "screenshot " + name)
finish()
