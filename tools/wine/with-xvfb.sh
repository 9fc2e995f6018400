#!/usr/bin/env bash
# Runs a command on a private virtual X display (Xvfb), then shuts the
# display and the project's wineserver down, so nothing lingers.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export WINEPREFIX="${DENTOPLEX_WINEPREFIX:-${BUILD_DIR:-$ROOT/build}/wineprefix}"
# Tests read texts back as Windows-1252 bytes: give Wine a locale whose
# ANSI code page is 1252, whatever the caller's locale.
export LC_ALL=C.UTF-8 LANG=C.UTF-8

FIFO="$(mktemp -u)"
mkfifo "$FIFO"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$FIFO" 2>/dev/null &
XVFB_PID=$!
read -r DISPLAY_NUMBER <"$FIFO"
rm -f "$FIFO"
export DISPLAY=":$DISPLAY_NUMBER"

cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
wineserver -k 2>/dev/null || true
set +e
"$@"
STATUS=$?
set -e
exit $STATUS
