#!/usr/bin/env bash
# Runs the board-battle generator under Wine at build time:
#   run_generator.sh <build folder> <generator.exe> <output file>
# The build's own prefix is made first when it is missing (no z: drive, the
# build folder as d:), the way the test scripts make it. Wine's output goes
# to a log so that no Wine process holds the build's output pipe.
set -eu
build=$1 exe=$2 out=$3
export VORTREL_BUILD=$build
src=$(cd "$(dirname "$0")/../.." && pwd)
. "$src/scripts/wine-env"
log="$build/board_battle.log"
if [ ! -f "$WINEPREFIX/system.reg" ] || [ -e "$WINEPREFIX/dosdevices/z:" ]; then
  mkdir -p "$WINEPREFIX"
  (wineboot -i) </dev/null >>"$log" 2>&1 || true
  wineserver -w </dev/null >>"$log" 2>&1 || true
  rm -f "$WINEPREFIX/dosdevices/z:"
  ln -sfn "$build" "$WINEPREFIX/dosdevices/d:"
fi
mkdir -p "$(dirname "$out")"
rm -f "$out"
wine "$exe" "$out" </dev/null >>"$log" 2>&1 || true
if [ ! -s "$out" ]; then
  echo "The board battle was not written; see $log" >&2
  exit 1
fi
