#!/usr/bin/env bash
# Makes a Debian 12 machine ready to build and test Darezazedi Dentoplex:
# Debian packages (native and i386 for Wine; Emscripten and Chromium for the
# browser edition), libxmp cross-built for the Windows target from Debian's
# own source package, and the browser tests' driver from npm. Idempotent: when every
# piece is there it only checks, in a few seconds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEPS="$ROOT/build/deps"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

NATIVE_PACKAGES=(
  build-essential cmake ninja-build pkg-config dpkg-dev git python3 unzip
  g++-mingw-w64-i686 mingw-w64-tools
  wine wine64 xvfb xauth x11-utils
  googletest libgtest-dev libstb-dev libxmp-dev
  libosmesa6-dev libglu1-mesa-dev libgl-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-wine
  emscripten chromium
)
I386_PACKAGES=(
  wine32:i386
  libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386
  libxcomposite1:i386 libxrender1:i386 libxrandr2:i386 libxinerama1:i386
  libxi6:i386 libxcursor1:i386 libxfixes3:i386 libxxf86vm1:i386
  libfreetype6:i386 libfontconfig1:i386
)

missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed'; then
      echo "$p"
    fi
  done
}

# Source lists for 'apt-get source', derived from the machine's own Debian list.
SRC_LIST=/etc/apt/sources.list.d/dentoplex-deb-src.sources
ensure_source_lists() {
  [ -f "$SRC_LIST" ] && return 0
  local own=/etc/apt/sources.list.d/debian.sources
  if [ ! -f "$own" ]; then
    echo "setup: $own not found; cannot derive deb-src entries" >&2
    return 1
  fi
  sed -e 's/^Types:.*/Types: deb-src/' "$own" | $SUDO tee "$SRC_LIST" >/dev/null
  APT_UPDATED=0
}

# A new folder for a build that cannot take spaces in its paths: under
# TMPDIR when that path has none, else under /tmp.
temporary_folder() {
  local base="${TMPDIR:-/tmp}"
  case "$base" in *[[:space:]]*) base=/tmp ;; esac
  mktemp -d "$base/dentoplex-$1.XXXXXX"
}

APT_UPDATED=0
apt_update_once() {
  if [ "$APT_UPDATED" = 0 ]; then
    # Another set-up (a second clone's) may hold apt's lists: wait for it,
    # as the installs below wait for dpkg's lock.
    local tries=0
    until $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq 2>"${TMPDIR:-/tmp}/dentoplex-apt-update.$$"; do
      if ! grep -q 'lock' "${TMPDIR:-/tmp}/dentoplex-apt-update.$$" || [ "$tries" -ge 180 ]; then
        cat "${TMPDIR:-/tmp}/dentoplex-apt-update.$$" >&2
        rm -f "${TMPDIR:-/tmp}/dentoplex-apt-update.$$"
        return 1
      fi
      tries=$((tries + 1))
      sleep 5
    done
    rm -f "${TMPDIR:-/tmp}/dentoplex-apt-update.$$"
    APT_UPDATED=1
  fi
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
ensure_source_lists

mapfile -t MISSING < <(missing_packages "${NATIVE_PACKAGES[@]}" "${I386_PACKAGES[@]}")
if [ "${#MISSING[@]}" -gt 0 ]; then
  echo "setup: installing ${MISSING[*]}"
  apt_update_once
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${MISSING[@]}" >/dev/null
fi

# Node and npm for the browser edition's tests (Playwright's driver), unless
# the machine has a node of its own.
if ! command -v npm >/dev/null 2>&1; then
  echo "setup: installing nodejs npm"
  apt_update_once
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends nodejs npm >/dev/null
fi
# The page's static server (web/, for ./run.sh --web and the browser
# tests) and the browser tests' driver and checkers (tests/web: Playwright's
# driver, axe-core), each at the versions its lock file pins; the browser is
# Debian's Chromium, so nothing else is downloaded.
npm_ci_once() {
  local folder="$1" what="$2"
  if [ ! -f "$folder/node_modules/.package-lock.json" ] ||
     [ "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]; then
    echo "setup: installing $what (npm ci)"
    (cd "$folder" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent >/dev/null)
  fi
}
npm_ci_once "$ROOT/web/tools" "the page's server"
npm_ci_once "$ROOT/tests/web" "the browser tests' driver"

# libxmp for the Windows target, static, from Debian's source package,
# unpacked afresh for each build, as a core player with the ProTracker
# loader alone (music/libxmp_core/: libxmp's own switches and the program's
# table of formats). Size-optimised with every function in a section of its
# own (the program's link drops what it does not reach) and no unwind
# tables (nothing unwinds through it); the mixer's inner loops, which run
# for every sample, keep -O2. No build folder in the objects. Rebuilt when
# the flags or the core player's files change.
XMP_PREFIX="$DEPS/libxmp-i686"
XMP_FLAGS="-Os -msse2 -mfpmath=sse -ffp-contract=off -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -fno-unwind-tables"
XMP_HOT_OBJECTS="src/mixer.o src/mix_all.o"
XMP_CORE="$ROOT/music/libxmp_core"
XMP_STAMP="configure $XMP_FLAGS -ffile-prefix-map=BUILD=libxmp; -O2 for $XMP_HOT_OBJECTS; --disable-depackers --disable-prowizard; core $(cat "$XMP_CORE/core.mk" "$XMP_CORE/formats.c" | sha256sum | cut -c1-16)"
if [ ! -f "$XMP_PREFIX/lib/libxmp.a" ] || [ "$(cat "$XMP_PREFIX/build-flags" 2>/dev/null)" != "$XMP_STAMP" ]; then
  echo "setup: building libxmp for i686-w64-mingw32"
  mkdir -p "$DEPS/src"
  if ! ls "$DEPS"/src/libxmp_*.dsc >/dev/null 2>&1; then
    apt_update_once
    (cd "$DEPS/src" && apt-get source --download-only -qq libxmp >/dev/null)
  fi
  rm -rf "$XMP_PREFIX"
  # Built in a folder of its own whose path holds no space (configure
  # splits CFLAGS at spaces, and the project may live under
  # ~/Mes projets/), then copied into the tree.
  XMP_WORK="$(temporary_folder libxmp)"
  trap 'rm -rf "$XMP_WORK"' EXIT
  XMP_BUILD="$XMP_WORK/libxmp"
  dpkg-source --no-check -x "$(ls "$DEPS"/src/libxmp_*.dsc | head -1)" "$XMP_BUILD" >/dev/null
  cp "$XMP_CORE/formats.c" "$XMP_BUILD/src/dentoplex_formats.c"
  cp "$XMP_CORE/core.mk" "$XMP_BUILD/core.mk"
  (
    cd "$XMP_BUILD"
    # The same results whatever the caller's locale.
    export LC_ALL=C
    ./configure -q --host=i686-w64-mingw32 \
      --enable-static --disable-shared --disable-depackers --disable-prowizard \
      CFLAGS="$XMP_FLAGS -ffile-prefix-map=$XMP_BUILD=libxmp" >/dev/null
    printf '%s: CFLAGS += -O2\n' "$XMP_HOT_OBJECTS" >hot-loops.mk
    make -j"$(nproc)" V=1 -f Makefile -f core.mk -f hot-loops.mk NM=i686-w64-mingw32-nm \
      lib/libxmp-core.a >build.log 2>&1 || { cat build.log >&2; exit 1; }
    mkdir -p "$XMP_WORK/install/include" "$XMP_WORK/install/lib"
    cp include/xmp.h "$XMP_WORK/install/include/"
    cp lib/libxmp-core.a "$XMP_WORK/install/lib/libxmp.a"
  )
  mkdir -p "$(dirname "$XMP_PREFIX")"
  cp -R "$XMP_WORK/install" "$XMP_PREFIX"
  rm -rf "$XMP_WORK"
  trap - EXIT
  echo "$XMP_STAMP" >"$XMP_PREFIX/build-flags"
fi

echo "setup: ready"
