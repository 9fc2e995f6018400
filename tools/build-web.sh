#!/usr/bin/env bash
# Builds the browser edition into $BUILD_DIR/web: the page, its scripts, two
# WebAssembly modules (the program's cores; the music player) and the data
# files. The cores are the same sources the Windows program uses, compiled
# with Debian's Emscripten; libxmp comes from the Debian source package that
# tools/setup.sh fetches for the Windows build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
OUT="$BUILD_DIR/web"
WORK="$BUILD_DIR/web-work"
# The score file's key: the host tree's setting (so that both editions
# read each other's files), or the default.
SCORE_KEY="${DENTOPLEX_SCORE_KEY:-}"
if [ -z "$SCORE_KEY" ] && [ -f "$BUILD_DIR/host/CMakeCache.txt" ]; then
  SCORE_KEY="$(sed -n 's/^DENTOPLEX_SCORE_KEY:STRING=//p' "$BUILD_DIR/host/CMakeCache.txt")"
fi
SCORE_KEY="${SCORE_KEY:-Pignons}"
mkdir -p "$OUT" "$WORK"
# The page's scripts are written anew by every build (the links below make
# dentoplex.js again): none of an older build's stays to be served.
find "$OUT" -maxdepth 1 -name '*.js' -delete

# Debian's Emscripten keeps its system-library cache under /usr, frozen:
# ours lives in the build tree, seeded from Debian's prebuilt one (which
# also holds the structure layouts this Emscripten cannot regenerate), and
# takes whatever variant a build needs on top.
export EM_CACHE="${EM_CACHE:-$BUILD_DIR/web-emcache}"
# Emscripten's optimiser needs acorn, which Debian installs for its own node;
# a node from elsewhere finds it through this path.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export EM_FROZEN_CACHE=""
if [ ! -f "$EM_CACHE/sysroot/lib/wasm32-emscripten/struct_info.json" ]; then
  mkdir -p "$EM_CACHE"
  cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
fi

# libxmp for WebAssembly, from the Debian source package that
# tools/setup.sh downloads for the Windows build, unpacked afresh here: the
# same core player with the ProTracker loader alone (music/libxmp_core/),
# size-optimised but for the mixer's inner loops. Rebuilt when the flags or
# the core player's files change.
XMP_LIB="$WORK/libxmp/lib/libxmp.a"
XMP_CORE="$ROOT/music/libxmp_core"
XMP_FLAGS="-Os -ffp-contract=off"
XMP_HOT_OBJECTS="src/mixer.o src/mix_all.o"
XMP_STAMP="configure $XMP_FLAGS; -O2 for $XMP_HOT_OBJECTS; --disable-depackers --disable-prowizard; core $(cat "$XMP_CORE/core.mk" "$XMP_CORE/formats.c" | sha256sum | cut -c1-16)"
if [ ! -f "$XMP_LIB" ] || [ "$(cat "$WORK/libxmp/build-flags" 2>/dev/null)" != "$XMP_STAMP" ]; then
  XMP_DSC="$(ls "$BUILD_DIR"/deps/src/libxmp_*.dsc 2>/dev/null | head -1 || true)"
  if [ -z "$XMP_DSC" ]; then
    echo "build-web: libxmp's source package is missing: run tools/setup.sh" >&2
    exit 1
  fi
  echo "build-web: building libxmp for WebAssembly"
  # In a folder whose path holds no space (configure and its Makefile
  # split paths at spaces), then copied into the tree.
  XMP_TMP="$(mktemp -d "/tmp/dentoplex-libxmp-wasm.XXXXXX")"
  trap 'rm -rf "$XMP_TMP"' EXIT
  dpkg-source --no-check -x "$XMP_DSC" "$XMP_TMP/libxmp" >/dev/null
  cp "$XMP_CORE/formats.c" "$XMP_TMP/libxmp/src/dentoplex_formats.c"
  cp "$XMP_CORE/core.mk" "$XMP_TMP/libxmp/core.mk"
  (
    cd "$XMP_TMP/libxmp"
    export LC_ALL=C
    emconfigure ./configure -q --host=wasm32-unknown-emscripten \
      --enable-static --disable-shared --disable-depackers --disable-prowizard \
      CFLAGS="$XMP_FLAGS" >/dev/null
    printf '%s: CFLAGS += -O2\n' "$XMP_HOT_OBJECTS" >hot-loops.mk
    emmake make -j"$(nproc)" -f Makefile -f core.mk -f hot-loops.mk NM=emnm \
      lib/libxmp-core.a >build.log 2>&1 || { cat build.log >&2; exit 1; }
  )
  rm -rf "$WORK/libxmp"
  mkdir -p "$WORK/libxmp/lib"
  cp -R "$XMP_TMP/libxmp/include" "$WORK/libxmp/include"
  cp "$XMP_TMP/libxmp/lib/libxmp-core.a" "$XMP_LIB"
  echo "$XMP_STAMP" >"$WORK/libxmp/build-flags"
  rm -rf "$XMP_TMP"
  trap - EXIT
fi

# Texts the program shows are Windows-1252 bytes. The native builds get
# them with -fexec-charset=CP1252, which clang lacks: it takes string bytes
# as they stand in the source, so it compiles Windows-1252 copies of the
# sources (comments transliterated where they hold other characters).
SRC="$WORK/src"
for file in $(cd "$ROOT" && find calc riddle display music web resources -name '*.h' -o -name '*.cpp'); do
  if [ ! -f "$SRC/$file" ] || [ "$ROOT/$file" -nt "$SRC/$file" ]; then
    mkdir -p "$(dirname "$SRC/$file")"
    iconv -f UTF-8 -t CP1252//TRANSLIT "$ROOT/$file" > "$SRC/$file"
  fi
done

# The same flags as the native build where they matter: no contraction
# (the calculator's bits), the same warnings.
CXXFLAGS=(-std=c++17 -O2 -Wall -Wextra -Wno-invalid-source-encoding -ffp-contract=off
          -I"$SRC" -I"$SRC/resources" -isystem /usr/include/stb)

# The program's cores and the page's glue.
CORE_SOURCES=(
  calc/gear_formulas.cpp calc/wide_natural.cpp calc/number_text.cpp
  calc/design_procedure.cpp calc/design_form.cpp
  riddle/key_stream.cpp riddle/riddle_answer.cpp riddle/riddle_reply.cpp
  riddle/score_award.cpp riddle/system_file_steps.cpp riddle/score_file.cpp
  display/scene_state.cpp display/scene_maths.cpp display/gear_mesh.cpp
  display/dds_dxt1.cpp display/texture_image.cpp display/scroller_text.cpp
  display/glyph_table.cpp display/overlay_layout.cpp
  music/music_sync_schedule.cpp
)
WEB_SOURCES=(web/wasm/web_main.cpp web/wasm/web_reply.cpp web/wasm/web_resources.cpp
             web/wasm/web_form.cpp web/wasm/web_riddle.cpp web/wasm/web_panel.cpp
             web/wasm/gl11/gl11_matrices.cpp web/wasm/gl11/gl11_immediate.cpp web/wasm/gl11/gl11_lighting_shader.cpp
             web/wasm/web_panel_still.cpp)
EXPORTS='["_main","_malloc","_free","_web_generate","_web_riddle_answer","_web_riddle_lol",
"_web_award","_web_award_succeeded","_web_award_write_failed","_web_resource_block","_web_panel_init","_web_panel_frame",
"_web_panel_start_clock","_web_set_gears","_web_music_hit","_web_music_heard","_web_beats_heard","_web_panel_draw_moment",
"_web_still_image","_web_still_layout"]'

# The files a make dependency file names, one a line: continued lines
# joined, the target dropped, escaped spaces (a path under ~/Mes projets/)
# kept within their path.
dependencies_of() {
  sed -e ':join' -e '/\\$/{N; s/\\\n/ /; b join' -e '}' "$1" |
    sed -e 's/^.*\.o: *//' -e 's/\\ /\x1f/g' | tr ' ' '\n' | sed -e '/^$/d' -e 's/\x1f/ /g'
}

# Each object is rebuilt only when its source or a header it reads is newer.
up_to_date() {
  local object="$1" dep
  [ -f "$object" ] && [ -f "$object.d" ] || return 1
  while IFS= read -r dep; do
    [ -e "$dep" ] || return 1
    [ "$dep" -nt "$object" ] && return 1
  done < <(dependencies_of "$object.d")
  return 0
}

compile() {
  local source="$1" object="$2"
  shift 2
  up_to_date "$object" && return 0
  mkdir -p "$(dirname "$object")"
  em++ "${CXXFLAGS[@]}" "$@" -MMD -MF "$object.d" -c "$SRC/$source" -o "$object"
}

OBJECTS=()
for source in "${CORE_SOURCES[@]}" "${WEB_SOURCES[@]}"; do
  object="$WORK/obj/${source%.cpp}.o"
  extra=()
  if [ "$source" = riddle/key_stream.cpp ]; then
    object="$WORK/obj/${source%.cpp}-$SCORE_KEY.o"
    extra=(-DDENTOPLEX_SCORE_KEY="\"$SCORE_KEY\"")
  fi
  compile "$source" "$object" "${extra[@]}"
  OBJECTS+=("$object")
done
# TEXTDECODER=2: the file system reads every path through the browser's
# UTF-8 decoder, so the page knows the name a Windows-1252 path gets.
em++ -O2 "${OBJECTS[@]}" -o "$OUT/dentoplex.js" \
  -sMODULARIZE=1 -sEXPORT_NAME=createDentoplex -sENVIRONMENT=web \
  -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 \
  -sEXPORTED_FUNCTIONS="$(echo $EXPORTS | tr -d ' \n')" \
  -sEXPORTED_RUNTIME_METHODS='["FS","HEAPU8","UTF8ToString"]' \
  -sFORCE_FILESYSTEM=1 -sTEXTDECODER=2 -lGL

# The music player: the mixer and libxmp, standalone for the worklet.
PLAYER_OBJECTS=()
for source in music/music_mixer.cpp music/music_sync_schedule.cpp web/wasm/music_worklet_core.cpp; do
  object="$WORK/player/${source%.cpp}.o"
  # xmp.h includes Emscripten's header inside its extern "C" block, where
  # that header's C++ templates cannot be: it is read first, once.
  compile "$source" "$object" -I"$WORK/libxmp/include" -include emscripten/emscripten.h
  PLAYER_OBJECTS+=("$object")
done
# Size-optimised link with the small allocator: the player allocates only
# when it loads the module and when the worklet asks for a buffer.
em++ -Os -sMALLOC=emmalloc "${PLAYER_OBJECTS[@]}" "$XMP_LIB" -o "$OUT/music_player.wasm" \
  -sSTANDALONE_WASM=1 --no-entry -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0 \
  -sEXPORTED_FUNCTIONS='["_player_alloc","_player_load","_player_render","_player_hit_count",
"_player_hit_position","_player_hit_instrument","_player_hit_note","_player_hit_volume","_player_hits_done"]'

# The page, its scripts and the data it fetches.
cp "$ROOT"/web/page/index.html "$ROOT"/web/page/dentoplex.css "$ROOT"/web/page/*.js "$OUT/"
node "$ROOT/web/tools/form_layout.mjs" "$ROOT/resources/dentoplex.rc" > "$OUT/form_layout.js"
mkdir -p "$OUT/data" "$OUT/icons"
cp "$ROOT"/resources/logo.dds "$ROOT"/resources/font_strip.png "$ROOT"/resources/music.mod "$OUT/data/"
cp "$ROOT"/resources/icons/*.ico "$OUT/icons/"
# The page's modules bundled into page_start.js, every script minified.
node "$ROOT/web/tools/minify.mjs" "$OUT"

# Installable: the manifest and its icons, the program's own scaled up.
cp "$ROOT/web/page/manifest.webmanifest" "$OUT/"
node "$ROOT/web/tools/make_app_icons.mjs" "$ROOT/resources/icons/gears.ico" "$OUT/icons" 192 512

# Link previews: the page's screenshot.
cp "$ROOT/docs/screenshot-web.png" "$OUT/preview.png"

# Offline after one visit: the worker (registered by offline.js) written
# anew with the list and hash of every file above.
node "$ROOT/web/tools/make_offline_worker.mjs" "$ROOT/web/page/sw.js" "$OUT"

# Brotli and gzip copies beside the files they shrink (text, WebAssembly,
# data), for the server to send to browsers that accept them.
node "$ROOT/web/tools/compress.mjs" "$OUT"
echo "build-web: $OUT"
