#!/usr/bin/env bash
# The browser tests, start to finish, for CI or by hand:
#   tests/web/run.sh [--filter TEXT]
# Installs what is missing (Debian's emscripten and chromium, playwright-core from npm),
# builds the web game and the command-line driver, serves the game on a free port of
# 127.0.0.1, runs the tests and closes with "N passed, M failed". Exit status 1 on failure.
# PAIRTRACE_WEB_NATIVE=0 skips the command-line build (and the byte-for-byte comparison).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

fail_setup() {
  echo "web tests: $1" >&2
  echo "0 passed, 1 failed"
  exit 1
}

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

need=()
command -v emcc >/dev/null 2>&1 || need+=(emscripten)
command -v chromium >/dev/null 2>&1 || need+=(chromium)
command -v node >/dev/null 2>&1 || need+=(nodejs)
command -v npm >/dev/null 2>&1 || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  echo "web tests: installing ${need[*]}" >&2
  as_root apt-get update -qq || fail_setup "apt-get update failed"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >&2 || fail_setup "cannot install ${need[*]}"
fi

(cd "$here" && npm ci --no-audit --no-fund --loglevel=error >&2) || fail_setup "npm ci failed"
"$root/scripts/web-build.sh" >&2 || fail_setup "the web build failed"

native_args=()
if [ "${PAIRTRACE_WEB_NATIVE:-1}" != 0 ]; then
  # The package's release build: after tests/package/check.sh there is nothing to build.
  nb=${PAIRTRACE_PACKAGE_BUILD:-$root/build/package}
  "$root/scripts/package.sh" --build-only >/dev/null 2>&1 || fail_setup "the command-line build (scripts/package.sh --build-only) failed"
  native_args=(--native "$nb/pairtrace")
fi

dist=${PAIRTRACE_WEB_BUILD:-$root/build/web}/dist
exec node "$here/run_tests.js" "$dist" "${native_args[@]}" "$@"
