#!/usr/bin/env bash
# Makes a Debian 12 machine ready to build and test Darezazedi Dentoplex:
# Debian packages (native and i386 for Wine; Emscripten and Chromium for the
# browser edition), libxmp cross-built for the Windows target from Debian's
# own source package (under $BUILD_DIR/deps, build/deps by default), and the
# browser tests' driver from npm. Idempotent: when every
# piece is there it only checks, in a few seconds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Third-party pieces built from source, beside the build trees
# (tools/build.sh), wherever BUILD_DIR puts them.
DEPS="${BUILD_DIR:-$ROOT/build}/deps"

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
  emscripten chromium firefox-esr webkit2gtk-driver pulseaudio pulseaudio-utils
  python3-ezdxf python3-shapely librecad librsvg2-bin poppler-utils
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
# The page's static server and build steps (web/tools) and the browser
# tests' drivers and checkers (tests/web: Playwright's, Puppeteer's and
# WebdriverIO's drivers, axe-core), each at the versions its lock file
# pins. The browsers are Debian's Chromium, Firefox ESR and WebKitGTK:
# nothing else is downloaded, so the drivers' own install scripts (which
# would fetch browsers and driver binaries) do not run.
npm_ci_once() {
  local folder="$1" what="$2"; shift 2
  if [ ! -f "$folder/node_modules/.package-lock.json" ] ||
     [ "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]; then
    echo "setup: installing $what (npm ci)"
    (cd "$folder" && npm ci --no-audit --no-fund --silent "$@" >/dev/null)
  fi
}
npm_ci_once "$ROOT/web/tools" "the page's server"
npm_ci_once "$ROOT/tests/web" "the browser tests' drivers" --ignore-scripts

# libxmp's source package, from Debian, for both editions' libxmp
# (tools/build-libxmp.sh): the Windows target's is built here, the page's
# by the web tree, which holds Emscripten's cache.
mkdir -p "$DEPS/src"
if ! ls "$DEPS"/src/libxmp_*.dsc >/dev/null 2>&1; then
  apt_update_once
  (cd "$DEPS/src" && apt-get source --download-only -qq libxmp >/dev/null)
fi
"$ROOT/tools/build-libxmp.sh" i686-w64-mingw32 "$DEPS/libxmp-i686" "$DEPS/src"

echo "setup: ready"
