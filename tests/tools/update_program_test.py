#!/usr/bin/python3
"""OSTRIK.EXE as a program under Wine against a real FTP server on
127.0.0.1 (pyftpdlib): the "/i:" form updates a fixture product end to end,
and the wizard's four pages are shot under Xvfb (screens/ostrik_*.png).
Stops the server it started by its process id. Runs from the build folder."""
import os
import shutil
import subprocess
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import update_fixtures as fx  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from screenshot import take_screenshot  # noqa: E402

build = os.environ["VORTREL_BUILD_DIR"]
source = os.environ["VORTREL_SOURCE_DIR"]
wine_run = os.path.join(source, "scripts", "wine-run")
tests = os.path.join(build, "tests")
work = os.path.join(build, "testrun", "tools_update_program")
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
win = lambda p: "D:\\" + os.path.relpath(p, build).replace("/", "\\")  # noqa: E731
USER, PASSWORD = "update", "program-pass-3K"
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


key, blob = fx.make_key(work)
ftp = os.path.join(work, "ftp")
folder = os.path.join(ftp, "private", "update", "TARN")
os.makedirs(folder)
archive = os.path.join(folder, "1020TARN.EXE")
fx.pack_archive(os.path.join(tests, "update_fake_archive.exe"),
                [("TARN.DAT", b"tarn data 1.0.3"), ("Ostrik.inf",
                                                    fx.patch_list(["TARN.DAT *DESTDIR\\DATA"], "1.0.3.0"))],
                archive)
fx.sign(key, archive)
with open(archive[:-3] + "TXT", "wb") as f:
    f.write(b"Tarn 1.0.3 fixes the ford.\r\n")

prod_root = os.path.join(work, "prod")
prod = os.path.join(prod_root, "TARN")
os.makedirs(os.path.join(prod, "DATA"))
with open(os.path.join(prod, "KORVEL.INF"), "w") as f:
    f.write("[Ident]\r\nPatchVersion=1.0.2.0\r\nVersion=1.0\r\nPatchDate=Unknown\r\n")
with open(os.path.join(prod, "LANGUAGE.INF"), "w") as f:
    f.write("[Ident]\r\nTitle=Tarn Fixture Game\r\nDirName=tarn\r\n")
with open(os.path.join(prod, "DATA", "TARN.DAT"), "w") as f:
    f.write("tarn data 1.0.2")
exe = os.path.join(work, "OSTRIK.EXE")
shutil.copy(os.path.join(build, "bin", "OSTRIK.EXE"), exe)
driver = os.path.join(tests, "update_program_driver.exe")
log = os.path.join(build, "DARVPatch.log")


def drive(args, shots):
    """Runs the driver, answering its screenshot requests."""
    p = subprocess.Popen([wine_run, driver] + args, cwd=work, stdout=subprocess.PIPE, text=True)
    taken = {}
    deadline = time.time() + 200
    try:
        while p.poll() is None and time.time() < deadline:
            for name in shots:
                req = os.path.join(work, name + ".txt")
                if name not in taken and os.path.exists(req):
                    time.sleep(0.2)
                    x, y, w, h = (int(v) for v in open(req).read().split())
                    shot = take_screenshot(build, name)
                    taken[name] = (Image.open(shot).convert("RGB").crop((x, y, x + w, y + h)), w, h)
                    open(os.path.join(work, name + ".go"), "w").close()
            time.sleep(0.1)
    finally:
        if p.poll() is None:
            p.kill()
        out = p.communicate(timeout=30)[0]
    print(out.strip())
    return p.returncode, taken


def picture_drawn(img, w, h):
    # The wizard picture (left) is navy with a gold frame.
    left = img.crop((0, 0, w // 3, h)).getcolors(1 << 20)
    gold = sum(n for n, c in left if abs(c[0] - 200) + abs(c[1] - 160) + abs(c[2] - 48) < 40)
    return gold > 300


port_file = os.path.join(work, "port.txt")
server = subprocess.Popen(["/usr/bin/python3", os.path.join(source, "tests", "tools", "update_ftp_server.py"),
                           ftp, USER, PASSWORD, port_file], stdout=subprocess.DEVNULL,
                          stderr=open(os.path.join(work, "server.log"), "w"))
korvel_ini = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "KORVEL.INI")
saved_ini = open(korvel_ini, "rb").read() if os.path.exists(korvel_ini) else None
try:
    deadline = time.time() + 20
    while not os.path.exists(port_file) and time.time() < deadline and server.poll() is None:
        time.sleep(0.1)
    check(os.path.exists(port_file), "the FTP server listens")
    port = int(open(port_file).read())
    with open(os.path.join(work, "OSTRIK.INI"), "w") as f:
        f.write("[Server]\r\nHost=127.0.0.1\r\nPort=%d\r\nUser=%s\r\nPassword=%s\r\n" % (port, USER, PASSWORD))
    open(log, "w").close()

    rc, taken = drive(["auto", win(exe), win(prod) + "\\", win(work)], ["ostrik_page3_done"])
    check(rc == 0, "OSTRIK.EXE /i: updates the product end to end")
    inf = open(os.path.join(prod, "KORVEL.INF")).read()
    check("PatchVersion=1.0.3.0" in inf, "the new patch level is recorded")
    check(open(os.path.join(prod, "DATA", "TARN.DAT")).read() == "tarn data 1.0.3", "the patched file is in place")
    text = open(log, encoding="latin-1").read() if os.path.exists(log) else ""
    check("Command line: /i:" in text and "Explosion Worked" in text, "the update log follows the run")
    check(PASSWORD not in text, "the FTP password is not logged")
    if "ostrik_page3_done" in taken:
        img, w, h = taken["ostrik_page3_done"]
        check(abs(w - 506) <= 30 and 280 <= h <= 360, "frame client near 506 by 341 (%d by %d)" % (w, h))
        check(picture_drawn(img, w, h), "the wizard picture is drawn")

    # The search finds the product through KORVEL.INI's [KorvelDirs].
    with open(korvel_ini, "w") as f:
        f.write("[KorvelDirs]\r\n%s=1\r\n" % win(prod_root))
    names = ["ostrik_page0", "ostrik_page1", "ostrik_page2", "ostrik_page3"]
    rc, taken = drive(["pages", win(exe), win(work)], names)
    check(rc == 0, "the four pages step with Next and Back")
    for name in names:
        if name in taken:
            img, w, h = taken[name]
            check(picture_drawn(img, w, h), name + ": the wizard picture is drawn")
finally:
    server.terminate()
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait(timeout=10)
    if saved_ini is None:
        if os.path.exists(korvel_ini):
            os.remove(korvel_ini)
    else:
        open(korvel_ini, "wb").write(saved_ini)
    if os.path.exists(log):
        os.remove(log)

sys.exit(1 if failures else 0)
