#!/usr/bin/env python3
"""Cold start to the first presented frame of the desktop window, as a whole process.

Starts the window with PAIRTRACE_FRAME_STATS=1 (it then writes "frame N at T" to stderr
on every present), takes the time from just before exec to the moment the first such
line arrives, then closes the window with SIGTERM. Prints one number per run, in ms,
then "median=..." on the last line.

Each run starts a quarter of a second after the last one exited. Started at once, a run
is 5 to 25 ms slower, with or without a sound device, while what the last window left
(its X resources among them) is still being closed; a pause of 50 ms already removes it,
and a player does not start the game within milliseconds of closing it.
FIRST_FRAME_PAUSE_S=0 starts the runs back to back.

usage: first_frame.py RUNS -- COMMAND...
"""
import os
import select
import signal
import statistics
import subprocess
import sys
import time

PAUSE_S = float(os.environ.get("FIRST_FRAME_PAUSE_S", "0.25"))


def one_run(cmd, timeout_s=10.0):
    env = dict(os.environ, PAIRTRACE_FRAME_STATS="1")
    t0 = time.perf_counter_ns()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    got = None
    buf = b""
    deadline = time.monotonic() + timeout_s
    try:
        while got is None and time.monotonic() < deadline:
            r, _, _ = select.select([p.stderr], [], [], 0.05)
            if not r:
                if p.poll() is not None:
                    break
                continue
            chunk = os.read(p.stderr.fileno(), 4096)
            if not chunk:
                break
            buf += chunk
            if b"frame 1 at" in buf:
                got = (time.perf_counter_ns() - t0) / 1e6
    finally:
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
        try:
            p.wait(timeout=5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    if got is None:
        sys.stderr.write("no first frame; stderr was:\n" + buf.decode(errors="replace") + "\n")
    return got


def main():
    if len(sys.argv) < 4 or sys.argv[2] != "--":
        sys.exit(__doc__)
    runs = int(sys.argv[1])
    cmd = sys.argv[3:]
    one_run(cmd)  # warm the page cache: a cold start means a new process, not a cold disk
    times = []
    for _ in range(runs):
        time.sleep(PAUSE_S)
        t = one_run(cmd)
        if t is None:
            sys.exit(1)
        times.append(t)
        print(f"{t:.2f}")
    print(f"median={statistics.median(times):.2f}")


if __name__ == "__main__":
    main()
