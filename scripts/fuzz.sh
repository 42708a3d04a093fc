#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset) and fuzzes each for a bounded time.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]      default: 30 s for every target
#   FUZZ_JOBS=J      J fuzzing processes per target, sharing its corpus
#   FUZZ_RUNS=N      stop after N executions (in all) instead of after a time
#   FUZZ_NO_BUILD=1  skip the build (when several runs share the build)
#   FUZZ_SANITIZE=S  build with these sanitizers instead of address,undefined, optimised, in
#                    build/fuzz-S (undefined runs about three times as many inputs a second)
#
# New inputs go to BUILD/corpus/<target> (the seeds in fuzz/corpus stay as they are);
# a crash or timeout leaves its input in BUILD/artifacts/<target>/ and fails the run.
# Once fixed, copy that input to fuzz/regressions/<target>/: every build replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
secs=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(level_reader store_reader script_line cell_name pack_decoder)
jobs=${FUZZ_JOBS:-1}

bdir=$root/build/fuzz
conf=()
if [ -n "${FUZZ_SANITIZE:-}" ]; then
    bdir=$root/build/fuzz-${FUZZ_SANITIZE//,/-}
    conf=(-B "$bdir" -DPAIRTRACE_SANITIZE="$FUZZ_SANITIZE" -DCMAKE_BUILD_TYPE=Release)
fi
if [ -z "${FUZZ_NO_BUILD:-}" ]; then
    cmake --preset fuzz "${conf[@]}" >/dev/null
    cmake --build "$bdir" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null
fi

# Leak checks after every input would rescan the heap each time (the games live on
# between inputs); leaks are caught by the sanitizer builds' test runs instead.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for t in "${targets[@]}"; do
    run=$bdir/run/$t
    work=$bdir/corpus/$t
    art=$bdir/artifacts/$t
    rm -rf "$run"
    mkdir -p "$run" "$work" "$art"
    inputs=("$work" "$root/fuzz/corpus/$t")
    [ -d "$root/fuzz/regressions/$t" ] && inputs+=("$root/fuzz/regressions/$t")
    args=(-timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 -artifact_prefix="$art/")
    if [ -n "${FUZZ_RUNS:-}" ]; then
        args+=(-runs=$(( (FUZZ_RUNS + jobs - 1) / jobs )))  # each job runs its share
    else
        args+=(-max_total_time="$secs")
    fi
    [ "$jobs" -gt 1 ] && args+=(-jobs="$jobs" -workers="$jobs")
    echo "== $t: ${FUZZ_RUNS:-$secs s}${FUZZ_RUNS:+ executions}, $jobs job(s); logs in $run"
    start=$SECONDS
    # With -jobs each process logs to fuzz-N.log in the working folder.
    if ! (cd "$run" && "$bdir/fuzz/fuzz_$t" "${args[@]}" "${inputs[@]}" >"$run/main.log" 2>&1); then
        echo "FAIL $t: see $run and $art/"; tail -n 30 "$run"/*.log; status=1
    fi
    # Executions from libFuzzer's final stats (with -jobs, main.log repeats the jobs' lines).
    logs=("$run"/main.log)
    [ "$jobs" -gt 1 ] && logs=("$run"/fuzz-*.log)
    awk -v t="$t" -v s=$((SECONDS - start)) '/stat::number_of_executed_units/ {n += $2}
        END {printf "   %s: %d executions in %d s\n", t, n, s}' "${logs[@]}"
done
exit $status
