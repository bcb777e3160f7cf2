#!/usr/bin/env python3
"""A scenario author's walk: in a copy of the game folder the new-map probe
makes a scenario in the editor's dialogs and tools (terrain, brigades of
both sides with their leaders, a victory-point hex, Scenario Setup with its
name and dates) and saves it with Scenario Setup's Save; that program ends.
Then the game is started again in the same folder: the walk probe clicks
"Battle" on the title, picks the new battle in the battle selection, and
plays two turns against the computer by posted mouse clicks. Screenshots
go to build/screens/walk_*.png.

Arguments: the new-map probe and the walk probe (.exe).
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from screenshot import take_window_screenshot  # noqa: E402
from probe_run import WINE_ENV, check, finish, game_copy  # noqa: E402

maker, walker = sys.argv[1], sys.argv[2]
build = os.environ["VORTREL_BUILD_DIR"]
game = game_copy(build, "test_editor_scenario_walk")


def run(cmd, deadline_s, on_line):
    lines = []
    p = subprocess.Popen(cmd, cwd=game, env=WINE_ENV, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
    try:
        deadline = time.time() + deadline_s
        while time.time() < deadline:
            line = p.stdout.readline()
            if not line:
                break
            line = line.strip()
            lines.append(line)
            print("  %s: %s" % (os.path.basename(cmd[1]), line), flush=True)
            if on_line(line):
                break
    finally:
        try:
            p.wait(timeout=60)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    return lines


# ---- the scenario made and saved in the editor ----
# The new-map probe's game folder: the copy, on the build folder's drive D:.
rel = os.path.relpath(game, build).replace("/", "\\")
made = run(["wine", maker, "D:\\" + rel + "\\", "scenario-only"], 300, lambda l: l == "done")
check("done" in made, "the editor's probe ran to the end")
check("scenario crossing.scf Kell Crossing turns 4" in made, "Scenario Setup stored the name and the dates")
check("scenario files 10" in made, "Save wrote the scenario's ten files")
texts = [l for l in made if l.startswith("texts ")]
check(bool(texts) and texts[0].startswith("texts 1 1 commanders ") and " / " in texts[0]
      and not texts[0].endswith(" / ") and not texts[0].startswith("texts 1 1 commanders  /"),
      "Description, Full Desc and Commanders set the texts and both commanders (%s)" % (texts[0] if texts else ""))
check("vp 15 15" in made, "a victory-point hex was made")
check(any(l.startswith("organisations ") and not l.startswith("organisations 0") for l in made),
      "both orders of battle with their leaders were made")
for ext in (".nsc", ".scf", ".mhx", ".udt", ".org", ".ldr"):
    check(os.path.exists(os.path.join(game, "scenario", "crossing" + ext)), "crossing%s in the scenario folder" % ext)

# ---- the game started again: the new battle picked and played ----
shots = {}


def on_walk_line(line):
    m = re.match(r"shot (\S+) (-?\d+) (-?\d+)$", line)
    if m:
        name, x, y = m.group(1), int(m.group(2)), int(m.group(3))
        time.sleep(0.3)
        shots[name] = take_window_screenshot(build, name, x, y, programs=(os.path.basename(walker),))
        open(os.path.join(game, name + ".done"), "w").close()
    return line == "finished" or line.startswith("gave up")


walked = run(["wine", walker, "Kell Crossing", "600"], 660, on_walk_line)
check("selection: start Kell Crossing" in walked, "the new battle was picked in the battle selection")
check("description: start" in walked, "its description screen started it")
check(any(l.startswith("player turn 1 of Kell Crossing:") for l in walked), "the battle in play is the new one")
check(any(l.startswith("moved") and l.endswith("ok") for l in walked), "the player's units moved")
check(sum(1 for l in walked if l.startswith("turn ended")) >= 2, "the player ended two turns")
check(sum(1 for l in walked if l.startswith("computer turn over")) >= 2, "the computer played two turns")
played = [l for l in walked if l.startswith("two turns played")]
check(bool(played) and played[0].endswith("battle ended 0"), "two turns were played, the battle still on (%s)"
      % (played[0] if played else ""))
check("finished" in walked, "the walk ended")
boxes = [l for l in made + walked if l.startswith("box:") and "Menu does not exist yet" not in l]
wounded = [l for l in walked if "too wounded" in l]
check(not wounded, "the made leaders lead their brigades (%s)" % "; ".join(wounded))
check(not boxes, "no technical box (%s)" % "; ".join(boxes))
wrong = [l for l in walked if l.endswith("wrong")]
check(not wrong, "no click missed (%s)" % "; ".join(wrong))
for name in ("walk_selection", "walk_description", "walk_battle", "walk_second_turn"):
    check(name in shots, "screenshot " + name)
finish()
