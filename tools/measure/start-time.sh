#!/usr/bin/env bash
# The program's start against a bare Win32 window's, side by side in one
# run: from process creation to the painted main window on the screen,
# median of 7 starts each (alternating, after a warm-up start of each),
# under Wine on a virtual X display, in a copy of the prepared prefix.
# Usage: tools/measure/start-time.sh [STARTS]   (after tools/build.sh)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
TARGET="${BUILD_DIR:-$ROOT/build}/target"
STARTS="${1:-7}"
for exe in "$TARGET/app/dentoplex.exe" "$TARGET/tools/measure/start_time/bare_window.exe" \
           "$TARGET/tools/measure/start_time/start_time.exe"; do
  [ -f "$exe" ] || { echo "start-time: $exe is missing (run tools/build.sh)" >&2; exit 2; }
done
# Z: is the Linux root.
windows_path() { local p="${1//\//\\}"; printf 'Z:%s' "$p"; }

exec "$ROOT/tools/wine/wine-test.sh" "$TARGET/tools/measure/start_time/start_time.exe" "Darezazedi Dentoplex" \
  "$(windows_path "$TARGET/app/dentoplex.exe")" "$(windows_path "$TARGET/tools/measure/start_time/bare_window.exe")" "$STARTS"
