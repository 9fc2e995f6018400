#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: native unit tests
# and the Windows tests under Wine, side by side, each Wine test on a
# virtual X display and in a Wine prefix of its own (tools/wine/wine-test.sh).
# Arguments go to ctest: ./test.sh -L unit, ./test.sh -R e2e_design.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
BUILD_DIR="$BUILD_DIR" "$ROOT/tools/setup.sh"
BUILD_DIR="$BUILD_DIR" "$ROOT/tools/build.sh"
export DENTOPLEX_WINEPREFIX="${DENTOPLEX_WINEPREFIX:-$BUILD_DIR/wineprefix}"
# Wine tests spend most of their time waiting on windows, frames and the
# music's clock rather than computing: run four for each core.
JOBS="${DENTOPLEX_TEST_JOBS:-$(( $(nproc) * 4 ))}"
ctest --test-dir "$BUILD_DIR/host" --output-on-failure -j"$JOBS" "$@"
