#!/bin/sh
# Idle cost of the desktop window on the puzzle screen and on the home screen: CPU time and
# frames drawn over 10 s.
#
#   bench/idle_cpu.sh [BINARY]      (default: build/release/pairtrace, else build/debug/pairtrace)
#
# Runs under Xvfb. The window is played as a person would (a synthetic mouse through XTEST
# clicks PLAY, then ANTONYMS and OK for the puzzle), left alone until its start-up tasks are
# done, then measured:
# CPU from /proc/PID/stat, frames from the lines PAIRTRACE_FRAME_STATS=1 makes it print.
# Once with the ad networks off, once with the test networks a player's window uses.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-}
if [ -z "$bin" ]; then
    for b in "$root/build/release/pairtrace" "$root/build/debug/pairtrace"; do
        if [ -x "$b" ]; then bin=$b; break; fi
    done
fi
if [ -z "$bin" ] || [ ! -x "$bin" ]; then
    echo "idle_cpu: no pairtrace binary; build first or pass its path" >&2
    exit 2
fi
if [ -z "${PAIRTRACE_UNDER_XVFB:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "idle_cpu: xvfb-run not found (install xvfb and xauth)" >&2; exit 2; }
    PAIRTRACE_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$bin"
fi

settle=${IDLE_SETTLE:-6}   # seconds for the level's timed start-up tasks to fall due
span=${IDLE_SPAN:-10}
tck=$(getconf CLK_TCK)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpu_ticks() {  # utime + stime; the fields after the command name, which may hold blanks
    sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

measure() {
    ads=$1
    where=${2:-puzzle}
    rm -f "$tmp/store-$ads"
    PAIRTRACE_FRAME_STATS=1 "$bin" --window --ads "$ads" --seed 1 --dpi 160 --store "$tmp/store-$ads" \
        --screenshot "$tmp/shot-$ads.png" >/dev/null 2>"$tmp/err-$ads" &
    pid=$!
    i=0
    until grep -q '^window at ' "$tmp/err-$ads" 2>/dev/null; do
        i=$((i + 1))
        if [ $i -gt 200 ] || ! kill -0 $pid 2>/dev/null; then
            echo "idle_cpu: the window did not open:" >&2
            cat "$tmp/err-$ads" >&2
            kill $pid 2>/dev/null || true
            exit 1
        fi
        sleep 0.05
    done
    python3 "$root/bench/to_puzzle.py" "$tmp/err-$ads" "$where"
    sleep "$settle"
    f0=$(grep -c '^frame ' "$tmp/err-$ads" || true)
    c0=$(cpu_ticks $pid)
    t0=$(date +%s.%N)
    sleep "$span"
    f1=$(grep -c '^frame ' "$tmp/err-$ads" || true)
    c1=$(cpu_ticks $pid)
    t1=$(date +%s.%N)
    kill -TERM $pid
    wait $pid || true
    # The measurement counts only if it was the puzzle screen with no dialog over it.
    PYTHONPATH="$root/tests/window" python3 - "$tmp/shot-$ads.png" "$where" <<'PY' || exit 1
import sys
import pngtool
from window_test import Layout, TILE, FRAME, DAILY
img = pngtool.decode(open(sys.argv[1], "rb").read())
lay = Layout(img.width, img.height)
if sys.argv[2] == "home":
    px = img.pixel(*lay.at(-250, -510))
    if any(abs(a - b) > 8 for a, b in zip(px, DAILY)):
        sys.exit(f"idle_cpu: the window was not on the home screen (daily button pixel {px})")
    sys.exit(0)
tiles = sum(all(abs(a - b) <= 8 for a, b in zip(img.pixel(*lay.cell_samples(r, c)[0]), TILE))
            for r in range(5) for c in range(5))
if tiles < 20:
    sys.exit(f"idle_cpu: the window was not on the open puzzle screen ({tiles}/25 plain tiles seen)")
PY
    awk -v ads="$ads" -v where="$where" -v c="$((c1 - c0))" -v f="$((f1 - f0))" -v tck="$tck" -v t0="$t0" -v t1="$t1" -v all="$f1" 'BEGIN {
        wall = t1 - t0
        printf "ads %-4s  idle %s screen for %.1f s: CPU %.2f%% of one core (%d ticks of 1/%d s), %d frames drawn (%d since start)\n",
               ads, where, wall, 100 * c / tck / wall, c, tck, f, all
    }'
}

echo "binary: $bin"
measure off
measure test
measure off home
measure test home
