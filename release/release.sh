#!/usr/bin/env bash
# Builds the Windows release from the committed state of this tree:
# dist/dentoplex-<version>-win32.zip (the program, LISEZMOI.txt, the MIT
# licence and the notices of what is linked in), the program's source
# archive of the same commit, dist/dentoplex-<version>-src.tar.gz, and
# dist/SHA256SUMS for them and for libxmp's own source package, copied into
# dist/libxmp-source/. libxmp (LGPL 2.1) is linked statically: both
# sources and LISEZMOI.txt's note on rebuilding with another libxmp are
# what that licence asks for. Installs what is missing
# (tools/setup.sh, libxmp's in $BUILD_DIR/deps, build/deps by default),
# configures a fresh build tree of the program alone
# ($RELEASE_BUILD_DIR, build/release by default) and packs the zip with
# release/make_release_zip.py. Two runs on the same commit, in any folders,
# at any time, give the same bytes (tests/release checks it).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${RELEASE_BUILD_DIR:-$ROOT/build/release}"
DEPS="${BUILD_DIR:-$ROOT/build}/deps"
DIST="$ROOT/dist"

"$ROOT/tools/setup.sh"
if [ -n "$(git -C "$ROOT" status --porcelain --untracked-files=no)" ]; then
  echo "release: warning: uncommitted changes; the zip is dated from the last commit" >&2
fi
VERSION="$(head -n 1 "$ROOT/VERSION")"
ZIP="dentoplex-$VERSION-win32.zip"
SOURCES="dentoplex-$VERSION-src.tar.gz"

GEN=()
command -v ninja >/dev/null && GEN=(-G Ninja)
rm -rf "$BUILD"
cmake -S "$ROOT" -B "$BUILD" "${GEN[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" -DDENTOPLEX_DEPS="$DEPS" >/dev/null
cmake --build "$BUILD" --target release_zip

mkdir -p "$DIST"
cp "$BUILD/release/$ZIP" "$DIST/$ZIP"
# The committed tree, dated from its commit (git archive of a commit does
# so), modes from git alone, compressed without name or time.
git -C "$ROOT" -c tar.umask=0022 archive --format=tar --prefix="dentoplex-$VERSION/" HEAD |
  gzip -n -9 >"$DIST/$SOURCES"
# libxmp's own source, as Debian ships it (the package the build unpacks),
# beside the program's: the LGPL asks for the library's source with the
# program that links it.
rm -rf "$DIST/libxmp-source"
mkdir -p "$DIST/libxmp-source"
XMP_DSC="$(ls "$DEPS"/src/libxmp_*.dsc | head -1)"
LIBXMP_FILES=("$(basename "$XMP_DSC")")
LIBXMP_FILES+=($(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* //p' "$XMP_DSC"))
for file in "${LIBXMP_FILES[@]}"; do
  cp "$DEPS/src/$file" "$DIST/libxmp-source/$file"
done
(cd "$DIST" && sha256sum "$ZIP" "$SOURCES" "${LIBXMP_FILES[@]/#/libxmp-source/}" >SHA256SUMS)
echo "release: $DIST/$ZIP ($(stat -c %s "$BUILD/app/dentoplex.exe") bytes of program), $DIST/$SOURCES"
cat "$DIST/SHA256SUMS"
