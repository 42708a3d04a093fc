#!/bin/sh
# Peak memory (maximum resident set, GNU time) of ours and the peer's:
#   - the scripted driver: load GameScene + dump; the peer's headless --screenshot;
#   - the desktop window on the puzzle screen for a scripted 3 s, ending in a screenshot;
#     the peer's window left open 3 s, then closed with SIGTERM.
set -eu
. "$(dirname "$0")/lib.sh"

printf 'load GameScene\ndump\n' >"$bench_tmp/load_dump.pts"
printf 'set CURRENT_LEVEL_0 1\nload GameScene\ndump\nwait 3\n' >"$bench_tmp/play.pts"

result driver_peak_rss_mb "$(peak_rss_mb "$bench_bin" --script "$bench_tmp/load_dump.pts")"
[ -x "$peer_bin" ] && result peer_screenshot_peak_rss_mb "$(peak_rss_mb env -u DISPLAY "$peer_bin" --screenshot "$bench_tmp/p.png" "$peer_game")"

if with_display; then
    export XDG_DATA_HOME="$bench_tmp/xdg"
    result window_peak_rss_mb "$(peak_rss_mb "$bench_bin" --window --script "$bench_tmp/play.pts" --screenshot "$bench_tmp/w.png")"
    [ -x "$peer_bin" ] && result peer_window_peak_rss_mb "$(peak_rss_mb timeout -s TERM 3 "$peer_bin" "$peer_game")"
fi
