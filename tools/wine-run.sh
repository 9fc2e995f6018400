#!/usr/bin/env bash
# Runs a Windows program of the target tree under Wine, in the project's own
# Wine prefix (created on first use). Used as CMake's cross-compiling
# emulator, so ctest runs target test programs through it. Needs an X
# display: tools/with-xvfb.sh provides a virtual one.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${DENTOPLEX_WINEPREFIX:-$ROOT/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer prompts: the program needs neither.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win32

if [ -z "${DISPLAY:-}" ]; then
  echo "wine-run: no X display (run through tools/with-xvfb.sh)" >&2
  exit 2
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
exec wine "$@"
