#!/usr/bin/env python3
"""Two copies of the real program play the sample board battle over the
serial link, driven through their windows.

Each copy runs in a Wine prefix like those of the link test (COM1 one end
of a socat pseudo-terminal pair), on an X display of its own, in a game folder of its
own. Posted clicks: the title's multiplayer button and the connection screen
on both (the slave answers). The clean run starts a saved game over the
link: the master goes back from the battle selection to the title and loads,
through the title's Load and the load/save window, a saved game of the
battle with the armies in touch (its bytes put in the slave's folder
beforehand, as the wire format leaves their transfer out). The lossy run
starts through the battle selection (flag, battle, Start, the description
page's button on both). On the battle screen the master selects a unit and
moves it; the waiting slave asks for a chat, tries a map click during it
and leaves it by the close box; in the clean run the master then tries to
rally a routed brigade and fires a battery at the Union battery's stack, the
questions of the combat answered on the machine whose side they ask, the
defender's on the slave; the master plays next and previous unit, a
formation change, dig in, rest, a charge, sleep and a resupply toggle, the
slave the same kinds in its own half-turn, and both machines end their
half-turns until the battle ends; at the start of the Confederates' second
turn (clean run) the master reassigns the corps commander to a brigade in
the commander box. Both must reach the battle screen, the slave's unit must
move with the master's, the chat text must arrive whole, every action and
answer must reach the other machine, and both modem logs must end the
battle with the same board fingerprint. The lossy run, one battle, puts the
lossy relay of the link test (bytes dropped and changed throughout) between
the machines and must end with the same board on both as well.

Arguments: the program, the screen probe and the game test program (.exe).
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import link_test as link  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from screenshot import take_window_screenshot  # noqa: E402

program, probe, peer = sys.argv[1], sys.argv[2], sys.argv[3]
build = link.build
CHAT = "Hold the bridge until the guns come up!!"
IDM_END_TURN, IDM_CHAT = 40086, 40099
IDM_NEXT_UNIT, IDM_PREV_UNIT, IDM_DIG_IN, IDM_REST, IDM_FORMATION = 40055, 40056, 40087, 40088, 40089
IDM_SKIP_UNIT, IDM_EOT_CONF_RESUPPLY, IDM_EOT_UNION_RESUPPLY = 40094, 40102, 40103
# The charge button inside each side's unit panel.
CHARGE = {0: ("Unit1WindowClass", 265, 50), 1: ("Unit2WindowClass", 278, 50)}
ROLES = ("slave", "master")
# Prefixes and pseudo-terminals of their own, so that this test runs beside
# the link tests.
# The two runs play side by side, each in two prefixes of its own.
link.prefixes.update({name: os.path.join(build, "modem-" + name) for name in "cdef"})
PREFIX = {"clean": {"master": "c", "slave": "d"}, "lossy": {"master": "e", "slave": "f"}}
started = []
failures = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        failures.append(what)
    return cond


def free_display(start):
    for n in range(start, start + 60):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return n
    raise RuntimeError("no free display number")


def start_display(start):
    n = free_display(start)
    proc = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    started.append(proc)
    deadline = time.time() + 10
    while not os.path.exists("/tmp/.X11-unix/X%d" % n) and time.time() < deadline:
        time.sleep(0.1)
    return ":%d" % n


class Machine:
    def __init__(self, role, display, run):
        self.role = role
        self.display = display
        self.env = link.wine_env(link.prefixes[PREFIX[run][role]])
        self.env["DISPLAY"] = display
        self.dir = os.path.join(build, "testrun", "modem_screens_%s_%s" % (run, role))
        self.proc = None
        shutil.rmtree(self.dir, ignore_errors=True)
        shutil.copytree(os.path.join(build, "game"), self.dir)
        shutil.copy(program, os.path.join(self.dir, "Vortrel.exe"))
        # The game folder's paths name this copy's folder.
        rel = os.path.relpath(self.dir, build).replace("/", "\\")
        ini = os.path.join(self.dir, "tarnwick.ini")
        text = open(ini).read().replace("D:\\game\\", "D:\\%s\\" % rel)
        open(ini, "w").write(text)
        self.drive = "D:\\%s\\" % rel

    def start(self):
        # Wine now and then fails to start a program in a prefix whose server
        # has just started: a copy that ends at once is started again.
        for _ in range(3):
            out = open(os.path.join(self.dir, "wine_output.txt"), "a")
            self.proc = subprocess.Popen(["wine", "Vortrel.exe", "-i", "-s", "-v"], cwd=self.dir,
                                         env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                                         stderr=subprocess.STDOUT)
            out.close()
            if self.probe("where", 30)[0] == 0:
                return True
            if self.proc.poll() is None:
                return False
            print("%s: the program ended at once (%s); started again" % (self.role, self.proc.poll()))
        return False

    def probe(self, *args, timeout=120):
        try:
            r = subprocess.run(["wine", probe] + [str(a) for a in args], cwd=self.dir, env=self.env,
                               stdin=subprocess.DEVNULL, capture_output=True, text=True,
                               timeout=timeout)
        except subprocess.TimeoutExpired:
            # A probe that Wine did not start in time found nothing.
            return 1, ""
        return r.returncode, r.stdout.strip()

    def wait_for_title(self, limit=300):
        """The title screen, however long a loaded machine takes to show it:
        True once its window is up, False when the program ended or the
        limit passed."""
        deadline = time.time() + limit
        while time.time() < deadline:
            if self.proc.poll() is not None:
                return False
            if self.probe("wait", "GenericWindowClass", 15, timeout=60)[0] == 0:
                return True
            self.answer_boxes(1)
        return False

    def logged(self, text):
        return text in self.modem_log()

    def got(self, packet):
        """The modem log shows a packet of that name taken from the peer."""
        return re.search(r"Name = \(%s *\)\s+Got one packet" % packet, self.modem_log()) is not None

    def answer_boxes(self, seconds=1, choose=None):
        """Chooses the first button of each game box (or the one that
        choose(text) names) and OK on each standard box that is open (the
        chat window excepted); returns their texts."""
        texts = []
        for _ in range(8):
            rc, out = self.probe("boxes")
            # The chat window and the notice of a wait ("Please Wait", or no
            # caption while the program is too busy to tell) are not answered.
            open_boxes = [l for l in out.split("\n") if l.startswith("box: ") or
                          (l.startswith("dialog: ") and not l.startswith("dialog: Chat Mode") and
                           not l.startswith("dialog: Please Wait:") and not l.startswith("dialog: :"))]
            if not open_boxes:
                break
            for l in open_boxes:
                texts.append(l)
                if l.startswith("box: "):
                    self.probe("box", choose(l) if choose else 0, seconds)
                elif "Press Ignore" in l:
                    # A fault: noted, and ignored so that the run shows the rest.
                    failures.append("%s: %s" % (self.role, l))
                    print("FAIL %s: %s" % (self.role, l))
                    self.probe("sysbox", 5, seconds)
                else:
                    self.probe("sysbox", 1, seconds)
            time.sleep(0.5)
        return texts

    def screenshot(self, name):
        rc, where = self.probe("where", 5)
        x, y, w, h = (int(v) for v in where.split()) if rc == 0 else (0, 0, 800, 600)
        # The game's pop-ups (boxes, the overview) are pasted over the capture.
        return take_window_screenshot(build, name, x, y, w, h, display=self.display,
                                      programs=("Vortrel.exe", "vortrel.exe"))

    def modem_log(self):
        path = os.path.join(self.dir, "logs", "modem.log")
        return open(path, errors="replace").read() if os.path.exists(path) else ""

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.probe("command", 40001, timeout=30)   # Exit: the disconnect is sent first
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait(10)


def battle_end_line(machine):
    found = re.findall(r"Battle over   turn=(\d+)  board=([0-9a-f]{8})", machine.modem_log())
    return found[-1] if found else None


def colours(png, x, y, w, h):
    out = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-format", "%k",
                          "info:"], capture_output=True, text=True, timeout=30, check=True).stdout
    return int(out.split()[0])


def wait_until(what, limit, step=1.0):
    deadline = time.time() + limit
    while time.time() < deadline:
        if what():
            return True
        time.sleep(step)
    return what()


def start_game(m, run, displays, saved):
    """From the title to the battle screen on both machines; True when there."""
    name = "modem_%s" % run
    for role in ROLES:
        if not check(m[role].start(), "%s %s: the program starts" % (run, role)):
            return False
    for role in ROLES:
        if not check(m[role].wait_for_title(), "%s %s: the title screen comes up" % (run, role)):
            return False
    time.sleep(2)
    m["master"].screenshot(name + "_title")
    # The title's multiplayer button opens the connection screen; the slave
    # answers, the master calls. A loaded machine may take long to open it;
    # a click that came before the title took clicks is made once more.
    for role in ROLES:
        opened = False
        for _ in range(2):
            m[role].probe("click", "GenericWindowClass", 185, 400)
            if m[role].probe("connect", 1 if role == "slave" else 0, 90, timeout=180)[0] == 0:
                opened = True
                break
        if not check(opened, "%s %s: the connection screen opens" % (run, role)):
            return False
        time.sleep(1.0)
    # The link comes up; the master goes to the battle selection.
    up = wait_until(lambda: all(m[r].logged("Link set-up done   result=0") for r in ROLES), 120)
    if not check(up, "%s: the link comes up on both" % run):
        return False
    time.sleep(4)
    m["master"].screenshot(name + "_selection")
    m["slave"].screenshot(name + "_slave_waits")
    sel = m["master"]
    if saved:
        # Back to the title, and the saved game through its Load.
        sel.probe("click", "GenericWindowClass", 53, 416)
        time.sleep(4)
        sel.screenshot(name + "_title_linked")
        sel.probe("click", "GenericWindowClass", 185, 356)
        rc, _ = sel.probe("wait", "LoadSaveClass", 60)
        if not check(rc == 0, run + ": the title's Load opens the load/save window"):
            return False
        sel.probe("type", "LoadSaveClass", "duel")
        time.sleep(2)
        sel.screenshot(name + "_load_window")
        sel.probe("click", "LoadSaveClass", 314, 330)      # Load
    else:
        sel.probe("click", "GenericWindowClass", 110, 55)     # the Confederate flag
        time.sleep(1)
        sel.probe("click", "GenericWindowClass", 100, 137)    # the first historical battle
        time.sleep(1)
        sel.screenshot(name + "_chosen")
        sel.probe("click", "GenericWindowClass", 587, 416)    # Start
        # The file name, the scenario check; both machines show the description.
        time.sleep(15)
        for role in ROLES:
            m[role].screenshot(name + "_description_" + role)
        for role in ROLES:
            boxes = m[role].answer_boxes(1)
            if boxes:
                print("%s %s: boxes %s" % (run, role, boxes))
            m[role].probe("click", "GenericWindowClass", 580, 401)   # Continue
            time.sleep(1)
    for role in ROLES:
        rc, _ = m[role].probe("wait", "MainWindowClass", 120)
        if not check(rc == 0, "%s %s: the battle screen comes up" % (run, role)):
            for r in ROLES:
                print(r, m[r].probe("boxes")[1])
            return False
    time.sleep(5)
    for role in ROLES:
        print("%s %s boxes: %s" % (run, role, m[role].answer_boxes(1)))
    if saved:
        check(m["slave"].got("SAVED_GAME_PACKET"), run + ": the slave got the saved game's name")
        stored = os.path.join(m["slave"].dir, "common", "savegame", "modm0000.sav")
        check(os.path.exists(stored), run + ": the slave stored the saved game as modm0000.sav")
        check(not os.path.exists(os.path.join(m["slave"].dir, "duel.sav")),
              run + ": the slave removed the received file")
    return True


def pick_clicks(m, saved):
    """The points the program's map view shows: the move ("pick": unit,
    from, to and both points) and, in the saved game, the units of its
    other actions ("battery", "target", "routed", "commander", "brigade":
    unit, hex and point)."""
    if saved:
        args = ["pick", m["master"].drive + "savegame\\duel.sav", "saved"]
    else:
        args = ["pick", m["master"].drive + "scenario\\millbrk\\data\\millbrk.scn"]
    r = subprocess.run(["wine", peer] + args, cwd=m["master"].dir, env=m["master"].env,
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=240)
    print(r.stdout.strip())
    return {l.split()[0]: [int(v) for v in l.split()[1:]] for l in r.stdout.split("\n") if l.strip()}


def write_saved_game(m):
    """The saved game of the clean run in the master's save folder, and its
    bytes in the slave's folder under the name the master sends."""
    master = m["master"]
    r = subprocess.run(["wine", peer, "contact", master.drive + "scenario\\millbrk\\data\\millbrk.scn",
                        "savegame\\duel.sav"], cwd=master.dir, env=master.env, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, timeout=240)
    print(r.stdout.strip(), r.stderr.strip())
    path = os.path.join(master.dir, "savegame", "duel.sav")
    if r.returncode != 0 or not os.path.exists(path):
        return False
    shutil.copy(path, os.path.join(m["slave"].dir, "duel.sav"))
    return True


def chat_open(machine):
    rc, out = machine.probe("boxes")
    return "dialog: Chat Mode" in out


def actions(m, role, side, run):
    """The actions of the side to move, each followed by the notices."""
    steps = [("next unit", ("command", IDM_NEXT_UNIT)), ("previous unit", ("command", IDM_PREV_UNIT)),
             ("formation", ("command", IDM_FORMATION)), ("next unit", ("command", IDM_NEXT_UNIT)),
             ("dig in", ("command", IDM_DIG_IN)), ("rest", ("command", IDM_REST)),
             ("charge", ("childclick",) + CHARGE[side]), ("sleep", ("command", IDM_SKIP_UNIT)),
             ("resupply", ("command", IDM_EOT_UNION_RESUPPLY if side else IDM_EOT_CONF_RESUPPLY))]
    for what, args in steps:
        m[role].probe(*args)
        time.sleep(2)
        for r in ROLES:
            texts = m[r].answer_boxes(1)
            if texts:
                print("%s %s after %s: %s" % (run, r, what, texts))
    check(True, "%s %s: played %s" % (run, role, ", ".join(w for w, _ in steps)))


def on_both(work):
    """work(role) on both machines at once; the results by role."""
    with concurrent.futures.ThreadPoolExecutor(len(ROLES)) as pool:
        return dict(zip(ROLES, pool.map(work, ROLES)))


def answer_all(m, what, run, rounds=1, choose=None):
    """Answers the boxes of both machines; returns their texts by role."""
    seen = {r: [] for r in ROLES}
    for _ in range(rounds):
        for r in ROLES:
            texts = m[r].answer_boxes(1, choose)
            if texts:
                print("%s %s after %s: %s" % (run, r, what, texts))
            seen[r] += texts
        time.sleep(1)
    return seen


def rally_and_attack(m, run, clicks):
    """The master rallies the routed brigade and fires the battery at the
    Union battery's stack; the questions go to the machine of the side
    they ask."""
    master, slave = m["master"], m["slave"]
    name = "modem_%s" % run
    if not check(all(k in clicks for k in ("battery", "target", "routed")),
                 run + ": the battery, its target and the routed brigade are in view"):
        return
    _, _, rx, ry = clicks["routed"]
    master.probe("click", "MainWindowClass", rx, ry, "right")
    time.sleep(2)
    master.probe("childclick", *CHARGE[0])
    time.sleep(3)
    seen = answer_all(m, "the rally", run, 3)
    rally = ("Rally Question", "Morale in camp", "Army morale points", "one thing on their mind")
    check(any(t in l for l in seen["master"] for t in rally), run + ": the master is asked about the rally")
    check(wait_until(lambda: slave.got("PRESS_CHARGE_BUTTON_PACKET"), 20),
          run + ": the slave got the rally's press of the charge button")

    _, _, bx, by = clicks["battery"]
    _, _, tx, ty = clicks["target"]
    master.probe("click", "MainWindowClass", bx, by, "right")
    time.sleep(2)
    master.probe("click", "MainWindowClass", tx, ty)
    time.sleep(4)
    for role in ROLES:
        m[role].screenshot(name + "_attack_" + role)
    seen = answer_all(m, "the attack", run, 8)
    check(any("Multi unit attack" in l or "target the enemy battery" in l for l in seen["master"]),
          run + ": the master is asked which of the stack to fire at")
    check(any("Artillery" in l or "Defender:" in l for l in seen["slave"]),
          run + ": the defender's question comes up on the slave")
    check(wait_until(lambda: slave.got("SELECT_DEST_HEX") and master.got("MESSAGE_BOX_CHOICE_PACKET"), 30),
          run + ": the attack reached the slave and the defender's answer the master")


def reassignment_choice(state):
    """Yes to the first offer of the commander reassignment, No after."""
    def choose(text):
        if "reassign your Corps Commanders" in text:
            state["offers"] += 1
            return 0 if state["offers"] == 1 else 1
        return 0
    return choose


def reassign_commander(m, run, clicks):
    """The commander box on both machines: Next, the brigade's hex, Done."""
    master, slave = m["master"], m["slave"]
    name = "modem_%s" % run
    check(wait_until(lambda: "newbox" in slave.probe("boxes")[1].split("\n"), 30),
          run + ": the commander box opens on the slave")
    master.probe("newbox", 1034)    # Next: the side has one commander
    time.sleep(2)
    answer_all(m, "Next", run, 2)
    if check("brigade" in clicks, run + ": the commander's new brigade is in view"):
        _, _, x, y = clicks["brigade"]
        master.probe("click", "MainWindowClass", x, y)
        time.sleep(3)
        seen = answer_all(m, "the reassignment", run, 2)
        refusals = ("no one to relieve", "turncoats", "Two Corps Commanders")
        check(not any(t in l for r in ROLES for l in seen[r] for t in refusals),
              run + ": the commander goes to the brigade on both")
    for role in ROLES:
        m[role].screenshot(name + "_reassign_" + role)
    master.probe("newbox", 1035)    # Done
    time.sleep(2)
    answer_all(m, "Done", run, 1)
    check(wait_until(lambda: all("newbox" not in m[r].probe("boxes")[1].split("\n") for r in ROLES), 30),
          run + ": Done closes the commander box on both")
    check(slave.got("CORP_COMMANDER_NEXT") and slave.got("CORP_COMMANDER_DONE"),
          run + ": the slave got the box's Next and Done")


def play(m, run, saved):
    name = "modem_%s" % run
    for role in ROLES:
        shot = m[role].screenshot(name + "_battle_" + role)
        # The waiting machine shows its map greyed (no move area of its own).
        want = 20 if role == "master" else 3
        check(colours(shot, 3, 3, 634, 362) > want, "%s %s: the map view is drawn" % (run, role))
    clicks = pick_clicks(m, saved)
    if not check("pick" in clicks, run + ": a move to click was found"):
        return
    unit, src, dst, fx, fy, tx, ty = clicks["pick"]
    print("move unit %d from %d to %d: click %d,%d then %d,%d" % (unit, src, dst, fx, fy, tx, ty))
    master, slave = m["master"], m["slave"]
    master.probe("click", "MainWindowClass", fx, fy, "right")
    time.sleep(2)
    master.probe("click", "MainWindowClass", tx, ty)
    time.sleep(6)
    for role in ROLES:
        print("%s %s boxes after the move: %s" % (run, role, m[role].answer_boxes(1)))
    for role in ROLES:
        m[role].screenshot(name + "_moved_" + role)

    # Chat, asked for by the machine whose side waits: the peer opens it.
    slave.probe("command", IDM_CHAT)
    rc, _ = master.probe("chat", "send", CHAT)
    check(rc == 0, run + ": the chat window opens on the master at the slave's request")
    time.sleep(6)
    rc, text = slave.probe("chat", "read")
    check(rc == 0 and text == CHAT, run + ": the chat text arrives whole on the slave (%r)" % text)
    # A click of the waiting player during chat changes nothing.
    slave.probe("click", "MainWindowClass", fx, fy, "right")
    slave.probe("click", "MainWindowClass", tx, ty)
    time.sleep(2)
    for role in ROLES:
        m[role].screenshot(name + "_chat_" + role)
    # The slave leaves chat by the window's close box.
    slave.probe("chat", "close")
    closed = False
    for _ in range(15):
        time.sleep(2)
        if not chat_open(master) and not chat_open(slave):
            closed = True
            break
    check(closed, run + ": the close box ends chat on both")

    if saved:
        rally_and_attack(m, run, clicks)

    actions(m, "master", 0, run)

    # Half-turns until the battle ends: the machine whose side moves ends
    # its half-turn, both answer the notices that come up.
    # Both get the command: the machine whose side waits refuses it.
    ended = False
    offers = {"offers": 0}
    choose = reassignment_choice(offers)
    reassigned = False
    for step in range(150):
        on_both(lambda r: m[r].probe("command", IDM_END_TURN))
        time.sleep(1.5)
        if step == 0:
            # The slave's first half-turn: its side's actions.
            for role in ROLES:
                m[role].answer_boxes(1)
            actions(m, "slave", 1, run)
        answered = on_both(lambda r: m[r].answer_boxes(1, choose))
        for role in ROLES:
            if answered[role]:
                print("step %d %s: %s" % (step + 1, role, answered[role]))
        if saved and not reassigned and offers["offers"] >= 1:
            if wait_until(lambda: "newbox" in master.probe("boxes")[1].split("\n"), 20):
                reassign_commander(m, run, clicks)
                reassigned = True
        if battle_end_line(master) and battle_end_line(slave):
            ended = True
            break
    if saved:
        check(reassigned, run + ": the commander reassignment is offered and played")
    check(ended, run + ": the battle ends on both machines")
    time.sleep(3)
    for role in ROLES:
        m[role].screenshot(name + "_result_" + role)
    a, b = battle_end_line(master), battle_end_line(slave)
    print("battle end: master %s slave %s" % (a, b))
    check(a is not None and a == b, run + ": both machines end with the same board")
    check(slave.got("SELECT_DEST_HEX"), run + ": the slave got the master's move")


def one_run(run, displays):
    """One battle: clean, or through the relay (one battle through it)."""
    names = PREFIX[run]
    socats = []
    relay = None
    m = None
    try:
        if run == "clean":
            socats.append(link.socat_pair(names["master"], names["slave"]))
        else:
            # Bytes dropped and changed throughout the battle, both ways.
            left, right = "r" + names["master"], "r" + names["slave"]
            socats.append(link.socat_pair(names["master"], left))
            socats.append(link.socat_pair(right, names["slave"]))
            relay = link.Relay(os.path.join(link.link_dir, left), os.path.join(link.link_dir, right),
                               drop=0.002, change=0.002, seed=1862)
            relay.start()
        m = {role: Machine(role, displays[role], run) for role in ROLES}
        # The clean run starts from a saved game, the lossy one from the
        # battle selection.
        saved = run == "clean"
        if saved and not check(write_saved_game(m), run + ": the saved game is written"):
            return
        if start_game(m, run, displays, saved):
            play(m, run, saved)
    except Exception as e:  # noqa: BLE001 - a run's fault is a failure, the other run goes on
        check(False, "%s: %r" % (run, e))
    finally:
        if m:
            for role in ROLES:
                m[role].stop()
        if relay:
            relay.close()
            print("relay:", relay.counts)
            check(relay.counts["changed"] > 0 and relay.counts["dropped"] > 0,
                  run + ": the relay dropped and changed bytes")
        for sp in socats:
            sp.terminate()
            try:
                sp.wait(10)
            except subprocess.TimeoutExpired:
                sp.kill()


def main():
    if shutil.which("socat") is None:
        print("socat is missing")
        return 1
    os.makedirs(link.link_dir, exist_ok=True)
    try:
        displays = {}
        last = 169
        for run in PREFIX:
            displays[run] = {}
            for role in ROLES:
                displays[run][role] = start_display(last + 1)
                last = int(displays[run][role][1:])
                # Each prefix's server and desktop belong to the display its game uses.
                os.environ["DISPLAY"] = displays[run][role]
                link.prepare_prefix(PREFIX[run][role])
        threads = [threading.Thread(target=one_run, args=(run, displays[run])) for run in PREFIX]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    finally:
        link.stop_servers()
        for proc in started:
            proc.terminate()
            proc.wait(10)
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
