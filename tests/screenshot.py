"""Whole-screen captures for the program tests: the X display the tests run
on (DISPLAY) saved as build/screens/<name>.png."""
import os
import subprocess


def take_screenshot(build, name):
    """Saves the screen as <build>/screens/<name>.png and returns the path."""
    screens = os.path.join(build, "screens")
    os.makedirs(screens, exist_ok=True)
    shot = os.path.join(screens, name + ".png")
    xwd = subprocess.run(["xwd", "-root", "-silent", "-display", os.environ["DISPLAY"]],
                         capture_output=True, timeout=30, check=True).stdout
    subprocess.run(["convert", "xwd:-", shot], input=xwd, timeout=30, check=True)
    print("screenshot:", shot)
    return shot
