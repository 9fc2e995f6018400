#!/usr/bin/env bash
# Long use of the real program under Wine, its memory and handles watched:
# options, what is sampled and judged, and why, in tests/soak/README.md.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
VERDICT="$ROOT/tests/soak/verdict.awk"

MINUTES=30
WARMUP=""
SAMPLE=""
EXTEND_MINUTES=0
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
DRIVER=""
ARGS=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) MINUTES="$2"; shift 2 ;;
    --warmup-seconds) WARMUP="$2"; shift 2 ;;
    --sample-seconds) SAMPLE="$2"; shift 2 ;;
    --extend-minutes) EXTEND_MINUTES="$2"; shift 2 ;;
    --build) BUILD_DIR="$2"; shift 2 ;;
    --driver) DRIVER="$2"; shift 2 ;;
    *) echo "soak: unknown option $1 (see tests/soak/README.md)" >&2; exit 2 ;;
  esac
done

SECONDS_TOTAL=$(awk -v m="$MINUTES" 'BEGIN { printf "%d", m * 60 }')
SECONDS_AT_MOST=$(awk -v m="$MINUTES" -v e="$EXTEND_MINUTES" 'BEGIN { printf "%d", (m + e) * 60 }')
[ -n "$WARMUP" ] || WARMUP=$(awk -v s="$SECONDS_TOTAL" 'BEGIN { w = s / 4; if (w > 180) w = 180; printf "%d", w }')
[ -n "$SAMPLE" ] || SAMPLE=$(awk -v s="$SECONDS_TOTAL" 'BEGIN { t = s / 24; if (t < 5) t = 5; if (t > 60) t = 60; printf "%d", t }')
# The verdict's bounds, for the report and for the actions the run needs.
read -r BYTES_PER_ACTION STEP_BOUND_KB HANDLE_BOUND MIN_ACTIONS < <(awk -v only=bounds -f "$VERDICT" /dev/null)
[ -n "$DRIVER" ] || DRIVER="$BUILD_DIR/target/tests/soak/soak_driver.exe"
if [ ! -f "$DRIVER" ]; then
  echo "soak: $DRIVER is missing (cmake --build $BUILD_DIR/target --target soak_driver)" >&2
  exit 2
fi

# First pass: a copy of the prepared prefix (tools/wine/wine-prefix-copy.sh: the
# setting below must not reach the prepared one), then this script again on
# a display of its own.
if [ -z "${SOAK_OWN_DISPLAY:-}" ]; then
  TEMPLATE="${DENTOPLEX_WINEPREFIX:-$BUILD_DIR/wineprefix}"
  "$ROOT/tools/wine/wine-prefix.sh" "$TEMPLATE"
  mkdir -p "$TEMPLATE.scratch"
  SCRATCH="$(mktemp -d "$TEMPLATE.scratch/soak-XXXXXX")"
  trap 'rm -rf "$SCRATCH"' EXIT
  "$ROOT/tools/wine/wine-prefix-copy.sh" "$TEMPLATE" "$SCRATCH/prefix"
  set +e
  SOAK_OWN_DISPLAY=1 DENTOPLEX_WINEPREFIX="$SCRATCH/prefix" "$ROOT/tools/wine/with-xvfb.sh" bash "$0" "${ARGS[@]}"
  STATUS=$?
  set -e
  exit $STATUS
fi
export WINEPREFIX="$DENTOPLEX_WINEPREFIX"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/dentoplex-soak.XXXXXX")"
DRIVER_PID=""
cleanup() {
  if [ -n "$DRIVER_PID" ] && kill -0 "$DRIVER_PID" 2>/dev/null; then
    kill "$DRIVER_PID" 2>/dev/null || true
  fi
  # Only this run's own prefix copy: its wineserver and what runs in it.
  wineserver -k 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# No window-manager waits in this prefix copy: on a bare X display Wine
# waits two seconds for one each time a dialog closes.
"$ROOT/tools/wine/wine-run.sh" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

# The Linux process whose command line names the program's copy.
find_program_pid() {
  local name="$1" p
  for p in /proc/[0-9]*; do
    if { tr '\0' ' ' <"$p/cmdline"; } 2>/dev/null | grep -qF -- "$name"; then
      echo "${p#/proc/}"
      return 0
    fi
  done
  return 1
}

echo "soak: ${MINUTES} min (up to ${EXTEND_MINUTES} more for ${MIN_ACTIONS} actions after the warm-up)," \
     "warm-up ${WARMUP} s and the first award, a sample every ${SAMPLE} s;" \
     "bounds ${BYTES_PER_ACTION} bytes an action, one step of ${STEP_BOUND_KB} KB, ${HANDLE_BOUND} handles"
coproc SOAK_DRIVER { exec "$ROOT/tools/wine/wine-run.sh" "$DRIVER" "$SECONDS_AT_MOST" "$SAMPLE" "$WORK" 2>"$WORK/driver.log"; }
DRIVER_PID=$SOAK_DRIVER_PID
# Copies of the driver's pipes, which stay open after it ends.
exec {IN}<&"${SOAK_DRIVER[0]}" {OUT}>&"${SOAK_DRIVER[1]}"

# Each thread of a process: name, state and the kernel function it waits in.
thread_states() {
  local task
  for task in /proc/"$1"/task/*; do
    printf '%s %s %s; ' "$(cat "$task/comm" 2>/dev/null)" \
      "$(awk '{ sub(/.*\) /, ""); print $1 }' "$task/stat" 2>/dev/null)" "$(cat "$task/wchan" 2>/dev/null)"
  done
}

PROGRAM_PID=""
FAILURE=""
WARM_ACTIONS=""
SAMPLES="$WORK/samples"
: >"$SAMPLES"
COLUMNS_FORMAT='%8s %8s %9s %9s %9s %8s %6s %6s %7s\n'
printf "$COLUMNS_FORMAT" seconds actions rss_kb dirty_kb clean_kb handles keys saves images
# Lines until the driver ends (the program may hold the pipe open after it).
PARTIAL=""
SILENT=0
while true; do
  status=0
  IFS= read -r -t 5 chunk <&"$IN" || status=$?
  if [ "$status" -gt 128 ]; then
    # A timed-out read keeps what it got of the line.
    PARTIAL+="$chunk"
    SILENT=$((SILENT + 5))
    # Every driver step ends within a minute or fails: a driver silent for
    # three is stuck, and says where rather than waiting for ctest's end.
    if [ "$SILENT" -ge 180 ] && [ -z "$FAILURE" ]; then
      FAILURE="the driver said nothing for $SILENT s, at $(grep '^step ' "$WORK/driver.log" | tail -1 || true);"
      FAILURE+=" the program's threads: $(thread_states "$PROGRAM_PID")"
      break
    fi
    kill -0 "$DRIVER_PID" 2>/dev/null && continue
    break
  fi
  SILENT=0
  [ "$status" -eq 0 ] || break
  line="$PARTIAL$chunk"
  PARTIAL=""
  line="${line%$'\r'}"
  case "$line" in
    program\ *)
      # The copy's name with this run's own folder: the name alone holds
      # the driver's Windows process number, which another soak's prefix
      # may give its driver too. (The folder's ASCII name, not the whole
      # path, which Wine may spell in another character set.)
      name="$(basename "$WORK")\\${line##*\\}"
      for _ in $(seq 100); do
        PROGRAM_PID="$(find_program_pid "$name" || true)"
        [ -n "$PROGRAM_PID" ] && break
        sleep 0.1
      done
      if [ -z "$PROGRAM_PID" ]; then
        FAILURE="no Linux process runs $name"
        break
      fi
      ;;
    sample\ *)
      field() { sed -n "s/.* $1=\\(-\\?[0-9.]*\\).*/\\1/p" <<<" $line"; }
      if ! memory=$(awk '/^Rss:/ { rss = $2 } /^Private_Dirty:/ { dirty = $2 } /^Private_Clean:/ { clean = $2 }
                         END { if (rss == "") exit 1; print rss, dirty, clean }' "/proc/$PROGRAM_PID/smaps_rollup" 2>/dev/null); then
        FAILURE="the program's process $PROGRAM_PID is gone"
        break
      fi
      read -r rss dirty clean <<<"$memory"
      seconds="$(field seconds)" actions="$(field actions)"
      # shellcheck disable=SC2059
      printf "$COLUMNS_FORMAT" "$seconds" "$actions" "$rss" "$dirty" "$clean" \
             "$(field handles)" "$(field keys)" "$(field saves)" "$(field images)" | tee -a "$SAMPLES"
      # Go on to the planned end, and past it (up to the extension) while
      # too few actions came after the warm-up for a verdict, which says
      # when the warm-up ended.
      if [ -z "$WARM_ACTIONS" ]; then
        WARM_ACTIONS="$(awk -v warmup="$WARMUP" -v only=warm_actions -f "$VERDICT" "$SAMPLES")"
      fi
      answer=go
      if awk -v t="$seconds" -v end="$SECONDS_TOTAL" -v most="$SECONDS_AT_MOST" -v done=$(( actions - ${WARM_ACTIONS:-$actions} )) \
             -v need="$MIN_ACTIONS" 'BEGIN { exit !(t >= most || (t >= end && done >= need)) }'; then
        answer=stop
      fi
      echo "$answer" >&"$OUT" 2>/dev/null || true
      ;;
    done\ *|time\ *|handles\ *)
      echo "soak: $line"
      ;;
    failure:*)
      FAILURE="${line#failure: }"
      ;;
    *)
      echo "soak: driver: $line"
      ;;
  esac
done
# A failure seen here leaves the driver waiting for its answer: end it.
if [ -n "$FAILURE" ]; then
  kill "$DRIVER_PID" 2>/dev/null || true
fi
set +e
wait "$DRIVER_PID"
DRIVER_STATUS=$?
set -e
DRIVER_PID=""
if [ -z "$FAILURE" ] && [ "$DRIVER_STATUS" -ne 0 ]; then
  FAILURE="the driver ended with status $DRIVER_STATUS"
fi
if [ -n "$FAILURE" ]; then
  echo "soak: FAILED: $FAILURE"
  grep -v -e '^ALSA' -e '^wine: Read access denied' -e '^step ' "$WORK/driver.log" | tail -20 >&2 || true
  exit 1
fi

awk -v warmup="$WARMUP" -f "$VERDICT" "$SAMPLES"
