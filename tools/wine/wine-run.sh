#!/usr/bin/env bash
# Runs a Windows program of the target tree under Wine, in the project's own
# Wine prefix (created on first use), on the caller's X display.
# tools/wine/wine-test.sh gives a test program a display and a prefix of its own.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export WINEPREFIX="${DENTOPLEX_WINEPREFIX:-${BUILD_DIR:-$ROOT/build}/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer prompts: the program needs neither.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win32

if [ -z "${DISPLAY:-}" ]; then
  echo "wine-run: no X display (run through tools/wine/with-xvfb.sh)" >&2
  exit 2
fi
"$ROOT/tools/wine/wine-prefix.sh" "$WINEPREFIX"
exec wine "$@"
