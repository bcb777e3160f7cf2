#!/usr/bin/env python3
"""Real audio: a PulseAudio server of our own with a null sink records what
the game's wave output plays. An effect, a unit sound and the music stream
must be heard, match their wave files and be correctly timed; without any
audio server start-up is clean.

Arguments: the sound probe (.exe).
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

probe = sys.argv[1]
build = os.environ["VORTREL_BUILD_DIR"]
game = os.path.join(build, "game")
RATE = 22050
if not shutil.which("pulseaudio") or not shutil.which("parec"):
    print("pulseaudio or parec is not installed")
    sys.exit(77)

base = tempfile.mkdtemp(prefix="vortrel-pulse-")
work = os.path.join(build, "testrun", "test_sound_recorded")
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
run = os.path.join(base, "run")
os.makedirs(run, mode=0o700)
os.makedirs(os.path.join(base, "home"))
pulse_env = dict(os.environ, XDG_RUNTIME_DIR=run, PULSE_RUNTIME_PATH=os.path.join(run, "pulse"),
                 HOME=os.path.join(base, "home"), PULSE_STATE_PATH=os.path.join(base, "state"),
                 PULSE_SERVER="unix:" + os.path.join(run, "pulse", "native"))
wine_env = dict(pulse_env, WINEARCH="win32", WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
failures = []
started = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        failures.append(what)
    return cond


def start_server():
    p = subprocess.Popen(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                          "--disable-shm=yes", "-L", "module-null-sink sink_name=vsink rate=22050 channels=1",
                          "-L", "module-native-protocol-unix", "-L", "module-always-sink"],
                         env=pulse_env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    started.append(p)
    for _ in range(100):
        if subprocess.run(["pactl", "info"], env=pulse_env, capture_output=True).returncode == 0:
            return p
        time.sleep(0.1)
    return None


def stop(p):
    if p.poll() is None:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def run_probe(*args):
    r = subprocess.run(["wine", probe] + list(args), cwd=game, env=wine_env, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, timeout=90)
    return r.returncode, [l for l in r.stdout.splitlines() if l.strip()]


def record(*args):
    """Samples (-1..1) of what the sink played while the probe ran."""
    out = os.path.join(work, "-".join(args) + ".raw")
    rec = subprocess.Popen(["parec", "-d", "vsink.monitor", "--format=s16le", "--rate=%d" % RATE,
                            "--channels=1", "--raw", "--latency-msec=20", out], env=pulse_env,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started.append(rec)
    # The recording starts a while after parec does: wait for its first data.
    for _ in range(200):
        if os.path.exists(out) and os.path.getsize(out) >= RATE // 5:
            break
        time.sleep(0.05)
    code, lines = run_probe(*args)
    time.sleep(0.3)
    stop(rec)
    with open(out, "rb") as f:
        data = f.read()
    samples = [v / 32768 for v in struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2])]
    return code, lines, samples


def wave_samples(path):
    with open(path, "rb") as f:
        d = f.read()
    at = d.find(b"data")
    n = struct.unpack("<I", d[at + 4:at + 8])[0]
    return [(b - 128) / 128 for b in d[at + 8:at + 8 + n]]


def loud_spans(samples, threshold=0.02, gap=0.05):
    """(start, end) in samples of the stretches above the threshold, gaps
    shorter than gap seconds joined."""
    spans = []
    window = RATE // 100
    for i in range(0, len(samples), window):
        if max((abs(v) for v in samples[i:i + window]), default=0) > threshold:
            if spans and i - spans[-1][1] <= gap * RATE:
                spans[-1][1] = i + window
            else:
                spans.append([i, i + window])
    return spans


def correlation(recorded, reference, start):
    """Best normalised correlation of the reference near the start."""
    best = 0.0
    n = min(len(reference), 4000)
    ref = reference[:n]
    rr = sum(v * v for v in ref) ** 0.5 or 1
    for shift in range(max(0, start - 600), start + 600, 1):
        seg = recorded[shift:shift + n]
        if len(seg) < n:
            break
        ss = sum(v * v for v in seg) ** 0.5 or 1
        c = sum(a * b for a, b in zip(seg, ref)) / (rr * ss)
        best = max(best, c)
    return best


def follow_in_order(recorded, reference, start, end, buffers=5, n=2000, step=4):
    """For a piece from the middle of each 16000-byte buffer of the file,
    its best correlation and place in the recording, searched from the place
    of the piece before."""
    rec = recorded[::step]
    out = []
    at = start // step
    for k in range(buffers):
        off = k * 16000 + 8000
        ref = reference[off:off + n:step]
        rr = sum(v * v for v in ref) ** 0.5 or 1
        best = (0.0, at)
        lo = at
        hi = min(len(rec) - len(ref), lo + (16000 + 6000) // step, end // step)
        for shift in range(lo, hi):
            seg = rec[shift:shift + len(ref)]
            ss = sum(v * v for v in seg) ** 0.5 or 1
            c = sum(a * b for a, b in zip(seg, ref)) / (rr * ss)
            if c > best[0]:
                best = (c, shift)
        out.append((best[0], best[1] * step))
        at = best[1] + 4000 // step
    return out


def seconds(n):
    return n / RATE


try:
    if not start_server():
        print("the PulseAudio server did not start")
        sys.exit(77)
    sounds = os.path.join(game, "common", "sound")

    # An effect (row 1054: cannon.wav) heard for its length, matching its wave.
    code, lines, rec = record("effect", "1054")
    check(code == 0 and "ready 1" in lines and "boxes 0" in lines, "the probe opened the wave output: %s" % lines)
    cannon = wave_samples(os.path.join(sounds, "cannon.wav"))
    spans = loud_spans(rec)
    if check(len(spans) >= 1, "the effect is heard"):
        s, e = spans[0]
        check(abs(seconds(e - s) - 0.6) < 0.5, "the effect lasts about its wave (%.2f s)" % seconds(e - s))
        c = correlation(rec, cannon, s)
        check(c > 0.9, "what was heard is the effect's wave (correlation %.3f)" % c)

    # Two effects 1500 ms apart are heard 1500 ms apart.
    code, lines, rec = record("pair", "4", "1051")
    spans = loud_spans(rec, gap=0.2)
    plays = [int(l.split()[1]) for l in lines if l.startswith("play")]
    if check(len(spans) == 2 and len(plays) == 2, "both effects are heard (%d stretches)" % len(spans)):
        heard = seconds(spans[1][0] - spans[0][0])
        asked = (plays[1] - plays[0]) / 1000
        check(abs(heard - asked) < 0.12, "they are heard %.3f s apart, played %.3f s apart" % (heard, asked))

    # An endless effect (row 0: a 40 ms click) repeats until it is ended.
    code, lines, rec = record("loop", "0")
    spans = loud_spans(rec, gap=0.06)
    if check(code == 0 and len(spans) >= 1, "the endless effect is heard"):
        length = seconds(spans[-1][1] - spans[0][0])
        check(0.8 < length < 1.3, "it repeats for the second it was left on (%.2f s)" % length)

    # A unit sound: field artillery unlimbered firing plays its cannon row.
    code, lines, rec = record("unit")
    spans = loud_spans(rec)
    if check(code == 0 and len(spans) >= 1, "the unit sound is heard"):
        check(correlation(rec, cannon, spans[0][0]) > 0.9, "the unit sound is its row's wave")

    # The music stream: 4 s of the title tune without a gap, fed in time.
    code, lines, rec = record("music")
    spans = loud_spans(rec, threshold=0.01, gap=0.04)
    if check(code == 0 and len(spans) >= 1, "the music is heard"):
        longest = max(spans, key=lambda sp: sp[1] - sp[0])
        check(seconds(longest[1] - longest[0]) > 3.5,
              "the stream plays on without a gap (%.2f s)" % seconds(longest[1] - longest[0]))
        tune = wave_samples(os.path.join(game, "common", "music", "intro.wav"))
        check(correlation(rec, tune, longest[0]) > 0.9, "the stream is the tune's data")
        # Each buffer refilled later is heard after the one before, in the
        # file's order (a loaded machine may stretch the time between).
        order = follow_in_order(rec, tune, longest[0], longest[1])
        check(all(c > 0.9 for c, _ in order) and
              all(a < b for (_, a), (_, b) in zip(order, order[1:])),
              "the refilled buffers follow in order %s" % ["%.2f@%d" % o for o in order])
finally:
    for p in started:
        stop(p)

# No audio server at all: start-up is clean and nothing blocks.
code, lines = run_probe("startup")
boxes = [l for l in lines if l.startswith("box ")]
check(code == 0 and "done" in lines, "without an audio server the probe runs to its end")
check(len(boxes) <= 1, "at most the one start-up warning: %s" % boxes)
check(not [b for b in boxes if "waveOutGetNumDevs()" in b or "REGISTER A FONT" in b],
      "no technical box: %s" % boxes)
code, lines = run_probe("switch-s")
check(code == 0 and "ready 0" in lines and "boxes 0" in lines, "with -s nothing opens and no box: %s" % lines)
shutil.rmtree(base, ignore_errors=True)
if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
