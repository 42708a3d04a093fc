#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, the
# address+undefined sanitizer build, and the thread sanitizer build on the tests that
# involve threads (ad networks, engine posts, driver scenarios, the soak bot), a short
# libFuzzer run of every fuzz target, the desktop package (built, linted, installed into a
# scratch root and run), then the browser build in headless Chromium (its command-line
# comparison reuses the package's build).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)
status=0
run() {  # preset, extra ctest arguments
    local preset=$1
    shift
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$jobs"
    ctest --preset "$preset" -j"$jobs" "$@" || status=1
}
# The debug build includes the benchmarks (bench/): built, not run, so they keep up with the code.
run debug
run asan
run tsan -R 'ads|Engine|scenario|soak'
echo "== fuzz (bounded)"
scripts/fuzz.sh 20 || status=1
echo "== package"
tests/package/check.sh || status=1
echo "== browser"
tests/web/run.sh || status=1
exit $status
