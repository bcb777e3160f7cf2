#!/usr/bin/env python3
"""The clip layer's frames against ffmpeg's on the shipped clips: every
frame, as RGB, must be equal; clips keep off colours 214 to 245; the frame
picture carries a light-to-dark ramp there.

Arguments: the dump program (.exe).
"""
import glob
import os
import shutil
import struct
import subprocess
import sys

dump = sys.argv[1]
build = os.environ["VORTREL_BUILD_DIR"]
env = dict(os.environ, WINEARCH="win32", WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
if not shutil.which("ffmpeg"):
    print("ffmpeg is not installed")
    sys.exit(77)

work = os.path.join(build, "testrun", "test_smacker_ffmpeg")
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
clips = sorted(glob.glob(os.path.join(build, "game", "common", "video", "*.smk")))
failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        failures.append(what)
    return cond


check(len(clips) >= 5 + 2 * 9 * 3, "the intro, four result clips and the combat clips are there")
names = {os.path.basename(c) for c in clips}
for n in ("intro1.smk", "winc.smk", "losec.smk", "winu.smk", "loseu.smk"):
    check(n in names, n)

sounded = []
for clip in clips:
    name = os.path.basename(clip)
    ours_rgb = os.path.join(work, name + ".rgb")
    ours_idx = os.path.join(work, name + ".idx")
    ours_sound = os.path.join(work, name + ".u8")
    if os.path.exists(ours_sound):
        os.remove(ours_sound)
    r = subprocess.run(["wine", dump, clip, ours_rgb, ours_idx, ours_sound], env=env, capture_output=True,
                       text=True, stdin=subprocess.DEVNULL, timeout=120)
    if not check(r.returncode == 0, name + " decodes: " + r.stderr.strip()[-200:]):
        continue
    out = r.stdout.split("\n")
    w, h, frames = (int(v) for v in out[0].split())
    # The sound track against ffmpeg's reading of it.
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "a", "-show_entries",
                            "stream=codec_name", "-of", "csv=p=0", clip], capture_output=True, text=True,
                           stdin=subprocess.DEVNULL, timeout=60)
    has_sound = probe.stdout.strip() != ""
    check(has_sound == os.path.exists(ours_sound), "%s: ffmpeg and we agree whether it has a sound track" % name)
    if has_sound and os.path.exists(ours_sound):
        heard = subprocess.run(["ffmpeg", "-v", "error", "-i", clip, "-map", "0:a", "-f", "u8", "-"],
                               capture_output=True, stdin=subprocess.DEVNULL, timeout=120)
        with open(ours_sound, "rb") as f:
            ours_samples = f.read()
        check("sound 22050 8 1" in r.stdout, name + " sound is 22050 Hz, 8 bits, mono: " + r.stdout.strip())
        check(heard.returncode == 0 and heard.stdout == ours_samples,
              "%s sound equals ffmpeg's (%d bytes, we %d)" % (name, len(heard.stdout), len(ours_samples)))
        sounded.append(name)
    theirs = subprocess.run(["ffmpeg", "-v", "error", "-i", clip, "-f", "rawvideo", "-pix_fmt", "rgb24",
                             "-fps_mode", "passthrough", "-"], capture_output=True,
                            stdin=subprocess.DEVNULL, timeout=120)
    check(theirs.returncode == 0, name + " ffmpeg decodes it")
    with open(ours_rgb, "rb") as f:
        ours = f.read()
    size = w * h * 3
    check(len(ours) == frames * size, name + " has its frames")
    check(len(theirs.stdout) == len(ours), "%s ffmpeg gives %d bytes, we %d" % (name, len(theirs.stdout), len(ours)))
    same = all(ours[k * size:(k + 1) * size] == theirs.stdout[k * size:(k + 1) * size]
               for k in range(frames))
    check(same, name + " every frame equals ffmpeg's")
    with open(ours_idx, "rb") as f:
        idx = f.read()
    check(not any(214 <= b <= 245 for b in idx), name + " keeps off colours 214 to 245")

check("intro1.smk" in sounded, "the intro carries a sound track: %s" % sounded)

# vidfram1.lbm (drawn with the art): colours 214..245 run from light to dark,
# the ramp the darkened game screen is drawn in.
with open(os.path.join(build, "game", "common", "pics", "vidfram1.lbm"), "rb") as f:
    lbm = f.read()
at = lbm.find(b"CMAP")
cmap = lbm[at + 8:at + 8 + 768]
ramp = [sum(cmap[i * 3:i * 3 + 3]) for i in range(214, 246)]
check(ramp[0] > 4 * ramp[-1] and ramp[-1] < 60 and all(a > b for a, b in zip(ramp, ramp[1:])),
      "vidfram1.lbm has a light-to-dark ramp in 214 to 245")

if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
