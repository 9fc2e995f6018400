#!/usr/bin/env bash
# The soak's verdict (tests/soak/verdict.awk) on sample tables of runs it
# must pass and runs it must fail: one step in a flat run passes whatever
# its place, and so do a peak that later samples give back and the Save
# dialog's DLLs loading at a first award after the warm-up's seconds, and
# Rss growing by file pages read in (shown, not judged), and growth that
# settles over the first awards of a slow run with few actions; a leak of one
# image per dialog opening fails with or without a step, in two minutes
# as in thirty. Then the warm-up's end, which the running soak asks the
# verdict for, on tables cut before and after it.
# Usage: check_verdict.sh <project root>
set -uo pipefail
ROOT="$1"
SAMPLES="$ROOT/tests/soak/verdict"
VERDICT="$ROOT/tests/soak/verdict.awk"
read -r _ STEP_BOUND_KB _ _ < <(awk -v only=bounds -f "$VERDICT" /dev/null)

# samples file, warm-up seconds, expected verdict, a line the verdict must print
CASES=(
  "step_once.samples            30  PASSED  dirty .* one step of +10[89][0-9] KB at 35 s"
  "step_once_30_min.samples     180 PASSED  dirty .* one step of +1[34][0-9][0-9] KB at 600 s"
  "wine_per_dialog.samples      30  PASSED  dirty"
  "passing_peak.samples         30  PASSED  dirty .* a passing peak of 1028 KB at 76 s ok"
  "first_save_late.samples      30  PASSED  after the warm-up (56 s)"
  "rss_pages_read_in.samples    30  PASSED  rss .* 218.6 bytes.* (shown, not judged)"
  "settling_under_load.samples  30  PASSED  dirty .* 157.0 bytes, 0.0 over the last half .* ok"
  "image_leak.samples           30  FAILED  dirty .* BEYOND"
  "image_leak_and_step.samples  30  FAILED  dirty .* BEYOND"
  "image_leak_30_min.samples    180 FAILED  dirty .* BEYOND"
  "step_too_big.samples         30  FAILED  (bound $STEP_BOUND_KB KB) BEYOND"
  "handle_leak.samples          30  FAILED  handles .* BEYOND"
  "few_actions.samples          30  FAILED  only 180 actions after the warm-up"
)

FAILED=0
for row in "${CASES[@]}"; do
  read -r file warmup expected line <<<"$row"
  output="$(awk -v warmup="$warmup" -f "$VERDICT" "$SAMPLES/$file")"
  status=$?
  verdict=PASSED
  [ "$status" -eq 0 ] || verdict=FAILED
  if [ "$verdict" != "$expected" ] || ! grep -q -- "$line" <<<"$output" ||
     { [ "$verdict" = PASSED ] && ! grep -q 'soak: PASSED' <<<"$output"; }; then
    echo "check_verdict: $file: expected $expected with a line matching '$line', got:"
    echo "$output"
    FAILED=1
  fi
done
# What tests/soak/soak.sh asks while a run goes on: the actions done when the
# warm-up ended (its seconds gone and the first award done), or nothing yet.
# samples file, lines of it written so far, warm-up seconds, actions
WARM_CASES=(
  "step_once.samples        99  30  240"
  "first_save_late.samples  99  30  31"
  "first_save_late.samples  7   30  -"
  "step_once.samples        6   30  -"
)
for row in "${WARM_CASES[@]}"; do
  read -r file lines warmup expected <<<"$row"
  got="$(head -n "$lines" "$SAMPLES/$file" | awk -v warmup="$warmup" -v only=warm_actions -f "$VERDICT")"
  if [ "${got:--}" != "$expected" ]; then
    echo "check_verdict: $file, first $lines lines: expected the warm-up's end at '$expected' actions, got '${got:--}'"
    FAILED=1
  fi
done
[ "$FAILED" -eq 0 ] && echo "check_verdict: ${#CASES[@]} sample tables judged and ${#WARM_CASES[@]} warm-up ends found as expected"
exit "$FAILED"
