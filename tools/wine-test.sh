#!/usr/bin/env bash
# Runs one Windows test program under Wine on its own virtual X display and
# in its own copy of the project's prepared Wine prefix, so that Wine tests
# can run side by side: each has its own wineserver (one per prefix), its
# own windows and its own screen. CMake's cross-compiling emulator for the
# target tree, so ctest runs every target test program through it.
# Usage: wine-test.sh program.exe [arguments]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TEMPLATE="${DENTOPLEX_WINEPREFIX:-$ROOT/build/wineprefix}"

"$ROOT/tools/wine-prefix.sh" "$TEMPLATE"

mkdir -p "$TEMPLATE.scratch"
SCRATCH="$(mktemp -d "$TEMPLATE.scratch/XXXXXX")"
cleanup() { rm -rf "$SCRATCH"; }
trap cleanup EXIT
"$ROOT/tools/wine-prefix-copy.sh" "$TEMPLATE" "$SCRATCH/prefix"

set +e
DENTOPLEX_WINEPREFIX="$SCRATCH/prefix" "$ROOT/tools/with-xvfb.sh" "$ROOT/tools/wine-run.sh" "$@"
STATUS=$?
set -e
exit $STATUS
