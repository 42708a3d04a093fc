#!/bin/sh
# Peak memory, measured plainly from outside: `/usr/bin/time -f %M` (the maximum resident
# set) of ours and the peer's:
#   - the scripted driver: load GameScene + dump; the peer's headless --screenshot;
#   - the desktop window as a player starts it (`pairtrace --window`), played to the puzzle
#     screen by a synthetic mouse (bench/to_puzzle.py), left there 3 s with the sound device
#     in use, closed with SIGTERM; no screenshot, whose read-back and PNG encoding a player
#     never pays for (a scripted run that writes one is a figure of its own);
#   - the peer's window left open 3 s, then closed with SIGTERM.
set -eu
. "$(dirname "$0")/lib.sh"

printf 'load GameScene\ndump\n' >"$bench_tmp/load_dump.pts"
printf 'set CURRENT_LEVEL_0 1\nload GameScene\ndump\nwait 3\n' >"$bench_tmp/play.pts"

result driver_peak_rss_mb "$(peak_rss_mb "$bench_bin" --script "$bench_tmp/load_dump.pts")"
[ -x "$peer_bin" ] && result peer_screenshot_peak_rss_mb "$(peak_rss_mb env -u DISPLAY "$peer_bin" --screenshot "$bench_tmp/p.png" "$peer_game")"

if with_display; then
    export XDG_DATA_HOME="$bench_tmp/xdg"
    with_sound || true
    PAIRTRACE_FRAME_STATS=1 /usr/bin/time -f '%M' -o "$bench_tmp/rss-window" "$bench_bin" --window --ads off \
        --store "$bench_tmp/store" >/dev/null 2>"$bench_tmp/err-window" &
    timer=$!
    i=0
    until grep -q '^window at ' "$bench_tmp/err-window" 2>/dev/null || [ $i -gt 200 ]; do sleep 0.05; i=$((i + 1)); done
    python3 "$bench_root/bench/to_puzzle.py" "$bench_tmp/err-window" || note "memory: could not reach the puzzle screen"
    sleep 3
    window=$(pgrep -P $timer | head -1 || true)
    [ -n "$window" ] && kill -TERM "$window"
    wait $timer || true
    result window_peak_rss_mb "$(tail -1 "$bench_tmp/rss-window" | awk '{printf "%.1f", $1 / 1024}')"
    result window_screenshot_peak_rss_mb "$(peak_rss_mb "$bench_bin" --window --script "$bench_tmp/play.pts" --screenshot "$bench_tmp/w.png")"
    [ -x "$peer_bin" ] && result peer_window_peak_rss_mb "$(peak_rss_mb timeout -s TERM 3 "$peer_bin" "$peer_game")"
fi
