#!/usr/bin/env bash
# Builds libxmp, static, from Debian's source package, as a core player with
# the ProTracker loader alone (music/libxmp_core/: libxmp's own switches and
# the program's table of formats), for one of the two editions:
#   tools/build-libxmp.sh i686-w64-mingw32 PREFIX SOURCE_FOLDER   (Windows)
#   tools/build-libxmp.sh wasm PREFIX SOURCE_FOLDER               (the page)
# SOURCE_FOLDER holds libxmp_*.dsc and its files (tools/setup.sh fetches
# them). Writes PREFIX/include/xmp.h, PREFIX/lib/libxmp.a and
# PREFIX/build-flags; does nothing when those flags and the core player's
# files are the ones PREFIX was built with. The WebAssembly build wants
# Emscripten's cache in EM_CACHE (the web tree passes its own).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "$#" -ne 3 ]; then
  echo "usage: $0 i686-w64-mingw32|wasm PREFIX SOURCE_FOLDER" >&2
  exit 2
fi
TOOLCHAIN="$1" PREFIX="$2" SOURCE="$3"

# Both: size-optimised, no contraction (the same samples in both editions
# as natively), the mixer's inner loops, which run for every sample, at
# -O2; no build folder in the objects.
FLAGS="-Os -ffp-contract=off"
HOT_OBJECTS="src/mixer.o src/mix_all.o"
CONFIGURE_SWITCHES="--enable-static --disable-shared --disable-depackers --disable-prowizard"
case "$TOOLCHAIN" in
  i686-w64-mingw32)
    # SSE2 maths as the program's; every function in a section of its own
    # (the program's link drops what it does not reach) and no unwind
    # tables (nothing unwinds through it).
    FLAGS="$FLAGS -msse2 -mfpmath=sse -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -fno-unwind-tables"
    HOST=i686-w64-mingw32 NM=i686-w64-mingw32-nm
    CONFIGURE=(./configure) MAKE=(make) ;;
  wasm)
    HOST=wasm32-unknown-emscripten NM=emnm
    CONFIGURE=(emconfigure ./configure) MAKE=(emmake make) ;;
  *)
    echo "build-libxmp: unknown toolchain '$TOOLCHAIN' (i686-w64-mingw32 or wasm)" >&2
    exit 2 ;;
esac

CORE="$ROOT/music/libxmp_core"
STAMP="$TOOLCHAIN: configure $FLAGS -ffile-prefix-map=BUILD=libxmp; -O2 for $HOT_OBJECTS; $CONFIGURE_SWITCHES; core $(cat "$CORE/core.mk" "$CORE/formats.c" | sha256sum | cut -c1-16)"
if [ -f "$PREFIX/lib/libxmp.a" ] && [ -f "$PREFIX/include/xmp.h" ] &&
   [ "$(cat "$PREFIX/build-flags" 2>/dev/null)" = "$STAMP" ]; then
  exit 0
fi
DSC="$(ls "$SOURCE"/libxmp_*.dsc 2>/dev/null | head -1 || true)"
if [ -z "$DSC" ]; then
  echo "build-libxmp: libxmp's source package is missing in $SOURCE: run tools/setup.sh" >&2
  exit 1
fi

echo "build-libxmp: building libxmp for $TOOLCHAIN"
# Unpacked afresh in a folder whose path holds no space (configure splits
# CFLAGS at spaces, and the project may live under ~/Mes projets/): under
# TMPDIR when that path has none, else under /tmp; then copied to PREFIX.
BASE="${TMPDIR:-/tmp}"
case "$BASE" in *[[:space:]]*) BASE=/tmp ;; esac
WORK="$(mktemp -d "$BASE/dentoplex-libxmp-$TOOLCHAIN.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
BUILD="$WORK/libxmp"
dpkg-source --no-check -x "$DSC" "$BUILD" >/dev/null
cp "$CORE/formats.c" "$BUILD/src/dentoplex_formats.c"
cp "$CORE/core.mk" "$BUILD/core.mk"
(
  cd "$BUILD"
  # The same results whatever the caller's locale.
  export LC_ALL=C
  "${CONFIGURE[@]}" -q --host="$HOST" $CONFIGURE_SWITCHES \
    CFLAGS="$FLAGS -ffile-prefix-map=$BUILD=libxmp" >/dev/null
  printf '%s: CFLAGS += -O2\n' "$HOT_OBJECTS" >hot-loops.mk
  "${MAKE[@]}" -j"$(nproc)" V=1 -f Makefile -f core.mk -f hot-loops.mk NM="$NM" \
    lib/libxmp-core.a >build.log 2>&1 || { cat build.log >&2; exit 1; }
  mkdir -p "$WORK/install/include" "$WORK/install/lib"
  cp include/xmp.h "$WORK/install/include/"
  cp lib/libxmp-core.a "$WORK/install/lib/libxmp.a"
)
rm -rf "$PREFIX"
mkdir -p "$(dirname "$PREFIX")"
cp -R "$WORK/install" "$PREFIX"
echo "$STAMP" >"$PREFIX/build-flags"
