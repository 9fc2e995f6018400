#!/usr/bin/env bash
# Makes sure the project's Wine prefix exists (32-bit, created once, some
# 20 to 30 s), whoever asks first: tests starting side by side wait for the
# one that creates it. Usage: wine-prefix.sh [prefix folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
PREFIX="${1:-${DENTOPLEX_WINEPREFIX:-${BUILD_DIR:-$ROOT/build}/wineprefix}}"
[ -f "$PREFIX/.dentoplex-ready" ] && exit 0

mkdir -p "$(dirname "$PREFIX")"
exec 9>"$PREFIX.lock"
flock 9
[ -f "$PREFIX/.dentoplex-ready" ] && exit 0
rm -rf "$PREFIX"
export WINEARCH=win32 WINEDEBUG=-all
# No Mono or Gecko installer prompts: the program needs neither.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
DENTOPLEX_WINEPREFIX="$PREFIX" "$ROOT/tools/wine/with-xvfb.sh" \
  bash -c 'wineboot -i >/dev/null 2>&1; wineserver -w'
if [ ! -f "$PREFIX/system.reg" ]; then
  echo "wine-prefix: could not create the Wine prefix $PREFIX" >&2
  exit 1
fi
touch "$PREFIX/.dentoplex-ready"
