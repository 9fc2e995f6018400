#!/usr/bin/env bash
# Copies the project's prepared Wine prefix for one run of its own (a test,
# the soak): hard links for the files and new folders, a copy in a fraction
# of a second, except for the files Wine writes into rather than replaces:
# the registry (wineserver keeps a hard-linked registry file's links and
# writes it in place) and the system's .ini files. Those are copied, so the
# prepared prefix stays as it was.
# Usage: wine-prefix-copy.sh <prepared prefix> <new folder>
set -euo pipefail
TEMPLATE="$1" COPY="$2"
cp -al "$TEMPLATE" "$COPY"
for file in "$TEMPLATE"/*.reg "$TEMPLATE"/drive_c/windows/*.ini; do
  if [ -f "$file" ]; then
    cp --remove-destination "$file" "$COPY/${file#"$TEMPLATE"/}"
  fi
done
