#!/usr/bin/env bash
# The running program's CPU share under Wine, by thread: the program on a
# virtual X display in a copy of the prepared prefix, with Wine's sound
# drivers switched off (no sound device); after 5 s of warm-up, 20 s
# measured from /proc/PID/task/*/stat, in percent of one core.
# Usage: tools/measure/cpu-share.sh [SECONDS] [WARM-UP SECONDS] [PROGRAM.exe]
# (after tools/build.sh; the program is build/target/app/dentoplex.exe
# unless another build of it is given, e.g. an earlier one to compare)
# The frame rate at that share: build/target/benchmarks/panel_fps_benchmark.exe
# (docs/performance.md).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
TARGET="${BUILD_DIR:-$ROOT/build}/target"
MEASURED="${1:-20}" WARM_UP="${2:-5}"
EXE="${3:-$TARGET/app/dentoplex.exe}"

if [ "${1:-}" = --inside ]; then
  # On the display and in the prefix copy that the outer call prepared.
  MEASURED="$2" WARM_UP="$3" EXE="$4"
  export WINEDEBUG=-all WINEARCH=win32
  export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv="
  wine "$EXE" >/dev/null 2>&1 &
  PID=$!
  # The wine launcher becomes the program's process (exec): wait for it.
  NAME="$(basename "$EXE")"
  for _ in $(seq 100); do
    grep -qaF "$NAME" "/proc/$PID/cmdline" 2>/dev/null && break
    sleep 0.1
  done
  grep -qaF "$NAME" "/proc/$PID/cmdline" || { echo "cpu-share: the program did not start" >&2; exit 1; }
  sleep "$WARM_UP"

  # utime + stime of each thread, in clock ticks: name<TAB>tid<TAB>ticks.
  ticks() {
    for stat in /proc/"$PID"/task/*/stat; do
      line="$(cat "$stat" 2>/dev/null)" || continue
      name="${line#*(}" name="${name%)*}"
      read -r -a fields <<<"${line##*) }"
      printf '%s\t%s\t%s\n' "$name" "$(basename "$(dirname "$stat")")" $((fields[11] + fields[12]))
    done
  }
  BEFORE="$(ticks)"
  sleep "$MEASURED"
  AFTER="$(ticks)"
  kill "$PID"
  wait "$PID" 2>/dev/null || true
  # Threads by tid; the main thread's tid is the process's id.
  awk -F'\t' -v hz="$(getconf CLK_TCK)" -v seconds="$MEASURED" -v pid="$PID" '
    NR == FNR { before[$2] = $3; next }
    {
      used = ($3 - before[$2]) / hz / seconds * 100
      kind = $2 == pid ? "main thread" : ($1 ~ /^llvmpipe/ ? "llvmpipe threads" : "other threads")
      share[kind] += used; total += used
      count[kind]++
    }
    END {
      printf "CPU share over %d s, in %% of one core:\n", seconds
      n = split("main thread,llvmpipe threads,other threads", kinds, ",")
      for (i = 1; i <= n; i++)
        printf "  %-17s %5.1f %%  (%d threads)\n", kinds[i], share[kinds[i]], count[kinds[i]]
      printf "  %-17s %5.1f %%\n", "whole program", total
    }' <(printf '%s\n' "$BEFORE") <(printf '%s\n' "$AFTER")
  exit 0
fi

[ -f "$EXE" ] || { echo "cpu-share: $EXE is missing (run tools/build.sh)" >&2; exit 2; }
TEMPLATE="${DENTOPLEX_WINEPREFIX:-$ROOT/build/wineprefix}"
"$ROOT/tools/wine/wine-prefix.sh" "$TEMPLATE"
mkdir -p "$TEMPLATE.scratch"
SCRATCH="$(mktemp -d "$TEMPLATE.scratch/XXXXXX")"
trap 'rm -rf "$SCRATCH"' EXIT
"$ROOT/tools/wine/wine-prefix-copy.sh" "$TEMPLATE" "$SCRATCH/prefix"
DENTOPLEX_WINEPREFIX="$SCRATCH/prefix" "$ROOT/tools/wine/with-xvfb.sh" \
  "$0" --inside "$MEASURED" "$WARM_UP" "$EXE"
