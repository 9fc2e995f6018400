#!/usr/bin/env bash
# The score-file reader's long fuzz run: libFuzzer (with the address, leak
# and undefined-behaviour sanitizers) from the committed seed corpus,
# 10 million inputs by default. Any crash, leak, allocation beyond the
# input or input taking over 5 s stops it with an artifact in the scratch
# folder; at the end it prints the inputs run, the rate and the peak memory.
# New inputs it finds stay in the build tree, never in the corpus.
# Usage: tools/fuzz/fuzz-score-file.sh [inputs]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
RUNS="${1:-10000000}"
cmake --build "$BUILD_DIR/host" --target riddle_fuzzer >/dev/null
FUZZER="$BUILD_DIR/host/tests/riddle/fuzz/score_file_fuzzer"
SCRATCH="$BUILD_DIR/host/tests/riddle/fuzz/long-run"
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH/new"
cd "$SCRATCH"
echo "fuzz-score-file: $RUNS inputs from $(ls "$ROOT/tests/riddle/fuzz/corpus" | wc -l) seeds"
start=$(date +%s)
status=0
nice "$FUZZER" -runs="$RUNS" -max_len=4096 -timeout=5 -malloc_limit_mb=64 -rss_limit_mb=1024 \
  -print_final_stats=1 -artifact_prefix="$SCRATCH/" "$SCRATCH/new" "$ROOT/tests/riddle/fuzz/corpus" \
  >"$SCRATCH/log" 2>&1 || status=$?
grep -E "^Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb|ERROR|SUMMARY" \
  "$SCRATCH/log" || true
echo "fuzz-score-file: $(( $(date +%s) - start )) s, $([ $status = 0 ] && echo 'no crash, hang or leak' || echo "FAILED (status $status, see $SCRATCH/log)")"
exit $status
