"""Screen captures for the program tests: the X display the tests run on
(DISPLAY, or the one named) saved as build/screens/<name>.png, whole or cut
to a window's place."""
import os
import re
import subprocess


def _window_places(programs, display):
    """(id, x, y) of the top-level X windows (larger than 1 by 1) of those
    programs (their X class, the .exe name under Wine), bottom first."""
    tree = subprocess.run(["xwininfo", "-root", "-children", "-display", display],
                          capture_output=True, text=True, timeout=30).stdout
    found = []
    for line in tree.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) .*\("([^"]*)" "([^"]*)"\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+'
                     r'\s+\+(-?\d+)\+(-?\d+)\s*$', line)
        if m and (m.group(2) in programs or m.group(3) in programs) and int(m.group(4)) > 1 \
                and int(m.group(5)) > 1:
            found.append((m.group(1), int(m.group(6)), int(m.group(7))))
    return list(reversed(found))


def take_screenshot(build, name, programs=(), display=None):
    """Saves the screen as <build>/screens/<name>.png and returns the path.

    programs: .exe names whose windows are pasted over the capture, each in
    its stacking order. Wine's pop-up windows (the battle screen's overview)
    keep their pictures in X windows of their own, which a capture of the
    root window shows black."""
    display = display or os.environ["DISPLAY"]
    screens = os.path.join(build, "screens")
    os.makedirs(screens, exist_ok=True)
    shot = os.path.join(screens, name + ".png")
    xwd = subprocess.run(["xwd", "-root", "-silent", "-display", display],
                         capture_output=True, timeout=30, check=True).stdout
    subprocess.run(["convert", "xwd:-", shot], input=xwd, timeout=30, check=True)
    for wid, x, y in _window_places(set(programs), display) if programs else []:
        part = subprocess.run(["xwd", "-id", wid, "-silent", "-display", display],
                              capture_output=True, timeout=30)
        if part.returncode != 0 or not part.stdout:
            continue
        subprocess.run(["convert", shot, "xwd:-", "-geometry", "%+d%+d" % (x, y), "-composite", shot],
                       input=part.stdout, timeout=30, check=True)
    print("screenshot:", shot)
    return shot


def take_window_screenshot(build, name, x, y, w=640, h=480, programs=(), display=None):
    """Saves the w by h part of the screen at (x, y) (a window's place; a
    negative place counts as 0) as <build>/screens/<name>.png and returns
    the path. The whole capture is not kept."""
    whole = take_screenshot(build, name + "_screen", programs, display)
    shot = os.path.join(build, "screens", name + ".png")
    subprocess.run(["convert", whole, "-crop", "%dx%d+%d+%d" % (w, h, max(x, 0), max(y, 0)), "+repage", shot],
                   timeout=30, check=True)
    os.remove(whole)
    print("screenshot:", shot)
    return shot
