#!/usr/bin/env bash
# The program's imports against the committed list (imports.txt) and the
# Windows floor: every imported function must be in the list, every entry's
# documented minimum Windows must be no newer than the floor, the PE header
# must ask for the floor, and the given texts (README, LISEZMOI) must name it.
# usage: check_imports.sh EXE LIST FLOOR_MAJOR FLOOR_MINOR [TEXT...]
set -euo pipefail
EXE="$1" LIST="$2" MAJOR="$3" MINOR="$4"
shift 4
STATUS=0

# Documented minimums, as version numbers to compare with the floor.
version_of() {
  case "$1" in
    CRT|2000) echo 500 ;; XP) echo 501 ;; Vista) echo 600 ;; 7) echo 601 ;;
    8) echo 602 ;; 8.1) echo 603 ;; 10) echo 1000 ;; *) echo "" ;;
  esac
}
case "$MAJOR.$MINOR" in
  5.1) FLOOR_NAME="Windows XP" ;; 6.0) FLOOR_NAME="Windows Vista" ;;
  6.1) FLOOR_NAME="Windows 7" ;; 10.0) FLOOR_NAME="Windows 10" ;;
  *) echo "unknown floor $MAJOR.$MINOR"; exit 1 ;;
esac
FLOOR=$((MAJOR * 100 + MINOR))

HEADERS="$(i686-w64-mingw32-objdump -p "$EXE")"
for field in MajorOSystemVersion:$MAJOR MinorOSystemVersion:$MINOR \
             MajorSubsystemVersion:$MAJOR MinorSubsystemVersion:$MINOR; do
  name="${field%%:*}" want="${field#*:}"
  got="$(awk -v n="$name" '$1 == n {print $2}' <<<"$HEADERS")"
  if [ "$got" != "$want" ]; then
    echo "PE header: $name is $got, the floor ($FLOOR_NAME) wants $want"
    STATUS=1
  fi
done

IMPORTS="$(bash "$(dirname "$0")/program_imports.sh" "$EXE" | sort -u)"
if [ -z "$IMPORTS" ]; then
  echo "no imports read from $EXE"
  exit 1
fi
LISTED="$(grep -v '^#' "$LIST" | awk 'NF {print $1}' | sort)"

while read -r entry; do
  if ! grep -qxF "$entry" <<<"$LISTED"; then
    echo "new import, not in the list: $entry (check its minimum Windows against $FLOOR_NAME, then add it to $LIST)"
    STATUS=1
  fi
done <<<"$IMPORTS"
while read -r entry version; do
  [ -n "$entry" ] || continue
  number="$(version_of "$version")"
  if [ -z "$number" ]; then
    echo "$LIST: $entry: unknown minimum Windows '$version'"
    STATUS=1
  elif [ "$number" -gt "$FLOOR" ]; then
    echo "$LIST: $entry needs Windows $version, newer than the floor ($FLOOR_NAME)"
    STATUS=1
  fi
  if ! grep -qxF "$entry" <<<"$IMPORTS"; then
    echo "note: $entry is listed but no longer imported"
  fi
done < <(grep -v '^#' "$LIST")

for text in "$@"; do
  if ! grep -q "$FLOOR_NAME" "$text"; then
    echo "$text does not name the floor, $FLOOR_NAME"
    STATUS=1
  fi
done
echo "$(wc -l <<<"$IMPORTS") imports, all listed and no newer than $FLOOR_NAME: $([ $STATUS = 0 ] && echo yes || echo no)"
exit $STATUS
