#!/usr/bin/env bash
# Unpacks the release zip into a fresh Wine prefix of its own, under
# C:\Program Files\Dentoplex été\, and runs the test program there on a
# virtual display of its own.
# usage: run_unpacked.sh TEST_EXE ZIP WORK_FOLDER
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
TEST_EXE="$1" ZIP="$2" WORK="$3"
rm -rf "$WORK"
mkdir -p "$WORK"
PREFIX="$WORK/prefix"
# A new prefix, made for this test alone (not a copy of the project's).
"$ROOT/tools/wine/wine-prefix.sh" "$PREFIX"
DEST="$PREFIX/drive_c/Program Files/Dentoplex été"
mkdir -p "$DEST"
unzip -q "$ZIP" -d "$DEST"
# Its own display; its wineserver goes with it.
set +e
DENTOPLEX_WINEPREFIX="$PREFIX" "$ROOT/tools/wine/with-xvfb.sh" "$ROOT/tools/wine/wine-run.sh" "$TEST_EXE"
STATUS=$?
set -e
[ "$STATUS" = 0 ] && rm -rf "$WORK"
exit "$STATUS"
