#!/usr/bin/python3
"""Each benchmark pointed at a game folder without the sample battles ends
with a message naming what is missing and a non-zero exit code."""
import os
import shutil
import subprocess
import sys

build = os.environ["VORTREL_BUILD_DIR"]
source = os.environ["VORTREL_SOURCE_DIR"]
wine_run = os.path.join(source, "scripts", "wine-run")
work = os.path.join(build, "testrun", "bench_without_data")
shutil.rmtree(work, ignore_errors=True)
os.makedirs(os.path.join(work, "tables"))
env = dict(os.environ, VORTREL_BENCH_GAME="D:\\testrun\\bench_without_data\\")

failures = []
for name in ("move_los_bench", "scenario_load_bench", "ai_turn_bench", "save_set_bench",
             "battle_screen_bench"):
    exe = os.path.join(build, "bench", name + ".exe")
    r = subprocess.run([wine_run, exe], cwd=work, env=env, capture_output=True, text=True, timeout=100)
    ok = r.returncode != 0 and "no sample battle" in r.stderr and "bench_without_data" in r.stderr
    print(("ok   " if ok else "FAIL ") + "%s: exit %d, %s" % (name, r.returncode, r.stderr.strip()))
    if not ok:
        failures.append(name)
sys.exit(1 if failures else 0)
