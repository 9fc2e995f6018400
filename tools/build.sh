#!/usr/bin/env bash
# Configures and builds the three trees, from the one top-level
# CMakeLists.txt: $BUILD_DIR/target (the Windows program, mingw-w64 i686),
# $BUILD_DIR/host (native tests and tools; its ctest also runs the target
# tree's tests under Wine) and $BUILD_DIR/web (the browser edition, with
# Emscripten; the page in $BUILD_DIR/web/site). DENTOPLEX_SCORE_KEY, when
# set, is the score file's key in all three.
#   tools/build.sh [TREE...]   those trees alone, in the order given
#                              (target, host, web; all three by default)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
GEN=()
command -v ninja >/dev/null && GEN=(-G Ninja)
SETTINGS=()
if [ -n "${DENTOPLEX_SCORE_KEY:-}" ]; then
  SETTINGS+=(-DDENTOPLEX_SCORE_KEY="$DENTOPLEX_SCORE_KEY")
fi

# Configured means a build file was written: a configure that failed
# leaves a cache but none, and must run again. A configured tree is
# configured again when it holds another key than the one asked for.
configure() {
  local tree="$1"
  shift
  if { [ -f "$tree/build.ninja" ] || [ -f "$tree/Makefile" ]; } &&
     { [ -z "${DENTOPLEX_SCORE_KEY:-}" ] ||
       grep -qx "DENTOPLEX_SCORE_KEY:STRING=$DENTOPLEX_SCORE_KEY" "$tree/CMakeCache.txt"; }; then
    return 0
  fi
  cmake -S "$ROOT" -B "$tree" "${GEN[@]}" "$@" "${SETTINGS[@]}" >/dev/null
}

TREES=("$@")
[ "${#TREES[@]}" -gt 0 ] || TREES=(target host web)
for tree in "${TREES[@]}"; do
  case "$tree" in
    target) configure "$BUILD_DIR/target" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" ;;
    host) configure "$BUILD_DIR/host" -DDENTOPLEX_TARGET_BINARY_DIR="$BUILD_DIR/target" ;;
    web) configure "$BUILD_DIR/web" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/emscripten.cmake" ;;
    *) echo "build: no tree '$tree' (target, host or web)" >&2; exit 2 ;;
  esac
  cmake --build "$BUILD_DIR/$tree"
done
