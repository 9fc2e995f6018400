#!/usr/bin/env bash
# Unpacks the release zip into a fresh Wine prefix of its own, under
# C:\Program Files\Dentoplex été\, and runs the test program there.
# usage: run_unpacked.sh TEST_EXE ZIP WORK_FOLDER
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
TEST_EXE="$1" ZIP="$2" WORK="$3"
rm -rf "$WORK"
mkdir -p "$WORK"
export DENTOPLEX_WINEPREFIX="$WORK/prefix"
# This prefix's wineserver goes with the test.
trap 'WINEPREFIX="$DENTOPLEX_WINEPREFIX" wineserver -k 2>/dev/null || true' EXIT

"$ROOT/tools/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1
DEST="$DENTOPLEX_WINEPREFIX/drive_c/Program Files/Dentoplex été"
mkdir -p "$DEST"
unzip -q "$ZIP" -d "$DEST"
"$ROOT/tools/wine-run.sh" "$TEST_EXE"
STATUS=$?
[ "$STATUS" = 0 ] && rm -rf "$WORK"
exit "$STATUS"
