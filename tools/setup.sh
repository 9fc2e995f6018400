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
  build-essential cmake ninja-build pkg-config dpkg-dev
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

APT_UPDATED=0
apt_update_once() {
  if [ "$APT_UPDATED" = 0 ]; then
    $SUDO apt-get update -qq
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
# Playwright's driver, at the version the lock file pins; the browser is
# Debian's Chromium, so nothing else is downloaded.
WEB_TESTS="$ROOT/tests/web"
if [ ! -f "$WEB_TESTS/node_modules/playwright-core/package.json" ] ||
   [ "$WEB_TESTS/package-lock.json" -nt "$WEB_TESTS/node_modules/.package-lock.json" ]; then
  echo "setup: installing the browser tests' driver (npm ci)"
  (cd "$WEB_TESTS" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent >/dev/null)
fi

# libxmp for the Windows target, static, from Debian's source package.
XMP_PREFIX="$DEPS/libxmp-i686"
if [ ! -f "$XMP_PREFIX/lib/libxmp.a" ]; then
  echo "setup: building libxmp for i686-w64-mingw32"
  mkdir -p "$DEPS/src"
  if ! ls -d "$DEPS"/src/libxmp-*/ >/dev/null 2>&1; then
    apt_update_once
    (cd "$DEPS/src" && apt-get source -qq libxmp >/dev/null)
  fi
  XMP_SRC="$(ls -d "$DEPS"/src/libxmp-*/ | head -1)"
  (
    cd "$XMP_SRC"
    ./configure -q --host=i686-w64-mingw32 --prefix="$XMP_PREFIX" \
      --enable-static --disable-shared --disable-depackers --disable-prowizard \
      CFLAGS="-O2 -msse2 -mfpmath=sse" >/dev/null
    make -s -j"$(nproc)" >/dev/null
    make -s install >/dev/null
  )
fi

echo "setup: ready"
