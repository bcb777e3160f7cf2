#!/usr/bin/env python3
"""The sound and clip generator writes the same bytes on every run, with
any hash seed: two runs into fresh folders give identical files.

Arguments: the generator (make_audio.py)."""
import filecmp
import os
import shutil
import subprocess
import sys

make = sys.argv[1]
work = os.path.join(os.environ["VORTREL_BUILD_DIR"], "testrun", "test_audio_repeat")
shutil.rmtree(work, ignore_errors=True)
runs = []
for seed in ("1", "2"):
    out = os.path.join(work, "run" + seed)
    os.makedirs(out)
    env = dict(os.environ, PYTHONHASHSEED=seed)
    subprocess.run([sys.executable, make, out, os.path.join(out, "stamp")], env=env, check=True,
                   timeout=600)
    runs.append(out)
failures = 0
count = 0
for root, _, files in os.walk(runs[0]):
    for name in files:
        a = os.path.join(root, name)
        b = os.path.join(runs[1], os.path.relpath(a, runs[0]))
        count += 1
        if not os.path.exists(b) or not filecmp.cmp(a, b, shallow=False):
            print("FAIL %s differs between runs" % os.path.relpath(a, runs[0]))
            failures += 1
print("%d files compared" % count)
shutil.rmtree(work, ignore_errors=True)
sys.exit(1 if failures or count < 50 else 0)
