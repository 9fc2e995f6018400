#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: native unit tests
# and the Windows tests under Wine on a private virtual X display.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$ROOT/tools/setup.sh"
"$ROOT/tools/build.sh"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
export DENTOPLEX_WINEPREFIX="${DENTOPLEX_WINEPREFIX:-$BUILD_DIR/wineprefix}"
"$ROOT/tools/with-xvfb.sh" ctest --test-dir "$BUILD_DIR/host" --output-on-failure -j2 "$@"
