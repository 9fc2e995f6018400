#!/usr/bin/env bash
# The program's folders depend one way: each may include its own headers and
# those of the folders below it, never one above. Fails, naming the file and
# the line, on an include that goes up or sideways.
# Usage: check_layers.sh <project root>
set -euo pipefail
ROOT="$1"

# Folder: the project folders its files may include from.
declare -A ALLOWED=(
  [app]="app riddle calc display music resources"
  [riddle]="riddle resources"
  [calc]="calc display resources"
  [display]="display music resources"
  [music]="music"
  [resources]="resources"
)

FAILED=0
for folder in "${!ALLOWED[@]}"; do
  [ -d "$ROOT/$folder" ] || continue
  while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    included="$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"${rest#*:}")"
    top="${included%%/*}"
    # A bare name ("gl_api.h") is the folder's own or a system header.
    [ "$top" = "$included" ] && continue
    [ -d "$ROOT/$top" ] || continue
    if ! grep -qw -- "$top" <<<"${ALLOWED[$folder]}"; then
      echo "${file#"$ROOT"/}:$line: $folder/ may not include $included" >&2
      FAILED=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$ROOT/$folder" \
             --include='*.cpp' --include='*.h' || true)
done
[ "$FAILED" = 0 ] && echo "check_layers: every include goes down"
exit "$FAILED"
