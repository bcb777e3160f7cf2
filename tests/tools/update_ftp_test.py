#!/usr/bin/python3
"""The update run against a real FTP server on 127.0.0.1 (pyftpdlib): lays
out the server with signed stand-in archives, writes the update program's
settings and the maker's test key beside the test program, runs it, and
stops the server it started by its process id. Runs from the build folder."""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import update_fixtures as fx  # noqa: E402

build = os.environ["VORTREL_BUILD_DIR"]
source = os.environ["VORTREL_SOURCE_DIR"]
wine_run = os.path.join(source, "scripts", "wine-run")
tests = os.path.join(build, "tests")
work = os.path.join(build, "testrun", "tools_update_ftp")
shutil.rmtree(work, ignore_errors=True)
os.makedirs(os.path.join(work, "fixtures"))
ftp = os.path.join(work, "ftp")
upd = os.path.join(ftp, "private", "update")
USER, PASSWORD = "update", "fixture-pass-7Q"

key, blob = fx.make_key(work)
stub = os.path.join(tests, "update_fake_archive.exe")
fixtures = os.path.join(work, "fixtures")
for v in ("1_2_0_4", "1_2_0_5", "1_3_0_0"):
    shutil.copy(os.path.join(tests, "update_versioned_%s.exe" % v), os.path.join(fixtures, "ver_%s.exe" % v))
shutil.copy(os.path.join(tests, "update_hold_file.exe"), os.path.join(fixtures, "hold_file.exe"))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def archive(product, name, files, listing, version, signed=True, notes=None):
    folder = os.path.join(upd, product)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    fx.pack_archive(stub, files + [("Ostrik.inf", fx.patch_list(listing, version))], path)
    if signed:
        fx.sign(key, path)
    if notes is not None:
        with open(path[:-3] + "TXT", "wb") as f:
            f.write(notes.encode())
    return path


ver = lambda v: read(os.path.join(fixtures, "ver_%s.exe" % v))  # noqa: E731
archive("GAME", "1020ABCD.EXE",
        [("GAME.DLL", ver("1_2_0_5")), ("OLD.DLL", ver("1_2_0_4")), ("SAME.DLL", ver("1_2_0_5")),
         ("TARN.DAT", b"new tarn data")],
        ["GAME.DLL *DESTDIR", "OLD.DLL *DESTDIR", "SAME.DLL  *DESTDIR", "TARN.DAT *DESTDIR\\DATA"], "1.0.3.0",
        notes="Notes for GAME Game\r\nSecond line\r\n")
os.makedirs(os.path.join(upd, "XREF"))
with open(os.path.join(upd, "XREF", "VERSION.INI"), "w") as f:
    f.write("[VerRef]\r\n2.0=1.0.5.0\r\n2.1=1.1.0.0\r\n")
archive("XREF", "1100XREF.EXE", [("XREF.TXT", b"cross referenced")], ["XREF.TXT *DESTDIR"], "1.1.0.1")
# No VERSION.INI on the server: an unpatched product looks for patch level 0.
archive("NOXR", "0NOXR.EXE", [("NOXR.TXT", b"level zero")], ["NOXR.TXT *DESTDIR"], "1.0.0.1")
archive("SKIP", "1000SKIP.EXE", [("SKIP.TXT", b"skipped")], ["SKIP.TXT *DESTDIR"], "1.0.0.1",
        notes="Notes for SKIP Game\r\n")
archive("NEXT", "1000NEXT.EXE", [("NEXT.TXT", b"next")], ["NEXT.TXT *DESTDIR"], "1.0.0.1",
        notes="Notes for NEXT Game\r\n")
archive("UNSL", "1000UNSL.EXE", [("UNSL.TXT", b"x")], ["UNSL.TXT *DESTDIR"], "1.0.0.1")
archive("BIGG", "1000BIGG.EXE", [("BIG.BIN", bytes(3 << 20))], ["BIG.BIN *DESTDIR"], "1.0.0.1")
tampered = archive("TAMP", "1000TAMP.EXE", [("TAMP.TXT", b"tampered")], ["TAMP.TXT *DESTDIR"], "1.0.0.1")
data = bytearray(read(tampered))
data[-40] ^= 0x55  # inside the payload, after signing
with open(tampered, "wb") as f:
    f.write(data)
shutil.copy(tampered, os.path.join(fixtures, "TAMPERED.EXE"))
shutil.copy(tampered + ".SIG", os.path.join(fixtures, "TAMPERED.EXE.SIG"))
archive("NSIG", "1000NSIG.EXE", [("NSIG.TXT", b"unsigned")], ["NSIG.TXT *DESTDIR"], "1.0.0.1", signed=False)
# A name the server chose to break a command line: matches "1000????.EXE".
archive("HOST", "1000&x.EXE", [("HOST.TXT", b"hostile")], ["HOST.TXT *DESTDIR"], "1.0.0.1")
archive("ESCP", "1000ESCP.EXE", [("ESC.TXT", b"escaped"), ("OK.TXT", b"plain")],
        ["ESC.TXT *DESTDIR\\..\\..\\OUTSIDE", "..\\ESC2.TXT *DESTDIR", "KEEP.TXT\\..\\ESC.TXT *DESTDIR",
         "OK.TXT *DESTDIR"], "1.0.0.2")
# A cross-reference that is a wildcard, and an archive it would match; an
# archive that a recorded level "1.*" would match.
os.makedirs(os.path.join(upd, "BADX"))
with open(os.path.join(upd, "BADX", "VERSION.INI"), "w") as f:
    f.write("[VerRef]\r\n1.0=*\r\n")
archive("BADX", "1000BADX.EXE", [("BADX.TXT", b"wildcard")], ["BADX.TXT *DESTDIR"], "1.0.0.1")
archive("WILD", "1000WILD.EXE", [("WILD.TXT", b"wildcard")], ["WILD.TXT *DESTDIR"], "1.0.0.1")
archive("INUS", "1000INUS.EXE", [("GAME.EXE", b"new exe"), ("GAME.DLL", b"new dll")],
        ["GAME.EXE *DESTDIR", "GAME.DLL *DESTDIR"], "1.0.0.1")

driver = os.path.join(work, "update_ftp_driver.exe")
shutil.copy(os.path.join(tests, "update_ftp_driver.exe"), driver)
log = os.path.join(build, "DARVPatch.log")  # "\DARVPatch.log" of drive D:
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


port_file = os.path.join(work, "port.txt")
server = subprocess.Popen(["/usr/bin/python3", os.path.join(source, "tests", "tools", "update_ftp_server.py"),
                           ftp, USER, PASSWORD, port_file, str(1500 * 1024)],
                          stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "server.log"), "w"))
try:
    deadline = time.time() + 20
    while not os.path.exists(port_file) and time.time() < deadline and server.poll() is None:
        time.sleep(0.1)
    if not os.path.exists(port_file):
        print("FAIL the FTP server did not start")
        sys.exit(1)
    port = int(open(port_file).read())
    with open(os.path.join(work, "OSTRIK.INI"), "w") as f:
        f.write("[Server]\r\nHost=127.0.0.1\r\nPort=%d\r\nUser=%s\r\nPassword=%s\r\n"
                "[Security]\r\nPublicKey=OSTRIK.KEY\r\n" % (port, USER, PASSWORD))

    def run(env_extra, what):
        env = dict(os.environ, **env_extra)
        with open(log, "w") as f:
            f.write("")
        r = subprocess.run([wine_run, driver], cwd=work, env=env, capture_output=True, text=True, timeout=200)
        print(r.stdout[-6000:])
        if r.returncode != 0:
            print(r.stderr[-3000:])
        check(r.returncode == 0, what)
        text = open(log, encoding="latin-1").read() if os.path.exists(log) else ""
        return text

    text = run({}, "update runs against the FTP server")
    check("Explosion Worked" in text, "the log shows an unpacked archive")
    check(PASSWORD not in text, "the FTP password is not in the log")
    check('gives "*" for version 1.0, which is not a patch version' in text,
          "the log names a refused cross-reference")

    # The self-update archive of this program (ProductVersion 1, 0, 0, 0).
    archive("DARVPATCH", "1000SELF.EXE", [("DARVFix.exe", b"helper program")], [], "1.0.0.1")
    text = run({"OSTRIK_SELF_UPDATE": "signed", "GTEST_FILTER": "*SelfUpdateComesFirst*"},
               "the self-update comes first")
    check(PASSWORD not in text, "the FTP password is not in the self-update log")

    # A signed archive of this program without its helper.
    archive("DARVPATCH", "1000SELF.EXE", [("README.TXT", b"no helper")], [], "1.0.0.1")
    run({"OSTRIK_SELF_UPDATE": "nohelper", "GTEST_FILTER": "*SelfUpdateWithoutItsHelper*"},
        "a self-update without its helper ends the run")

    # The same archive altered after signing.
    self_archive = os.path.join(upd, "DARVPATCH", "1000SELF.EXE")
    data = bytearray(read(self_archive))
    data[-30] ^= 0x5A
    with open(self_archive, "wb") as f:
        f.write(data)
    run({"OSTRIK_SELF_UPDATE": "tampered", "GTEST_FILTER": "*SelfUpdateFromATampered*"},
        "a tampered self-update is refused")
finally:
    server.terminate()
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait(timeout=10)
    if os.path.exists(log):
        os.remove(log)

sys.exit(1 if failures else 0)
