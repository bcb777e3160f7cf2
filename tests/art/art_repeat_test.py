"""The generator gives the same bytes every run: a second run into a folder of
its own must match what the build laid out in the game folder."""
import filecmp
import os
import subprocess
import sys

make_art, game = sys.argv[1], sys.argv[2]
work = os.path.join(os.environ["VORTREL_BUILD_DIR"], "testrun", "art_repeat")
pics, tables = os.path.join(work, "common", "pics"), os.path.join(work, "tables")
subprocess.run([sys.executable, make_art, pics, tables, os.path.join(work, "layout.tsv")], check=True)
names = sorted(os.listdir(pics))
_, mismatch, errors = filecmp.cmpfiles(pics, os.path.join(game, "common", "pics"), names, shallow=False)
if not filecmp.cmp(os.path.join(tables, "tileinfo.txt"), os.path.join(game, "tables", "tileinfo.txt"),
                   shallow=False):
    mismatch.append("tileinfo.txt")
# The campaign pictures sit in the game folder's campaign folder.
theirs = os.path.join(game, "campaign")
ours = os.path.join(work, "campaign")
for name in sorted(os.listdir(ours)):
    if not filecmp.cmp(os.path.join(ours, name), os.path.join(theirs, name), shallow=False):
        mismatch.append("campaign/" + name)
for name in mismatch + errors:
    print("differs:", name)
print("%d files compared" % (len(names) + 1))
sys.exit(1 if mismatch or errors or not names else 0)
