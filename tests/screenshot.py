"""Whole-screen captures for the program tests: the X display the tests run
on (DISPLAY) saved as build/screens/<name>.png."""
import os
import re
import subprocess


def _window_places(names):
    """(id, x, y) of the viewable top-level X windows with those names, bottom first."""
    tree = subprocess.run(["xwininfo", "-root", "-children", "-display", os.environ["DISPLAY"]],
                          capture_output=True, text=True, timeout=30).stdout
    found = []
    for line in tree.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) "([^"]*)".*\s\d+x\d+[+-]\d+[+-]\d+\s+\+(-?\d+)\+(-?\d+)\s*$', line)
        if m and m.group(2) in names:
            found.append((m.group(1), int(m.group(3)), int(m.group(4))))
    return list(reversed(found))


def take_screenshot(build, name, windows=()):
    """Saves the screen as <build>/screens/<name>.png and returns the path.

    windows: names of top-level X windows to paste over the capture. Wine's
    pop-up windows (the battle screen's overview) keep their pictures in
    their own X windows, which a capture of the root window shows black."""
    screens = os.path.join(build, "screens")
    os.makedirs(screens, exist_ok=True)
    shot = os.path.join(screens, name + ".png")
    xwd = subprocess.run(["xwd", "-root", "-silent", "-display", os.environ["DISPLAY"]],
                         capture_output=True, timeout=30, check=True).stdout
    subprocess.run(["convert", "xwd:-", shot], input=xwd, timeout=30, check=True)
    for wid, x, y in _window_places(set(windows)) if windows else []:
        part = subprocess.run(["xwd", "-id", wid, "-silent", "-display", os.environ["DISPLAY"]],
                              capture_output=True, timeout=30)
        if part.returncode != 0 or not part.stdout:
            continue
        subprocess.run(["convert", shot, "xwd:-", "-geometry", "+%d+%d" % (x, y), "-composite", shot],
                       input=part.stdout, timeout=30, check=True)
    print("screenshot:", shot)
    return shot
