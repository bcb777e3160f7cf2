#!/usr/bin/python3
"""Pannock as a program under Wine: its window with the background and the
buttons (screenshot in screens/pannock.png), and UPDATE with a stand-in
update program beside it. Runs from the build folder."""
import os
import shutil
import subprocess
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from screenshot import take_screenshot  # noqa: E402

build = os.environ["VORTREL_BUILD_DIR"]
source = os.environ["VORTREL_SOURCE_DIR"]
wine_run = os.path.join(source, "scripts", "wine-run")
work = os.path.join(build, "testrun", "tools_pannock_program")
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
shutil.copy(os.path.join(build, "bin", "Pannock.exe"), work)
shutil.copy(os.path.join(build, "tests", "tool_stub.exe"), os.path.join(work, "OSTRIK.EXE"))
driver = os.path.join(build, "tests", "panel_driver.exe")
# The build folder is drive D: of the prefix.
win_work = "D:\\" + os.path.relpath(work, build).replace("/", "\\")
pannock = win_work + "\\Pannock.exe"

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


r = subprocess.run([wine_run, driver, "update", pannock], cwd=work, capture_output=True,
                   text=True, timeout=120)
print(r.stdout.strip())
check(r.returncode == 0, "UPDATE hides the panel, runs OSTRIK.EXE by its full path and shows the panel again")

ready = os.path.join(work, "ready.txt")
quit_flag = os.path.join(work, "quit.txt")
p = subprocess.Popen([wine_run, driver, "show", pannock, win_work + "\\ready.txt", win_work + "\\quit.txt"],
                     cwd=work)
try:
    deadline = time.time() + 40
    while not os.path.exists(ready) and time.time() < deadline and p.poll() is None:
        time.sleep(0.2)
    check(os.path.exists(ready), "the panel opens")
    if os.path.exists(ready):
        time.sleep(0.3)
        x, y, w, h, ocx, ocy, wcx, wcy = (int(v) for v in open(ready).read().split())
        check(abs(ocx - wcx) <= 2 and abs(ocy - wcy) <= 2,
              "the panel opens centred on the screen (its middle %d,%d, the screen's %d,%d)" % (ocx, ocy, wcx, wcy))
        shot = take_screenshot(build, "pannock")
        img = Image.open(shot).convert("RGB").crop((x, y, x + w, y + h))
        # 335 by 206 dialog units: about 504 by 336 pixels, a little less
        # high where the dialog font is smaller.
        check(abs(w - 504) <= 24 and 290 <= h <= 360, "client area near 504 by 336 (%d by %d)" % (w, h))
        colours = img.getcolors(1 << 20)
        count = {c: n for n, c in colours}
        frame = sum(n for c, n in count.items() if abs(c[0] - 200) + abs(c[1] - 160) + abs(c[2] - 48) < 30)
        face = sum(n for c, n in count.items() if abs(c[0] - 40) + abs(c[1] - 96) + abs(c[2] - 160) < 30)
        check(frame > 3000, "background drawn (frame pixels %d)" % frame)
        check(face > 3000, "button pictures drawn (face pixels %d)" % face)
        # The buttons stand in a column at the right: UPDATE's picture at
        # its place, about x 316, y 58 of the client area.
        ux, uy = round(211 * w / 335), round(36 * h / 206)
        patch = img.crop((ux + 2, uy + 2, ux + 40, uy + 8)).getcolors(4096)
        check(any(abs(c[0] - 40) + abs(c[1] - 96) + abs(c[2] - 160) < 30 for n, c in patch),
              "UPDATE picture at its place")
finally:
    open(quit_flag, "w").close()
    try:
        p.wait(timeout=30)
    except subprocess.TimeoutExpired:
        p.kill()
check(p.returncode == 0, "QUIT ends the panel")

sys.exit(1 if failures else 0)
