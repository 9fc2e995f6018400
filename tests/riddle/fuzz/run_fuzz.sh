#!/usr/bin/env bash
# Runs the score-file fuzz target for a bounded time: the committed corpus is
# read, new inputs go to a scratch folder in the build tree (never committed).
# Usage: run_fuzz.sh <fuzzer> <committed corpus> <scratch folder> <seconds>
set -euo pipefail
FUZZER="$1" CORPUS="$2" SCRATCH="$3" SECONDS_TO_RUN="$4"
mkdir -p "$SCRATCH/new"
cd "$SCRATCH"
# -malloc_limit_mb catches a length believed without looking at the file;
# -timeout catches a reader that would loop on some input.
"$FUZZER" -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -timeout=5 \
  -malloc_limit_mb=64 -rss_limit_mb=1024 -print_final_stats=1 \
  -artifact_prefix="$SCRATCH/" "$SCRATCH/new" "$CORPUS" 2>&1 | tail -n 40
