#!/usr/bin/env python3
"""The serial link between two Wine prefixes.

Each prefix maps its COM1 to one end of a pseudo-terminal pair made by
socat; the two ends run modem_link_peer (master and slave), which exchange
a fixed stream of packets through the real serial backend. A second run puts
a relay between two socat pairs that drops and changes a share of the bytes
(fixed seed): every packet must still arrive once and in order, or the
sender must report one of the layer's failure codes; a changed packet must
never be taken.
"""
import os
import random
import select
import shutil
import subprocess
import sys
import threading
import time

FAILURE_CODES = {18, 19, 20, 22}

build = os.environ["VORTREL_BUILD_DIR"]
exe = sys.argv[1]
link_dir = os.path.join(build, "modem-link")
prefixes = {"a": os.path.join(build, "modem-a"), "b": os.path.join(build, "modem-b")}
started_servers = []


def wine_env(prefix):
    env = dict(os.environ)
    env.update(WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=")
    return env


def detached(cmd, env):
    subprocess.run("(%s) </dev/null >/dev/null 2>&1" % cmd, shell=True, env=env, timeout=240)


def prepare_prefix(name):
    prefix = prefixes[name]
    env = wine_env(prefix)
    com = os.path.join(link_dir, name)
    marker = os.path.join(prefix, "modem-com1")
    fresh = (not os.path.exists(os.path.join(prefix, "system.reg"))
             or os.path.lexists(os.path.join(prefix, "dosdevices", "z:")))
    if fresh:
        os.makedirs(prefix, exist_ok=True)
        detached("wineboot -i", env)
        detached("wineserver -w", env)
        z = os.path.join(prefix, "dosdevices", "z:")
        if os.path.lexists(z):
            os.remove(z)
        d = os.path.join(prefix, "dosdevices", "d:")
        if os.path.lexists(d):
            os.remove(d)
        os.symlink(build, d)
    if not os.path.exists(marker) or open(marker).read() != com:
        detached("wineserver -p; wineboot", env)
        subprocess.run(["wine", "reg", "add", "HKLM\\Software\\Wine\\Ports", "/v", "COM1",
                        "/t", "REG_SZ", "/d", com, "/f"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        detached("wineserver -k", env)
        with open(marker, "w") as f:
            f.write(com)
    detached("wineserver -p; wineboot", env)
    started_servers.append(prefix)


def stop_servers():
    for prefix in started_servers:
        subprocess.run("wineserver -k </dev/null >/dev/null 2>&1", shell=True,
                       env=wine_env(prefix), timeout=60)


def socat_pair(first, second):
    ends = [os.path.join(link_dir, first), os.path.join(link_dir, second)]
    for e in ends:
        if os.path.lexists(e):
            os.remove(e)
    proc = subprocess.Popen(["socat"] + ["pty,raw,echo=0,link=%s" % e for e in ends],
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    deadline = time.time() + 10
    while not all(os.path.exists(e) for e in ends):
        if time.time() > deadline:
            raise RuntimeError("socat made no pseudo-terminals")
        time.sleep(0.05)
    return proc


class Relay(threading.Thread):
    """Copies bytes both ways, dropping or changing a share of them."""

    def __init__(self, left, right, drop, change, seed):
        super().__init__(daemon=True)
        import termios
        import tty
        self.fds = []
        for path in (left, right):
            fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
            tty.setraw(fd, termios.TCSANOW)
            self.fds.append(fd)
        self.drop, self.change = drop, change
        self.rng = random.Random(seed)
        self.stop_flag = False
        self.counts = {"bytes": 0, "dropped": 0, "changed": 0}

    def run(self):
        while not self.stop_flag:
            ready, _, _ = select.select(self.fds, [], [], 0.1)
            for fd in ready:
                try:
                    data = os.read(fd, 256)
                except OSError:
                    continue
                out = bytearray()
                for b in data:
                    self.counts["bytes"] += 1
                    r = self.rng.random()
                    if r < self.drop:
                        self.counts["dropped"] += 1
                        continue
                    if r < self.drop + self.change:
                        self.counts["changed"] += 1
                        b ^= self.rng.randrange(1, 256)
                    out.append(b)
                other = self.fds[1] if fd == self.fds[0] else self.fds[0]
                if out:
                    os.write(other, bytes(out))

    def close(self):
        self.stop_flag = True
        self.join(5)
        for fd in self.fds:
            os.close(fd)


def run_peers(mode, count, limit):
    procs, files = {}, {}
    for role, name in (("slave", "b"), ("master", "a")):
        cwd = os.path.join(build, "testrun", "modem_link_%s_%s" % (mode, role))
        shutil.rmtree(cwd, ignore_errors=True)
        os.makedirs(cwd)
        files[role] = os.path.join(cwd, "result.txt")
        procs[role] = subprocess.Popen(["wine", exe, role, str(count), "result.txt"], cwd=cwd,
                                       env=wine_env(prefixes[name]), stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
    deadline = time.time() + limit
    codes = {}
    for role, proc in procs.items():
        try:
            codes[role] = proc.wait(max(1, deadline - time.time()))
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            codes[role] = "timeout"
    results = {}
    for role, path in files.items():
        results[role] = open(path).read().split("\n") if os.path.exists(path) else []
        print("%s %s: exit %s" % (mode, role, codes[role]))
        for line in results[role]:
            if line:
                print("    " + line)
    return codes, results


def check_clean(codes, results, count):
    ok = codes["master"] == 0 and codes["slave"] == 0
    ok = ok and "sent %d" % count in results["master"] and "got %d" % (count // 2) in results["master"]
    ok = ok and "got %d" % count in results["slave"] and "sent %d" % (count // 2) in results["slave"]
    ok = ok and "disconnect" in results["slave"]
    return ok


def check_lossy(codes, results, count):
    lines = results["master"] + results["slave"]
    if any(l.startswith("bad") for l in lines):
        print("a changed packet was taken")
        return False
    if codes["master"] == 0 and codes["slave"] == 0:
        return ("sent %d" % count in results["master"] and "got %d" % count in results["slave"]
                and "got %d" % (count // 2) in results["master"])
    # A send that gave up must name one of the layer's codes.
    fails = [l for l in lines if l.startswith("fail send")]
    if not fails:
        print("a side stopped without a failure code")
        return False
    return all(int(l.split()[3]) in FAILURE_CODES for l in fails)


def main():
    if shutil.which("socat") is None:
        print("socat is missing")
        return 1
    os.makedirs(link_dir, exist_ok=True)
    ok = True
    socats = []
    relay = None
    try:
        for name in prefixes:
            prepare_prefix(name)

        socats.append(socat_pair("a", "b"))
        codes, results = run_peers("clean", 60, 300)
        clean_ok = check_clean(codes, results, 60)
        print("clean run:", "ok" if clean_ok else "FAILED")
        ok = ok and clean_ok
        for s in socats:
            s.terminate()
            s.wait(10)
        socats = []

        socats.append(socat_pair("a", "ra"))
        socats.append(socat_pair("rb", "b"))
        relay = Relay(os.path.join(link_dir, "ra"), os.path.join(link_dir, "rb"),
                      drop=0.005, change=0.005, seed=1860)
        relay.start()
        codes, results = run_peers("lossy", 40, 420)
        relay.close()
        print("relay:", relay.counts)
        lossy_ok = check_lossy(codes, results, 40) and relay.counts["changed"] > 0
        relay = None
        print("lossy run:", "ok" if lossy_ok else "FAILED")
        ok = ok and lossy_ok
    finally:
        if relay:
            relay.close()
        for s in socats:
            s.terminate()
            try:
                s.wait(10)
            except subprocess.TimeoutExpired:
                s.kill()
        stop_servers()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
