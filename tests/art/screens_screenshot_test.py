"""Runs the screens demo under Wine for each screen it puts together, saves
build/screens/art_wine_<screen>.png and checks that the screen came out in
the colours of its art: parchment, the sides' colours, wood."""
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
work = os.path.join(build, "testrun", "screens_screenshot")
os.makedirs(work, exist_ok=True)
failures = []

PARCHMENT, WOOD = (227, 214, 183), (99, 64, 35)
UNION, CONFEDERATE = (68, 78, 112), (110, 110, 110)
# screen: [(region, colour, tolerance, least pixels, what)]
EXPECT = {
    "title": [((121, 342, 523, 416), UNION, 40, 2000, "Union-blue title buttons"),
              ((150, 40, 490, 110), PARCHMENT, 40, 8000, "the title banner")],
    "selection": [((10, 101, 238, 253), PARCHMENT, 40, 15000, "the battle list"),
                  ((0, 0, 640, 480), WOOD, 40, 20000, "wood round the lists")],
    "battle": [((320, 365, 640, 437), UNION, 50, 1500, "the Union panel"),
               ((0, 365, 320, 437), CONFEDERATE, 40, 1500, "the Confederate panel"),
               ((0, 437, 640, 460), PARCHMENT, 40, 3000, "the bottom bars")],
    "tent": [((0, 0, 640, 420), (174, 146, 96), 60, 50000, "the tent canvas")],
    "purchase": [((0, 0, 640, 338), PARCHMENT, 40, 30000, "the weapon cards")],
}


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


for screen, expected in EXPECT.items():
    ready, quit_flag = os.path.join(work, screen + ".ready"), os.path.join(work, screen + ".quit")
    for f in (ready, quit_flag):
        if os.path.exists(f):
            os.remove(f)
    p = subprocess.Popen([os.path.join(src, "scripts", "wine-run"), demo, pics, screen, ready, quit_flag], cwd=work)
    try:
        deadline = time.time() + 60
        while not os.path.exists(ready) and time.time() < deadline and p.poll() is None:
            time.sleep(0.2)
        check(os.path.exists(ready), "%s: the demo draws its window" % screen)
        if not os.path.exists(ready):
            continue
        time.sleep(0.5)
        x, y, w, h = (int(v) for v in open(ready).read().split())
        img = Image.open(take_screenshot(build, "art_wine_" + screen)).convert("RGB").crop((x, y, x + w, y + h))
        check((w, h) == (640, 480), "%s: client area of 640 by 480 (%d by %d)" % (screen, w, h))
        for region, rgb, tol, least, what in expected:
            part = img.crop(region)
            n = sum(k for k, c in part.getcolors(1 << 20) if sum(abs(c[i] - rgb[i]) for i in range(3)) < tol)
            check(n >= least, "%s: %s (%d pixels)" % (screen, what, n))
    finally:
        open(quit_flag, "w").close()
        try:
            p.wait(timeout=20)
        except subprocess.TimeoutExpired:
            p.kill()
sys.exit(1 if failures else 0)
