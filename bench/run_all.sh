#!/bin/sh
# Every figure in one go: builds the release preset into build/bench-release, runs the
# benchmarks and the whole-process scripts (ours and the peer's side by side), and writes
# the table to bench/RESULTS.md.
#
#   bench/run_all.sh            (needs: cmake, libbenchmark-dev, xvfb; hyperfine,
#                                sgt-puzzles, pulseaudio for the whole-process, peer and
#                                sound figures: scripts/install-deps.sh bench)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench-release
export PAIRTRACE_BENCH_BUILD=$build
cd "$root"

cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

out=$build/bench-results
mkdir -p "$out"
: >"$out/results.txt"

. "$root/bench/lib.sh"
if with_display; then :; fi
# A sound server for every window run below (they find it through XDG_RUNTIME_DIR).
if with_sound; then :; fi

echo "== in-process benchmarks" >&2
"$build/bench/pairtrace_bench" --benchmark_out="$out/bench.json" --benchmark_out_format=json \
    --benchmark_min_time="${BENCH_MIN_TIME:-0.5}" >"$out/bench.txt" 2>&1 || { cat "$out/bench.txt" >&2; exit 1; }

echo "== start-up" >&2
sh "$root/bench/startup.sh" >>"$out/results.txt"
echo "== memory" >&2
sh "$root/bench/memory.sh" >>"$out/results.txt"
echo "== the peer at rest" >&2
sh "$root/bench/peer.sh" >>"$out/results.txt"

if [ -x "$root/bench/idle_cpu.sh" ]; then
    echo "== idle puzzle screen (bench/idle_cpu.sh)" >&2
    # It starts its own Xvfb.
    env -u DISPLAY "$root/bench/idle_cpu.sh" "$build/pairtrace" >"$out/idle.txt" 2>&1 || cat "$out/idle.txt" >&2
    awk '/^ads / {
        cpu = $0; sub(/.*CPU /, "", cpu); sub(/%.*/, "", cpu)
        fr = $0; sub(/ frames drawn.*/, "", fr); sub(/.*, /, "", fr)
        print "RESULT idle_cpu_" $2 "_pct " cpu; print "RESULT idle_frames_" $2 " " fr }' "$out/idle.txt" >>"$out/results.txt"
else
    echo "== no bench/idle_cpu.sh yet: the window's idle figure is left out" >&2
fi

echo "== where the misses come from" >&2
sh "$root/bench/diagnose.sh" >>"$out/results.txt" || echo "diagnose failed" >&2

for w in "$root"/bench/web_size.*; do
    [ -f "$w" ] || continue
    # web_size.sh builds and then runs web_size.js: the script alone would measure twice.
    case $w in *.js) [ -f "$root/bench/web_size.sh" ] && continue ;; esac
    echo "== browser ($w)" >&2
    case $w in
        *.sh) bash "$w" >>"$out/results.txt" || echo "web_size failed" >&2 ;;
        *.py) python3 "$w" >>"$out/results.txt" || echo "web_size failed" >&2 ;;
        *.js|*.mjs) NODE_PATH=/usr/share/nodejs node "$w" >>"$out/results.txt" || echo "web_size failed" >&2 ;;
    esac
done

echo "== Lighthouse (bench/lighthouse.sh)" >&2
bash "$root/bench/lighthouse.sh" >>"$out/results.txt" || echo "lighthouse failed" >&2

# Where the browser's bytes go, by section and data segment (names need a
# --profiling-funcs link: see bench/wasm_size.py).
wasm=${PAIRTRACE_WEB_BUILD:-$root/build/web}/dist/pairtrace.wasm
[ -f "$wasm" ] && python3 "$root/bench/wasm_size.py" "$wasm" >"$out/wasm_size.txt" 2>&1 || true

python3 "$root/bench/make_table.py" "$out/bench.json" "$out/results.txt" "$root/bench/RESULTS.md"
cat "$out/results.txt" >&2
echo "wrote bench/RESULTS.md" >&2
