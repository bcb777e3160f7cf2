"""What the scripts of the probe tests share: Wine's settings, the test's own
folder under build/testrun with what it needs of the laid-out game folder,
and the list of checks with the script's verdict."""
import os
import shutil
import sys

WINE_ENV = dict(os.environ, WINEARCH="win32", WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")

failures = []
passes = []


def work_folder(build, test, files=("tarnwick.ini", "aiprefs.txt"), fresh=False):
    """build/testrun/<test> (emptied first when fresh), with copies of those
    files of the game folder that exist."""
    work = os.path.join(build, "testrun", test)
    if fresh:
        shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work, exist_ok=True)
    for name in files:
        src = os.path.join(build, "game", name)
        if os.path.exists(src):
            shutil.copyfile(src, os.path.join(work, name))
    return work


def game_copy(build, test):
    """The game/ folder of a fresh build/testrun/<test>: a copy of the game
    folder whose configuration names the copy's folders (D: is the build
    folder)."""
    work = os.path.join(build, "testrun", test)
    game = os.path.join(work, "game")
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(os.path.join(build, "game"), game)
    os.makedirs(os.path.join(game, "savegame"), exist_ok=True)
    ini = os.path.join(game, "tarnwick.ini")
    rel = os.path.relpath(game, build).replace("/", "\\")
    text = open(ini, newline="").read().replace("D:\\game\\", "D:\\" + rel + "\\")
    open(ini, "w", newline="").write(text)
    return game


def program_copy(build, test, program):
    """(game, exe): a fresh build/testrun/<test> holding a copy of the game
    folder in game/ (drive D: under Wine) with the program in it as
    Vortrel.exe."""
    work = os.path.join(build, "testrun", test)
    game = os.path.join(work, "game")
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(os.path.join(build, "game"), game)
    exe = os.path.join(game, "Vortrel.exe")
    shutil.copy(program, exe)
    return game, exe


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    (passes if cond else failures).append(what)
    return cond


def finish():
    """Prints the counts and ends the script, failed when any check failed."""
    print("%d passed, %d failed" % (len(passes), len(failures)))
    sys.exit(1 if failures else 0)
