#!/usr/bin/env bash
# The program's folders depend one way: each may include its own headers and
# those of the folders below it, never one above. Fails, naming the file and
# the line, on an include that goes up or sideways.
# Usage: check_layers.sh <project root>
set -euo pipefail
ROOT="$1"

# Folder: the project folders its files may include from. A file belongs
# to the deepest folder listed here that holds it; an included path to the
# deepest listed folder it starts with.
declare -A ALLOWED=(
  [app]="app drawing riddle calc display music resources"
  [web/wasm]="web/wasm web/wasm/gl11 drawing riddle calc display music resources"
  [web/wasm/gl11]="web/wasm/gl11 display"
  [drawing]="drawing calc"
  [riddle]="riddle resources"
  [calc]="calc display resources"
  [display]="display music resources"
  [music]="music"
  [resources]="resources"
)

# The deepest listed folder that $1 (a path from the root) lies in, or nothing.
listed_folder() {
  local path="$1" best="" folder
  for folder in "${!ALLOWED[@]}"; do
    case "$path" in
      "$folder"/*) [ "${#folder}" -gt "${#best}" ] && best="$folder" ;;
    esac
  done
  echo "$best"
}

FAILED=0
for folder in "${!ALLOWED[@]}"; do
  [ -d "$ROOT/$folder" ] || continue
  while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    relative="${file#"$ROOT"/}"
    # Files of a deeper listed folder are checked under that folder.
    [ "$(listed_folder "$relative")" = "$folder" ] || continue
    included="$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"${rest#*:}")"
    # A bare name ("gl_api.h") is the folder's own or a system header.
    [ "${included%%/*}" = "$included" ] && continue
    [ -d "$ROOT/${included%%/*}" ] || continue
    target="$(listed_folder "$included")"
    if [ -z "$target" ] || ! grep -qxF -- "$target" <<<"$(tr ' ' '\n' <<<"${ALLOWED[$folder]}")"; then
      echo "$relative:$line: $folder/ may not include $included" >&2
      FAILED=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$ROOT/$folder" \
             --include='*.cpp' --include='*.h' || true)
done
[ "$FAILED" = 0 ] && echo "check_layers: every include goes down"
exit "$FAILED"
