#!/usr/bin/env bash
# Installs what is missing, builds, and starts Darezazedi Dentoplex
# (under Wine on Linux, on your X display).
#   ./run.sh --web   builds the browser edition and serves it on localhost
#                    (port 8737, or DENTOPLEX_WEB_PORT; another address to
#                    listen on in DENTOPLEX_WEB_HOST); open the address shown.
# The build goes to BUILD_DIR (build/ by default), wherever it is.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
if [ "${1:-}" = "--web" ]; then
  BUILD_DIR="$BUILD_DIR" "$ROOT/tools/setup.sh"
  BUILD_DIR="$BUILD_DIR" "$ROOT/tools/build.sh" web
  exec node "$ROOT/web/tools/serve.mjs" "$BUILD_DIR/web/site" --port "${DENTOPLEX_WEB_PORT:-8737}" \
    --host "${DENTOPLEX_WEB_HOST:-127.0.0.1}"
fi
BUILD_DIR="$BUILD_DIR" "$ROOT/tools/setup.sh"
BUILD_DIR="$BUILD_DIR" "$ROOT/tools/build.sh"
export DENTOPLEX_WINEPREFIX="${DENTOPLEX_WINEPREFIX:-$BUILD_DIR/wineprefix}"
if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no X display to show the program on (DISPLAY is not set)" >&2
  exit 1
fi
set +e
"$ROOT/tools/wine/wine-run.sh" "$BUILD_DIR/target/app/dentoplex.exe"
STATUS=$?
# The program always ends with 57005 (0xDEAD), which a shell sees as 173.
[ "$STATUS" -eq 173 ] && exit 0
exit "$STATUS"
