#!/bin/sh
# The peer's window at rest, for the idle comparison: Net (Simon Tatham's puzzles) on a
# fresh board, left alone, CPU share of one core over a span, as bench/idle_cpu.sh does
# for ours (same /proc sampling, same settle-then-measure order).
set -eu
. "$(dirname "$0")/lib.sh"
[ -x "$peer_bin" ] || { note "peer: $peer_bin not installed (apt-get install -y sgt-puzzles)"; exit 0; }
with_display || exit 0
settle=${IDLE_SETTLE:-6}
span=${IDLE_SPAN:-10}
"$peer_bin" "$peer_game" >/dev/null 2>&1 &
pid=$!
sleep "$settle"
if ! kill -0 $pid 2>/dev/null; then note "peer: the window did not stay open"; exit 1; fi
share=$(cpu_share $pid "$span")
kill -TERM $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
note "peer: idle window for ${span} s: CPU ${share}% of one core"
result peer_idle_cpu_pct "$share"
