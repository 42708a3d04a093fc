# Shared by the bench scripts: where things are, and how a figure is reported.
# A figure is one line on standard output:  RESULT <key> <value>
# (run_all.sh gathers them into the table); everything else goes to standard error.

bench_root=$(cd "$(dirname "$0")/.." && pwd)
bench_build=${PAIRTRACE_BENCH_BUILD:-$bench_root/build/bench-release}
bench_bin=${PAIRTRACE_BIN:-$bench_build/pairtrace}
peer_bin=${PEER_BIN:-/usr/games/sgt-net}
peer_game=${PEER_GAME:-5x5#1}   # a seed: the peer generates its board like we do

result() { echo "RESULT $1 $2"; }
note() { echo "$*" >&2; }

# Milliseconds since the epoch, with fractions.
now_ms() { echo "$(date +%s%N)" | awk '{printf "%.3f", $1 / 1e6}'; }

# A display for the window and the peer's window: ours, unless one is given.
with_display() {
    if [ -n "${DISPLAY:-}" ]; then return 0; fi
    command -v Xvfb >/dev/null || { note "no Xvfb; window figures are skipped"; return 1; }
    for n in 91 92 93 94 95 96 97 98; do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            Xvfb ":$n" -screen 0 1280x1440x24 -nolisten tcp >/dev/null 2>&1 &
            bench_xvfb_pid=$!
            export DISPLAY=":$n"
            i=0
            while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
            return 0
        fi
    done
    note "no free display number"
    return 1
}

# A sound server for the window to open its device on: PulseAudio with a null sink, its
# socket in $bench_tmp (the window finds it through XDG_RUNTIME_DIR). False without one.
with_sound() {
    if [ -n "$bench_pulse_pid" ] || [ -S "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native" ]; then return 0; fi
    command -v pulseaudio >/dev/null || { note "no pulseaudio; the window runs without a sound device"; return 1; }
    mkdir -p "$bench_tmp/run" && chmod 700 "$bench_tmp/run"
    XDG_RUNTIME_DIR="$bench_tmp/run" HOME="$bench_tmp/run" pulseaudio --daemonize=no -n --exit-idle-time=-1 \
        --load=module-null-sink --load=module-native-protocol-unix --log-target=stderr >"$bench_tmp/pulse.log" 2>&1 &
    bench_pulse_pid=$!
    i=0
    while [ ! -S "$bench_tmp/run/pulse/native" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
    [ -S "$bench_tmp/run/pulse/native" ] || { note "pulseaudio did not start"; return 1; }
    export XDG_RUNTIME_DIR="$bench_tmp/run"
}

# Maximum resident set size in MB of a command (GNU time), its output discarded.
peak_rss_mb() {
    /usr/bin/time -f '%M' -o "$bench_tmp/rss" "$@" >/dev/null 2>&1 || true
    tail -1 "$bench_tmp/rss" | awk '{printf "%.1f", $1 / 1024}'
}

# CPU share of one core used by PID over SECONDS, from /proc/PID/stat.
cpu_share() {
    pid=$1 span=$2 tck=$(getconf CLK_TCK)
    c0=$(sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}')
    t0=$(date +%s.%N)
    sleep "$span"
    c1=$(sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}')
    t1=$(date +%s.%N)
    awk -v c="$((c1 - c0))" -v tck="$tck" -v t0="$t0" -v t1="$t1" 'BEGIN {printf "%.2f", 100 * c / tck / (t1 - t0)}'
}

bench_tmp=$(mktemp -d)
bench_xvfb_pid=
bench_pulse_pid=
bench_cleanup() {
    if [ -n "$bench_xvfb_pid" ]; then kill "$bench_xvfb_pid" 2>/dev/null || true; fi
    if [ -n "$bench_pulse_pid" ]; then kill "$bench_pulse_pid" 2>/dev/null || true; fi
    rm -rf "$bench_tmp"
}
trap bench_cleanup EXIT
