#!/usr/bin/env bash
# Configures and builds both trees: $BUILD_DIR/target (the Windows program,
# mingw-w64 i686) and $BUILD_DIR/host (native tests and tools; its ctest
# also runs the target tree's tests under Wine), then the browser edition
# ($BUILD_DIR/web).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
GEN=()
command -v ninja >/dev/null && GEN=(-G Ninja)

# Configured means a build file was written: a configure that failed
# leaves a cache but none, and must run again.
configured() { [ -f "$1/build.ninja" ] || [ -f "$1/Makefile" ]; }

if ! configured "$BUILD_DIR/target"; then
  cmake -S "$ROOT" -B "$BUILD_DIR/target" "${GEN[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" >/dev/null
fi
cmake --build "$BUILD_DIR/target"

if ! configured "$BUILD_DIR/host"; then
  cmake -S "$ROOT" -B "$BUILD_DIR/host" "${GEN[@]}" \
    -DDENTOPLEX_TARGET_BINARY_DIR="$BUILD_DIR/target" >/dev/null
fi
cmake --build "$BUILD_DIR/host"

# The browser edition: $BUILD_DIR/web (tools/build-web.sh).
BUILD_DIR="$BUILD_DIR" "$ROOT/tools/build-web.sh"
