"""Runs the art demo under Wine, saves build/screens/art.png and checks that the
map, the units and the text came out in their colours."""
import os
import subprocess
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from screenshot import take_screenshot  # noqa: E402

demo, pics = sys.argv[1], sys.argv[2]
build = os.environ["VORTREL_BUILD_DIR"]
src = os.environ["VORTREL_SOURCE_DIR"]
work = os.path.join(build, "testrun", "art_screenshot")
os.makedirs(work, exist_ok=True)
ready, quit_flag = os.path.join(work, "ready.txt"), os.path.join(work, "quit.txt")
for f in (ready, quit_flag):
    if os.path.exists(f):
        os.remove(f)
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


p = subprocess.Popen([os.path.join(src, "scripts", "wine-run"), demo, pics, ready, quit_flag], cwd=work)
try:
    deadline = time.time() + 60
    while not os.path.exists(ready) and time.time() < deadline and p.poll() is None:
        time.sleep(0.2)
    check(os.path.exists(ready), "the demo draws its window")
    if os.path.exists(ready):
        time.sleep(0.5)
        x, y, w, h = (int(v) for v in open(ready).read().split())
        shot = take_screenshot(build, "art")
        img = Image.open(shot).convert("RGB").crop((x, y, x + w, y + h))
        check((w, h) == (640, 480), "client area of 640 by 480 (%d by %d)" % (w, h))

        def near(region, rgb, tol=40):
            r = img.crop(region)
            return sum(n for n, c in r.getcolors(1 << 20)
                       if sum(abs(c[i] - rgb[i]) for i in range(3)) < tol)
        check(near((0, 0, 330, 260), (104, 152, 64), 60) > 2000, "open ground by day")
        check(near((0, 0, 330, 260), (40, 96, 176), 90) > 500, "water by day")
        check(near((330, 0, 640, 260), (104, 152, 64), 60) < 200, "the night map is dark")
        check(near((340, 270, 640, 370), (56, 72, 160), 90) > 40, "blue coats")
        check(near((340, 270, 640, 370), (152, 152, 152), 30) > 40, "grey coats")
        check(near((0, 372, 640, 480), (12, 12, 12), 40) > 1500, "text in every font")
finally:
    open(quit_flag, "w").close()
    try:
        p.wait(timeout=20)
    except subprocess.TimeoutExpired:
        p.kill()
sys.exit(1 if failures else 0)
