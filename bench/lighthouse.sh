#!/usr/bin/env bash
# Lighthouse on a first visit to the browser game (mobile preset, Debian's Chromium, the
# built dist on 127.0.0.1): its performance, accessibility, best-practices and SEO scores
# and the first and largest contentful paints, as RESULT lines.
#   bench/lighthouse.sh [--runs N]      (medians over N runs, 3 by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/web-build.sh" >/dev/null
if [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund >/dev/null)
fi
if [ ! -d "$root/bench/lighthouse/node_modules/lighthouse" ]; then
  (cd "$root/bench/lighthouse" && npm ci --no-audit --no-fund >/dev/null)
fi
exec node "$root/bench/lighthouse/run.mjs" "${PAIRTRACE_WEB_BUILD:-$root/build/web}/dist" "$@"
