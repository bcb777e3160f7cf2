#!/usr/bin/env python3
"""The real program under Wine: its window appears at its size, a second
copy is refused with the "Error" box while the first runs on, -h shows the
help box and ends with code 1, WM_CLOSE ends
the first cleanly, and the logs folder is there.

Arguments: the program and the window probe (both .exe files).
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from probe_run import WINE_ENV, check, finish, program_copy  # noqa: E402

program, probe = sys.argv[1], sys.argv[2]
build = os.environ["VORTREL_BUILD_DIR"]
# A copy of the game folder inside the build folder (drive D: under Wine).
game, exe = program_copy(build, "test_program", program)

started = []


def start(*args):
    p = subprocess.Popen(["wine", exe] + list(args), cwd=game, env=WINE_ENV,
                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    started.append(p)
    return p


def run_probe(*args, timeout=90):
    r = subprocess.run(["wine", probe] + list(args), cwd=game, env=WINE_ENV,
                       stdin=subprocess.DEVNULL, capture_output=True, text=True,
                       timeout=timeout)
    return r.returncode, r.stdout.strip()


def wait_exit(p, seconds):
    try:
        return p.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        return None


SKIP = 77   # the game folder lacks a file that start-up needs


try:
    first = start("-i", "-s", "-v", "-l")
    rc, out = run_probe("find", "60")
    if rc == 3 and "Unable to find file" in out:
        print("SKIP the game folder is not complete yet: " + out)
        sys.exit(SKIP)
    check(rc != 3, "start-up shows no notice (got %r)" % out)
    if check(rc == 0, "the top-level window of class \"Tarnwick II\" appears"):
        x, y, w, h, cw, ch = (int(v) for v in out.split())
        check(w == 646, "it is 646 wide (got %d)" % w)
        check((cw, ch) == (640, 480),
              "its client area holds the 640 by 480 picture (got %d by %d)" % (cw, ch))

    second = start("-i", "-s", "-v")
    rc, out = run_probe("answer", "Error", "60", "1")
    check(rc == 0, "a second copy shows the \"Error\" box")
    check("Only one copy of this program can be run at a time." in out,
          "the box says only one copy can run (got %r)" % out)
    code = wait_exit(second, 60)
    check(code == 0, "the second copy ends with code 0 (got %r)" % code)
    check(first.poll() is None, "the first copy runs on")
    rc, _ = run_probe("find", "5")
    check(rc == 0, "its window is still there")

    # The help box lists the switches from the message texts and ends the
    # program with code 1 whatever the answer.
    helper = start("-h")
    rc, out = run_probe("answer", "A Message", "60", "7")
    check(rc == 0, "-h shows the help box")
    check("-i\tSkip Intro" in out and "-v\tDo not show any videos" in out,
          "the help lists the switches (got %r)" % out)
    code = wait_exit(helper, 60)
    check(code == 1, "-h ends with code 1 (got %r)" % code)
    check(first.poll() is None, "the first copy still runs")

    rc, _ = run_probe("close", "10")
    check(rc == 0, "WM_CLOSE reaches the window")
    code = wait_exit(first, 60)
    check(code == 0, "WM_CLOSE ends the program with code 0 (got %r)" % code)

    logs = os.path.join(game, "logs")
    check(os.path.isdir(logs), "the logs folder exists")
    wibra = os.path.join(logs, "wibra.log")
    text = open(wibra, errors="replace").read() if os.path.exists(wibra) else ""
    check("AND Here is the end of the game" in text,
          "with -l the trace log is written at the end")
finally:
    for p in started:
        if p.poll() is None:
            p.kill()
            p.wait(timeout=10)

finish()
