#!/usr/bin/python3
"""scripts/wine-run as the README uses it: a program given by its host path
inside the build folder runs by its D: path and finds the files beside it;
without a display it runs under an Xvfb of its own and says so; a program
outside the build folder is refused with a message."""
import os
import shutil
import subprocess
import sys

build = os.environ["VORTREL_BUILD_DIR"]
source = os.environ["VORTREL_SOURCE_DIR"]
wine_run = os.path.join(source, "scripts", "wine-run")
work = os.path.join(build, "testrun", "tools_wine_run")
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
stub = os.path.join(work, "stub.exe")
shutil.copy(os.path.join(build, "tests", "tool_stub.exe"), stub)
ran = stub + ".ran"

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


# The stub writes its command line to "<its own path>.ran".
r = subprocess.run([wine_run, os.path.relpath(stub, build)], cwd=build, capture_output=True,
                   text=True, timeout=120)
check(r.returncode == 0 and os.path.exists(ran), "a host path runs by its D: path (%d)" % r.returncode)
if os.path.exists(ran):
    check(open(ran).read().lstrip("\"").startswith("D:\\testrun\\tools_wine_run\\stub.exe"),
          "the program sees its D: path (%s)" % open(ran).read().strip())
    os.remove(ran)

env = dict(os.environ)
env.pop("DISPLAY", None)
r = subprocess.run([wine_run, stub], cwd=work, capture_output=True, text=True, timeout=120, env=env)
check(r.returncode == 0 and os.path.exists(ran), "without a display the program still runs")
check("no display" in r.stderr and "Xvfb" in r.stderr, "and wine-run says so (%s)" % r.stderr.strip())

outside = "/tmp/vortrel_wine_run_outside_%d.exe" % os.getpid()
shutil.copy(stub, outside)
try:
    r = subprocess.run([wine_run, outside], capture_output=True, text=True, timeout=60)
finally:
    os.remove(outside)
check(r.returncode != 0 and "outside the build folder" in r.stderr,
      "a program outside the build folder is refused (%s)" % r.stderr.strip())

sys.exit(1 if failures else 0)
