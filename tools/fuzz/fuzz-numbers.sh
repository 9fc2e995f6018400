#!/usr/bin/env bash
# Differential fuzzing of the number texts against glibc: read_number
# against strtod and write_number against printf("%g"), 10 million inputs
# each by default, the two side by side. Prints, for each, the inputs, the
# differences (there must be none) and the rate; exits non-zero on any
# difference. A difference is replayed with the same seed.
# Usage: tools/fuzz/fuzz-numbers.sh [inputs each] [seed]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
INPUTS="${1:-10000000}" SEED="${2:-1}"
cmake --build "$BUILD_DIR/host" --target calc_number_fuzz >/dev/null
FUZZ="$BUILD_DIR/host/tests/calc/calc_number_fuzz"
echo "fuzz-numbers: $INPUTS inputs each, seed $SEED"
start=$(date +%s)
nice "$FUZZ" --inputs "$INPUTS" --seed "$SEED" --only reader & reader=$!
nice "$FUZZ" --inputs "$INPUTS" --seed "$SEED" --only writer & writer=$!
status=0
wait $reader || status=1
wait $writer || status=1
echo "fuzz-numbers: $(( $(date +%s) - start )) s in all, $([ $status = 0 ] && echo 'no difference' || echo 'DIFFERENCES FOUND')"
exit $status
