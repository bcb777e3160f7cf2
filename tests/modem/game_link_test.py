#!/usr/bin/env python3
"""Two machines play the start of a board battle over the serial link (the
lossy relay's battle is the screen test's: one battle through it is enough).

The prefixes and the socat pseudo-terminal pair are the link test's. Both
ends run modem_game_peer: the master starts the sample board battle with
its scenario file (the slave checks that it has the same file), moves a
unit, opens a chat and sends a text, answers a question that the slave's
game asks too, ends the battle and disconnects. A second run starts from a
saved game that the master sends by name (the file's bytes are put in the
slave's folder beforehand, as the wire format leaves their transfer out).
Both machines must end with the same board.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import link_test as link  # noqa: E402

exe = sys.argv[1]
build = link.build
SCENARIO = "D:\\game\\scenario\\millbrk\\data\\millbrk.scn"
CHAT = "Hold the bridge until the guns come up!!"
started = []


def start_display():
    if os.environ.get("DISPLAY"):
        return
    for n in range(120, 160):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            proc = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            deadline = time.time() + 10
            while not os.path.exists("/tmp/.X11-unix/X%d" % n) and time.time() < deadline:
                time.sleep(0.1)
            started.append(proc)
            os.environ["DISPLAY"] = ":%d" % n
            return
    raise RuntimeError("no free display number")


def folder(mode, role):
    cwd = os.path.join(build, "testrun", "modem_game_%s_%s" % (mode, role))
    shutil.rmtree(cwd, ignore_errors=True)
    os.makedirs(os.path.join(cwd, "common", "savegame"))
    return cwd


def run(mode, limit=600):
    cwds = {role: folder(mode, role) for role in ("master", "slave")}
    game_file = SCENARIO
    game_mode = "scenario" if mode == "lossy" else mode
    if mode == "saved":
        # The master writes a saved game of the battle; the slave's folder
        # gets the same bytes under the name the master will send.
        rc = subprocess.run(["wine", exe, "save", SCENARIO, "duel.sav"], cwd=cwds["master"],
                            env=link.wine_env(link.prefixes["a"]), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240).returncode
        if rc != 0:
            print("the saved game was not written")
            return None
        shutil.copy(os.path.join(cwds["master"], "duel.sav"), os.path.join(cwds["slave"], "duel.sav"))
        game_file = "duel.sav"
    procs = {}
    for role, name in (("slave", "b"), ("master", "a")):
        procs[role] = subprocess.Popen(["wine", exe, role, game_mode, game_file, "result.txt"], cwd=cwds[role],
                                       env=link.wine_env(link.prefixes[name]), stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
    deadline = time.time() + limit
    codes, results = {}, {}
    for role, proc in procs.items():
        try:
            codes[role] = proc.wait(max(1, deadline - time.time()))
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            codes[role] = "timeout"
    for role, cwd in cwds.items():
        path = os.path.join(cwd, "result.txt")
        results[role] = [l for l in open(path).read().split("\n") if l] if os.path.exists(path) else []
        print("%s %s: exit %s" % (mode, role, codes[role]))
        for line in results[role]:
            print("    " + line)
    return codes, results, cwds


def line(lines, prefix):
    for l in lines:
        if l.startswith(prefix):
            return l
    return None


def check(mode, outcome):
    if outcome is None:
        return False
    codes, results, cwds = outcome
    m, s = results["master"], results["slave"]
    problems = []
    if codes["master"] != 0 or codes["slave"] != 0:
        problems.append("a side failed")
    ms, ss = line(m, "started"), line(s, "started")
    if not ms or "side=0 autoplay=0" not in ms:
        problems.append("the master does not play side 0 first")
    if not ss or "side=1 autoplay=1" not in ss:
        problems.append("the slave does not wait with side 1")
    if ms and ss and ms.split("phase=")[1] != ss.split("phase=")[1]:
        problems.append("the two games differ at the start")
    move = line(m, "move ")
    if not move:
        problems.append("no move")
    else:
        unit, to, now = move.split()[1], move.split()[5], move.split()[7]
        if to != now:
            problems.append("the master's unit did not reach its hex")
        moved = line(s, "moved")
        if not moved or (" %s:%s" % (unit, now)) not in moved:
            problems.append("the slave's copy of the unit did not move")
    if line(s, "chat text") != "chat text " + CHAT:
        problems.append("the chat text did not arrive whole")
    if line(m, "answer") != "answer 6" or line(s, "answer") != "answer 6":
        problems.append("the question was not answered alike")
    if not line(s, "battle ended") or not line(m, "battle ended"):
        problems.append("the battle did not end on both")
    if line(m, "state") is None or line(m, "state") != line(s, "state"):
        problems.append("the final states differ")
    if line(m, "moved") != line(s, "moved"):
        problems.append("the moved units differ")
    if any("Assertion Failed" in l or "MODEM ERROR" in l for l in m + s):
        problems.append("an assertion or a modem error was shown")
    if "disconnect" not in s:
        problems.append("the slave missed the disconnect")
    if mode == "saved":
        stored = os.path.join(cwds["slave"], "common", "savegame", "modm0000.sav")
        if not os.path.exists(stored):
            problems.append("the received game was not stored as modm0000.sav")
        if os.path.exists(os.path.join(cwds["slave"], "duel.sav")):
            problems.append("the received file was not removed")
    for p in problems:
        print(mode + ": " + p)
    return not problems


def main():
    if shutil.which("socat") is None:
        print("socat is missing")
        return 1
    os.makedirs(link.link_dir, exist_ok=True)
    socats = []
    ok = True
    try:
        start_display()
        for name in link.prefixes:
            link.prepare_prefix(name)
        for mode in ("scenario", "saved"):
            # socat ends when a side closes its end: a new pair for each run.
            socats.append(link.socat_pair("a", "b"))
            good = check(mode, run(mode))
            # The old pair removes its links as it ends: it is gone before
            # the next pair makes them again.
            pair = socats.pop()
            pair.terminate()
            try:
                pair.wait(10)
            except subprocess.TimeoutExpired:
                pair.kill()
                pair.wait(10)
            print("%s run: %s" % (mode, "ok" if good else "FAILED"))
            ok = ok and good
    finally:
        for s in socats:
            s.terminate()
            try:
                s.wait(10)
            except subprocess.TimeoutExpired:
                s.kill()
        link.stop_servers()
        for proc in started:
            proc.terminate()
            proc.wait(10)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
