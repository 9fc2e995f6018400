#!/usr/bin/env bash
# Lighthouse's four scores for the browser edition, mobile preset: builds
# the page ($BUILD_DIR/web/site), serves it with the page's own server
# (web/tools/serve.mjs) on a free port of 127.0.0.1, runs Lighthouse (npm,
# pinned in tools/measure/lighthouse/, installed here on first use) in
# Debian's Chromium kept off the network, prints the scores and what cost
# points, and keeps the report in build/lighthouse/. Not part of ./test.sh.
#   tools/measure/lighthouse.sh [lighthouse options...]   (e.g. --preset=desktop)
# Goals: 100 in accessibility, best practices and SEO; 95 or more in performance.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
TOOL="$ROOT/tools/measure/lighthouse"
REPORTS="$BUILD_DIR/lighthouse"

if [ ! -f "$TOOL/node_modules/.package-lock.json" ] ||
   [ "$TOOL/package-lock.json" -nt "$TOOL/node_modules/.package-lock.json" ]; then
  echo "lighthouse: installing Lighthouse (npm ci)"
  (cd "$TOOL" && npm ci --no-audit --no-fund --silent >/dev/null)
fi
"$ROOT/tools/setup.sh"
BUILD_DIR="$BUILD_DIR" "$ROOT/tools/build.sh" web
mkdir -p "$REPORTS"

SERVER_LOG="$(mktemp)"
node "$ROOT/web/tools/serve.mjs" "$BUILD_DIR/web/site" --port 0 >"$SERVER_LOG" 2>&1 &
SERVER=$!
trap 'kill "$SERVER" 2>/dev/null || true; rm -f "$SERVER_LOG"' EXIT
URL=""
for _ in $(seq 300); do
  URL="$(grep -o 'http://[^ ]*' "$SERVER_LOG" || true)"
  [ -n "$URL" ] && break
  kill -0 "$SERVER" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$URL" ]; then
  echo "lighthouse: the page's server did not start:" >&2
  cat "$SERVER_LOG" >&2
  exit 1
fi

# Headless, with the browser tests' flags that keep Chromium from fetching
# anything behind the page's back.
CHROME_FLAGS=(--headless=new --no-sandbox --disable-quic --no-first-run --disable-background-networking
  --disable-component-update --disable-sync)
CHROME_PATH="${CHROME_PATH:-/usr/bin/chromium}" "$TOOL/node_modules/.bin/lighthouse" "$URL" \
  --quiet --output=json --output=html --output-path="$REPORTS/dentoplex" \
  --chrome-flags="${CHROME_FLAGS[*]}" "$@"

node - "$REPORTS/dentoplex.report.json" <<'EOF'
const report = JSON.parse(require('node:fs').readFileSync(process.argv[2], 'utf8'));
const categories = Object.values(report.categories);
console.log(categories.map((c) => `${c.title} ${Math.round(c.score * 100)}`).join(', '));
for (const category of categories) {
  for (const { id, weight } of category.auditRefs) {
    const audit = report.audits[id];
    if (weight > 0 && audit.score !== null && audit.score < 1) {
      console.log(`  ${category.title}: ${audit.title}${audit.displayValue ? ` (${audit.displayValue})` : ''}`);
    }
  }
}
EOF
echo "lighthouse: report in $REPORTS/dentoplex.report.html"
