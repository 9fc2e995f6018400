#!/usr/bin/env bash
# Runs one Windows test program under Wine on its own virtual X display and
# in its own copy of the project's prepared Wine prefix, so that Wine tests
# can run side by side: each has its own wineserver (one per prefix), its
# own windows and its own screen. CMake's cross-compiling emulator for the
# target tree, so ctest runs every target test program through it.
# Usage: wine-test.sh program.exe [arguments]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
TEMPLATE="${DENTOPLEX_WINEPREFIX:-${BUILD_DIR:-$ROOT/build}/wineprefix}"

"$ROOT/tools/wine/wine-prefix.sh" "$TEMPLATE"

mkdir -p "$TEMPLATE.scratch"
SCRATCH="$(mktemp -d "$TEMPLATE.scratch/XXXXXX")"
ALSA_COPY=""
cleanup() { rm -rf "$SCRATCH" ${ALSA_COPY:+"$ALSA_COPY"}; }
trap cleanup EXIT
# ALSA splits its configuration path at spaces: a file from a folder whose
# path holds one (~/Mes projets/) is read from a copy.
case "${ALSA_CONFIG_PATH:-}" in
  *[[:space:]]*)
    ALSA_COPY="$(mktemp -d /tmp/dentoplex-alsa.XXXXXX)"
    cp "$ALSA_CONFIG_PATH" "$ALSA_COPY/"
    export ALSA_CONFIG_PATH="$ALSA_COPY/$(basename "$ALSA_CONFIG_PATH")"
    ;;
esac
"$ROOT/tools/wine/wine-prefix-copy.sh" "$TEMPLATE" "$SCRATCH/prefix"

set +e
DENTOPLEX_WINEPREFIX="$SCRATCH/prefix" "$ROOT/tools/wine/with-xvfb.sh" "$ROOT/tools/wine/wine-run.sh" "$@"
STATUS=$?
set -e
exit $STATUS
