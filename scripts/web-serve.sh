#!/usr/bin/env bash
# Builds the browser game and serves it on this machine only:
#   scripts/web-serve.sh [PORT]      (default 8080; open the address it prints)
# A phone on the same network cannot reach it: the server listens on 127.0.0.1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8080}
"$root/scripts/web-build.sh"
dist=${PAIRTRACE_WEB_BUILD:-$root/build/web}/dist
echo "pairtrace: serving $dist at http://127.0.0.1:$port/ (driver: http://127.0.0.1:$port/?driver) - Ctrl-C stops"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dist"
