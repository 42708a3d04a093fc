#!/bin/sh
# Where the window's and the driver's misses come from: the same figures again with one
# cause taken away at a time, so each cause has a number.
#   - the driver built without the window linked in (build/bench-nowin): the cost of
#     loading SDL, FreeType and their libraries into a process that never opens a window;
#   - the window without a sound device (SDL_AUDIODRIVER=dummy): the cost of opening one;
#   - the window started as soon as the last one exited, with no pause: the cost of
#     starting while the previous window is still being closed;
#   - the window on SDL's software renderer with no GL behind the window surface
#     (SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0): the cost of Mesa's
#     software GL (llvmpipe: LLVM, its JIT and a thread per core).
set -eu
. "$(dirname "$0")/lib.sh"
nowin=$bench_root/build/bench-nowin

cmake -S "$bench_root" -B "$nowin" -DCMAKE_BUILD_TYPE=Release -DPAIRTRACE_WINDOW=OFF -DPAIRTRACE_TESTS=OFF \
    -DPAIRTRACE_BENCH=OFF >/dev/null
cmake --build "$nowin" -j "$(nproc)" --target pairtrace >/dev/null 2>&1
printf 'load GameScene\ndump\n' >"$bench_tmp/load_dump.pts"
printf 'set CURRENT_LEVEL_0 1\nload GameScene\ndump\nwait 3\n' >"$bench_tmp/play.pts"
if command -v hyperfine >/dev/null; then
    hyperfine -N -w 3 -r 30 --export-json "$bench_tmp/hf.json" "$nowin/pairtrace --script $bench_tmp/load_dump.pts" \
        >/dev/null 2>&1
    result diag_driver_nowindow_ms "$(python3 -c 'import json,sys; print("%.2f" % (json.load(open(sys.argv[1]))["results"][0]["median"] * 1000))' "$bench_tmp/hf.json")"
fi

with_display || exit 0
export XDG_DATA_HOME="$bench_tmp/xdg"
ff() { env "$@" python3 "$bench_root/bench/first_frame.py" 9 -- "$bench_bin" | tail -1 | sed 's/median=//'; }
sw="SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0"
result diag_first_frame_noaudio_ms "$(ff SDL_AUDIODRIVER=dummy)"
result diag_first_frame_no_pause_ms "$(ff FIRST_FRAME_PAUSE_S=0)"
# shellcheck disable=SC2086
result diag_first_frame_softrender_ms "$(ff $sw)"
# shellcheck disable=SC2086
result diag_first_frame_both_ms "$(ff SDL_AUDIODRIVER=dummy $sw)"
# shellcheck disable=SC2086
result diag_window_rss_softrender_mb "$(peak_rss_mb env $sw "$bench_bin" --window --script "$bench_tmp/play.pts" --screenshot "$bench_tmp/w.png")"
# shellcheck disable=SC2086
env $sw "$bench_build/bench/pairtrace_bench" --benchmark_filter=TraceStepWindow --benchmark_format=json \
    >"$bench_tmp/sw.json" 2>/dev/null || true
result diag_trace_window_softrender_ms "$(python3 -c '
import json, sys
b = [x for x in json.load(open(sys.argv[1]))["benchmarks"] if not x.get("error_occurred")]
print("%.2f" % (b[0]["cpu_time"] / 1e6) if b else "nan")' "$bench_tmp/sw.json")"
