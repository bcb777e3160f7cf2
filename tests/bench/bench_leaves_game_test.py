#!/usr/bin/python3
"""Every benchmark runs clean to its end and writes only into a folder of its
own: the game folder it measures is the same afterwards, file for file."""
import os
import shutil
import subprocess
import sys

build = os.environ["VORTREL_BUILD_DIR"]
source = os.environ["VORTREL_SOURCE_DIR"]
wine_run = os.path.join(source, "scripts", "wine-run")
game = os.path.join(build, "testrun", "bench_game")
shutil.rmtree(game, ignore_errors=True)
shutil.rmtree(os.path.join(build, "testrun", "benchrun"), ignore_errors=True)
shutil.copytree(os.path.join(build, "game"), game)
env = dict(os.environ, VORTREL_BENCH_GAME="D:\\testrun\\bench_game\\")


def listing():
    seen = {}
    for top, _, files in os.walk(game):
        for f in files:
            path = os.path.join(top, f)
            st = os.stat(path)
            seen[os.path.relpath(path, game)] = (st.st_size, st.st_mtime_ns)
    return seen


before = listing()
failures = []
benches = sorted(f[:-4] for f in os.listdir(os.path.join(build, "bench")) if f.endswith("_bench.exe"))
for name in benches:
    exe = os.path.join(build, "bench", name + ".exe")
    r = subprocess.run([wine_run, exe, "1"], cwd=os.path.join(build, "bench"), env=env, capture_output=True,
                       text=True, timeout=250)
    out = r.stdout + r.stderr
    ok = r.returncode == 0 and "ABNORMAL TERMINATION" not in out and "Assertion Failed" not in out
    print(("ok   " if ok else "FAIL ") + "%s: exit %d" % (name, r.returncode))
    if not ok:
        print(out[-2000:])
        failures.append(name)
after = listing()
changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
for k in changed:
    print("FAIL the game folder changed: %s" % k)
if not benches:
    print("FAIL no benchmark built")
sys.exit(1 if failures or changed or not benches else 0)
