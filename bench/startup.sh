#!/bin/sh
# Whole-process start-up, ours and the peer's (Net from Simon Tatham's puzzles), side by side:
#   - the scripted driver: `load GameScene` then `dump`, exec to exit;
#   - a screenshot run: ours through the window (--screenshot), the peer's `--screenshot`,
#     which the puzzles render without any window;
#   - the desktop window's cold start to its first presented frame (PAIRTRACE_FRAME_STATS),
#     with a sound server up, so the window opens its sound device as a player's does.
# Prints RESULT lines (see lib.sh). Uses hyperfine when installed, else a loop of date.
set -eu
. "$(dirname "$0")/lib.sh"
runs=${STARTUP_RUNS:-30}

printf 'load GameScene\ndump\n' >"$bench_tmp/load_dump.pts"
printf 'set CURRENT_LEVEL_0 1\nload GameScene\n' >"$bench_tmp/shot.pts"

# Median wall time in ms of a command run $runs times (after warm-up runs).
median_ms() {
    if command -v hyperfine >/dev/null; then
        hyperfine -N -w 3 -r "$runs" --export-json "$bench_tmp/hf.json" "$*" >/dev/null 2>&1 || { echo nan; return; }
        python3 -c 'import json,sys; print("%.2f" % (json.load(open(sys.argv[1]))["results"][0]["median"] * 1000))' "$bench_tmp/hf.json"
    else
        i=0
        : >"$bench_tmp/times"
        while [ $i -lt "$runs" ]; do
            t0=$(now_ms); sh -c "$*" >/dev/null 2>&1; t1=$(now_ms)
            echo "$t0 $t1" | awk '{print $2 - $1}' >>"$bench_tmp/times"
            i=$((i + 1))
        done
        sort -n "$bench_tmp/times" | awk '{a[NR] = $1} END {printf "%.2f", a[int((NR + 1) / 2)]}'
    fi
}

note "startup: the scripted driver, load GameScene + dump"
result driver_load_dump_ms "$(median_ms "$bench_bin --script $bench_tmp/load_dump.pts")"

if [ -x "$peer_bin" ]; then
    note "startup: the peer's headless --screenshot"
    result peer_screenshot_ms "$(median_ms "env -u DISPLAY $peer_bin --screenshot $bench_tmp/peer.png $peer_game")"
fi

if with_display; then
    export XDG_DATA_HOME="$bench_tmp/xdg"
    note "startup: our --screenshot through the window ($DISPLAY)"
    result window_screenshot_ms "$(median_ms "$bench_bin --script $bench_tmp/shot.pts --screenshot $bench_tmp/ours.png")"
    if with_sound; then result window_sound_device 1; else result window_sound_device 0; fi
    note "startup: the window's cold start to its first presented frame"
    ff=$(python3 "$bench_root/bench/first_frame.py" "${FIRST_FRAME_RUNS:-15}" -- "$bench_bin" | tail -1 | sed 's/median=//')
    result window_first_frame_ms "$ff"
fi
