#!/usr/bin/env python3
"""A map made in the editor is played: the probe makes a new map through
the editor's dialogs and tools in a real window, saves it as a save set,
loads it and lets the computer play both sides. It saves pictures of its
windows as build/screens/editor_<name>.png (a capture of the X root window
under Wine does not show the dialogs).

Argument: the probe program (.exe).
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from probe_run import WINE_ENV, check, finish, work_folder  # noqa: E402

probe = sys.argv[1]
build = os.environ["VORTREL_BUILD_DIR"]
work = work_folder(build, "test_editor_new_map_played", fresh=True)

want = ["new_map_size", "new_map", "organisation", "find_leader", "find_unit", "scenario_setup",
        "turn_selection", "played"]
for name in want:
    old = os.path.join(build, "screens", "editor_" + name + ".png")
    if os.path.exists(old):
        os.remove(old)


def colours(png):
    out = subprocess.run(["convert", png, "-format", "%k", "info:"], capture_output=True, text=True,
                         timeout=30, check=True).stdout.split()
    return int(out[0])


p = subprocess.Popen(["wine", probe, "D:\\game\\"], cwd=work, env=WINE_ENV, stdin=subprocess.DEVNULL,
                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
lines = []
deadline = time.time() + 480
try:
    while time.time() < deadline:
        line = p.stdout.readline()
        if not line:
            break
        line = line.strip()
        lines.append(line)
        print("  probe:", line)
        if line == "done":
            break
finally:
    p.terminate()
    try:
        p.wait(timeout=20)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


def line_of(prefix):
    found = [l for l in lines if l.startswith(prefix)]
    return found[0] if found else ""


check("done" in lines, "the probe ran to the end")
check(line_of("editor mode ") == "editor mode 1 palette open", "editor mode opened the palette")
check(re.fullmatch(r"map 30x24 new\d+", line_of("map ")) is not None,
      "the map size dialog made a 30 by 24 map under a new name (%s)" % line_of("map "))
for what in ("woods", "city", "road", "stream", "swamp", "fort"):
    check(" ok" in line_of(what + " ") + " ", "the %s tool changed the clicked hexes (%s)" % (what, line_of(what + " ")))
check(line_of("height ") not in ("", "height 0"), "the height tool raised a hex (%s)" % line_of("height "))
check(line_of("vp ") == "vp 15 15", "the VP tool's dialog stored the hex's points")
check(line_of("labels ") == "labels 1 Kell Crossing", "the label tool's dialog made a label")
check(line_of("supply ") == "supply 1 1", "both sides got a supply source on the map edge")
check(line_of("organisations ") == "organisations 8 leaders 8", "both orders of battle were built")
check(line_of("placed ") == "placed 4 units 4", "four brigades were put down by map clicks")
check(line_of("commander attached ") == "commander attached 1 waiting 0",
      "the division commander attached to a brigade by a click")
check(line_of("commander attached again ") == "commander attached again 1 at 807",
      "the division commander attached again leaves the unit that carried him")
check(line_of("unit tool ").endswith("ok"), "the unit tool selected and moved a unit")
check(line_of("found unit ") != "found unit ", "Find Unit chose an organisation in the lists")
check(line_of("scenario ") == "scenario crossing.scf Kell Crossing turns 4",
      "the scenario setup stored names and turns (%s)" % line_of("scenario "))
check(line_of("scenario files ") == "scenario files 10",
      "the scenario setup's Save wrote the scenario's ten files (%s)" % line_of("scenario files "))
check(line_of("saved ") == "saved 0", "the edited map was saved as a save set")
for ext in (".mlb", ".tmd", ".mpf"):
    check(os.path.exists(os.path.join(work, "scenario", "crossing" + ext)),
          "the save set's scenario file crossing%s was written" % ext)
mpf = os.path.join(work, "scenario", "crossing.mpf")
if os.path.exists(mpf):
    text = open(mpf).read()
    check("xsize=30" in text and "ysize=24" in text and "description=The crossing at Kell" in text,
          "the map description file holds the three lines")
loaded = line_of("loaded ")
check(loaded.startswith("loaded Kell Crossing map 30x24 units 4 labels 1 vp 15 supply 1"),
      "the save set loaded as a game with its map, units, label, VP and supply hexes (%s)" % loaded)
played = line_of("played ").split()
# "played turn N of M steps S orders O moved X ended E"
ok = len(played) == 13
check(ok and int(played[8]) > 0, "the computer gave orders (%s)" % " ".join(played))
check(ok and int(played[10]) > 0, "units moved in play")
check(ok and (played[12] == "1" or int(played[2]) > int(played[4])), "the battle was played to its end")
# The probe's window has no menu bar, which the new-map command reports.
boxes = [l for l in lines if l.startswith("box:") and "Menu does not exist yet" not in l]
check(not boxes, "no system box (" + "; ".join(boxes) + ")")
for name in want:
    path = os.path.join(build, "screens", "editor_" + name + ".png")
    check(os.path.exists(path) and colours(path) > 3, "screenshot editor_%s.png shows a picture" % name)
finish()
