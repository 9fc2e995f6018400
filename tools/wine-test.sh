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
# Hard links for the files and new folders (a copy in a fraction of a
# second), except for the files Wine writes into rather than replaces: the
# registry (wineserver keeps a hard-linked registry file's links and writes
# it in place) and the system's .ini files. Those are copied, so the
# template stays as it was.
cp -al "$TEMPLATE" "$SCRATCH/prefix"
for file in "$TEMPLATE"/*.reg "$TEMPLATE"/drive_c/windows/*.ini; do
  if [ -f "$file" ]; then
    cp --remove-destination "$file" "$SCRATCH/prefix/${file#"$TEMPLATE"/}"
  fi
done

set +e
DENTOPLEX_WINEPREFIX="$SCRATCH/prefix" "$ROOT/tools/with-xvfb.sh" "$ROOT/tools/wine-run.sh" "$@"
STATUS=$?
set -e
exit $STATUS
