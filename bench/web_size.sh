#!/usr/bin/env bash
# Builds the browser game and measures a first visit: bytes downloaded (raw and gzip) and
# the time from navigation to the first drawn frame.   bench/web_size.sh [--runs N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/web-build.sh" >/dev/null
if [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund >/dev/null)
fi
exec node "$root/bench/web_size.js" "${PAIRTRACE_WEB_BUILD:-$root/build/web}/dist" "$@"
