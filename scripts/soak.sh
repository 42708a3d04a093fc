#!/usr/bin/env bash
# Plays every level of all three types with the soak bot under a sanitizer build.
#
#   scripts/soak.sh [asan|tsan] [LEVELS_PER_TYPE] [SEED] [LEVEL_DIR]
#
# asan (default) builds build/robust-asan (ASan + UBSan) and plays everything; tsan builds
# build/robust-tsan and plays 40 levels per type unless told otherwise. The bot fails on a
# wrong coin ledger, a level completed twice, a missing DONE_ALL flag or any error line;
# a sanitizer report aborts it.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-asan}
case $kind in
    asan) dir=build/robust-asan; san=address,undefined; levels=${2:-0} ;;
    tsan) dir=build/robust-tsan; san=thread; levels=${2:-40} ;;
    *) echo "usage: scripts/soak.sh [asan|tsan] [LEVELS_PER_TYPE] [SEED] [LEVEL_DIR]" >&2; exit 2 ;;
esac
seed=${3:-1}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAIRTRACE_SANITIZE=$san >/dev/null
cmake --build "$dir" -j"$(nproc)" --target soak_bot >/dev/null
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1}
args=(--seed "$seed")
[ "$levels" != 0 ] && args+=(--levels-per-type "$levels")
[ -n "${4:-}" ] && args+=(--levels "$4")
exec "$dir/tests/robust/soak_bot" "${args[@]}"
