#!/usr/bin/env bash
# Two releases of the same commit must be the same bytes: clones the
# committed state twice, into folders of different names and depths (with
# spaces and accented letters, as under ~/Mes projets/), and
# runs release/release.sh in each, one after the other (so at different
# times), the second with another umask, time zone and locale. Compares the
# programs, the zips, the source archives and the checksums, checks the
# source archive against the commit, and looks for the clones' folders
# inside the program.
# usage: check_reproducible.sh SOURCE_TREE WORK_FOLDER [LIBXMP_SOURCE_FOLDER]
set -euo pipefail
SOURCE="$1" WORK="$2" XMP_SOURCES="${3:-$1/build/deps/src}"
COMMIT="$(git -C "$SOURCE" rev-parse HEAD)"
rm -rf "$WORK"
mkdir -p "$WORK"
A="$WORK/Mes projets/dentoplex été"
B="$WORK/second/clone de la publication"

release_in() {
  local dir="$1"
  git clone -q --no-checkout "$SOURCE" "$dir"
  git -C "$dir" checkout -q --detach "$COMMIT"
  # libxmp's source package, already fetched: no network needed.
  mkdir -p "$dir/build/deps/src"
  cp "$XMP_SOURCES"/libxmp_* "$dir/build/deps/src/" 2>/dev/null || true
  shift
  env BUILD_DIR="$dir/build" "$@" "$dir/release/release.sh" >"$dir.log" 2>&1 || { cat "$dir.log"; echo "release failed in $dir"; exit 1; }
}
release_in "$A" TZ=UTC LC_ALL=C.UTF-8 bash -c 'umask 022; exec "$0"'
release_in "$B" TZ=Pacific/Auckland LC_ALL=fr_FR.UTF-8 bash -c 'umask 077; exec "$0"'

STATUS=0
same() {
  if cmp -s "$A/$1" "$B/$1"; then
    echo "same: $1 ($(sha256sum <"$A/$1" | cut -c1-16))"
  else
    echo "DIFFERENT: $1"
    cmp "$A/$1" "$B/$1" | head -3 || true
    STATUS=1
  fi
}
same build/release/app/dentoplex.exe
ZIP="$(cd "$A/dist" && ls dentoplex-*-win32.zip)"
same "dist/$ZIP"
same "dist/${ZIP%-win32.zip}-src.tar.gz"
same dist/SHA256SUMS
VERSION="$(head -n 1 "$A/VERSION")"
python3 "$(dirname "${BASH_SOURCE[0]}")/check_source_archive.py" "$A/dist" "$A" "$COMMIT" "$VERSION" || STATUS=1
for dir in "$A" "$B" "$WORK"; do
  if grep -qaF "$dir" "$A/build/release/app/dentoplex.exe" "$B/build/release/app/dentoplex.exe"; then
    echo "a build folder is written in the program: $dir"
    STATUS=1
  fi
done
(cd "$A/dist" && sha256sum -c --quiet SHA256SUMS) || STATUS=1
[ "$STATUS" = 0 ] && rm -rf "$WORK"
exit $STATUS
