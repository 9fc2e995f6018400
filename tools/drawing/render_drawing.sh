#!/usr/bin/env bash
# Renders the default design's gear drawing to docs/gear-drawing.png: the
# SVG as the program writes it (the host tree's drawing_writer), drawn by
# rsvg-convert (Debian librsvg2-bin) at 4 pixels a millimetre.
# Usage: render_drawing.sh [host build folder]   (default: build/host)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build/host}"
WRITER="$BUILD/tests/drawing/drawing_writer"
[ -x "$WRITER" ] || { echo "no $WRITER: cmake --build $BUILD --target drawing_writer" >&2; exit 1; }
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: apt-get install librsvg2-bin" >&2; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
"$WRITER" svg "$WORK/drawing.svg" 2.4 76.5 3 1500 20 300 2 >/dev/null
rsvg-convert --dpi-x 101.6 --dpi-y 101.6 -o "$ROOT/docs/gear-drawing.png" "$WORK/drawing.svg"
echo "docs/gear-drawing.png"
