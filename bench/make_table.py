#!/usr/bin/env python3
"""Writes bench/RESULTS.md from one run: Google Benchmark's JSON and the scripts' RESULT lines.

usage: make_table.py BENCH_JSON RESULTS_TXT OUT_MD
"""
import json
import math
import os
import platform
import subprocess
import sys
import time


def load_results(path):
    out = {}
    for line in open(path):
        parts = line.split()
        if len(parts) == 3 and parts[0] == "RESULT":
            try:
                out[parts[1]] = float(parts[2])
            except ValueError:
                out[parts[1]] = parts[2]
    return out


def load_bench(path):
    if not os.path.exists(path):
        return {}, {}
    j = json.load(open(path))
    by = {}
    for b in j.get("benchmarks", []):
        if b.get("error_occurred"):
            by[b["name"]] = {"error": b.get("error_message", "error")}
        else:
            by[b["name"]] = b
    return by, j.get("context", {})


def ns_of(b, key):
    unit = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
    return b[key] * unit


def machine():
    model = "unknown CPU"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    mem = ""
    try:
        for line in open("/proc/meminfo"):
            if line.startswith("MemTotal"):
                mem = "%.0f GB RAM" % (int(line.split()[1]) / 1024 / 1024)
    except OSError:
        pass
    load = os.getloadavg()[0]
    return "%s, nproc %d, %s, %s %s; load average %.1f during the run" % (
        model, os.cpu_count(), mem, platform.system(), platform.release(), load)


def fmt(v, unit):
    if v is None or (isinstance(v, float) and math.isnan(v)):
        return "—"
    if unit == "ms":
        return "%.2f ms" % v if v < 100 else "%.0f ms" % v
    if unit == "us":
        return "%.1f µs" % v
    if unit == "MB":
        return "%.1f MB" % v
    if unit == "%":
        return "%.2f %%" % v
    if unit == "KB":
        return "%.1f KB" % v
    return ("%g %s" % (v, unit)).strip()


def main():
    bench, ctx = load_bench(sys.argv[1])
    res = load_results(sys.argv[2])
    out = sys.argv[3]

    def counter(name, key):
        b = bench.get(name)
        if not b or "error" in b:
            return None
        return b.get(key)

    def cpu_ms(name):
        b = bench.get(name)
        if not b or "error" in b:
            return None
        return ns_of(b, "cpu_time") / 1e6

    rows = []

    def row(what, ours, peer, budget, unit, passed, how):
        ratio = "—"
        if isinstance(ours, (int, float)) and isinstance(peer, (int, float)) and peer:
            ratio = "%.2f×" % (ours / peer)
        verdict = "—" if passed is None else ("pass" if passed else "**miss**")
        rows.append("| %s | %s | %s | %s | %s | %s | %s |" % (
            what, fmt(ours, unit), fmt(peer, unit), budget, ratio, verdict, how))

    def le(v, limit):
        return None if v is None else v <= limit

    g = res.get
    sound = {1: "with the sound device in use (PulseAudio, null sink)", 0: "no sound device found"}.get(
        g("window_sound_device"), "")
    row("Desktop window: exec to first presented frame", g("window_first_frame_ms"), None, "≤ 50 ms", "ms",
        le(g("window_first_frame_ms"), 50), "`pairtrace --window` exec to its first `frame 1` line "
        "(PAIRTRACE_FRAME_STATS), Xvfb, median, 0.25 s between runs; %s" % sound)
    row("Scripted driver: `load GameScene` + `dump`, whole process", g("driver_load_dump_ms"),
        g("peer_screenshot_ms"), "≤ 2 ms", "ms", le(g("driver_load_dump_ms"), 2),
        "hyperfine median; peer: `sgt-net --screenshot` (headless render to PNG)")
    row("Screenshot run, whole process", g("window_screenshot_ms"), g("peer_screenshot_ms"), "—", "ms", None,
        "ours: `--script … --screenshot` (opens the window); peer: headless `--screenshot`")
    p50 = counter("BM_GameSceneStartupShipped/manual_time", "p50_us")
    row("GameScene start-up (every shipped antonym level in turn)", None if p50 is None else p50 / 1000, None,
        "median ≤ 0.5 ms", "ms", le(None if p50 is None else p50 / 1000, 0.5),
        "in-process `load GameScene`, p50 of per-load samples")
    m25 = counter("BM_GameSceneStartupByLength/25/manual_time", "max_us")
    p25 = counter("BM_GameSceneStartupByLength/25/manual_time", "p50_us")
    row("GameScene start-up, 25-letter answer (slowest load seen)", None if m25 is None else m25 / 1000, None,
        "≤ 5 ms", "ms", le(None if m25 is None else m25 / 1000, 5),
        "max of per-load samples; median %s" % fmt(None if p25 is None else p25 / 1000, "ms"))
    ts = cpu_ms("BM_TraceStep/manual_time")
    row("Pointer event on the board + its redraw, headless", ts, None, "≤ 2 ms CPU", "ms", le(ts, 2),
        "%s draw calls and %s text measures per frame" % (
            fmt(counter("BM_TraceStep/manual_time", "draw_calls_per_frame"), ""),
            fmt(counter("BM_TraceStep/manual_time", "text_measures_per_frame"), "")))
    tw = cpu_ms("BM_TraceStepWindow/process_time/manual_time")
    tw_note = bench.get("BM_TraceStepWindow/process_time/manual_time", {}).get("error", "")
    row("Pointer event on the board + its redraw, in the window", tw, None, "≤ 2 ms CPU", "ms", le(tw, 2),
        "CPU of the whole process (the renderer's threads too), Xvfb, SDL renderer as the window picks it"
        + (" — " + tw_note if tw_note else ""))
    for ads in ("off", "test"):
        cpu = g("idle_cpu_%s_pct" % ads)
        frames = g("idle_frames_%s" % ads)
        ok = None if cpu is None else (cpu < 1 and frames == 0)
        row("Idle puzzle screen (ads %s): CPU, frames drawn in the span" % ads, cpu, g("peer_idle_cpu_pct"),
            "< 1 %, no frame", "%", ok, "bench/idle_cpu.sh; %s frames drawn; %s; peer: bench/peer.sh" %
            ("—" if frames is None else "%d" % frames, sound or "sound as found"))
    row("Peak memory, desktop window on the puzzle screen", g("window_peak_rss_mb"), g("peer_window_peak_rss_mb"),
        "≤ 16 MB", "MB", le(g("window_peak_rss_mb"), 16),
        "plainly from outside: `/usr/bin/time -f %%M pairtrace --window`, played to the puzzle screen by a "
        "synthetic mouse, 3 s there, %s; peer: its window, 3 s" % (sound or "sound as found"))
    row("Peak memory, window run that writes a screenshot", g("window_screenshot_peak_rss_mb"), None, "—", "MB",
        None, "`/usr/bin/time -f %M pairtrace --window --script … --screenshot` (the old set-up: pixels read "
        "back and PNG-encoded)")
    row("Peak memory, scripted driver", g("driver_peak_rss_mb"), g("peer_screenshot_peak_rss_mb"), "—", "MB", None,
        "`/usr/bin/time -f %M`; peer: headless `--screenshot`")
    web = "bench/web_size.*" if "web_download_gzip_kb" in res else "not measured: bench/web_size.* did not run"
    row("Browser: first visit download, gzip", g("web_download_gzip_kb"), None, "≤ 64 KB", "KB",
        le(g("web_download_gzip_kb"), 64), web + "; every body the page and its service worker fetch before the "
        "game is ready, gzip -9 (the same files and figure as tests/web/size_guard.js)")
    row("Browser: first visit download, Brotli", g("web_download_brotli_kb"), None, "≤ 52 KB", "KB",
        le(g("web_download_brotli_kb"), 52), web + "; the same bodies, Brotli quality 11")
    later = g("web_later_gzip_kb")
    row("Browser: kept as they pass, not in the first visit: the meanings, the 512-pixel icons", later, None, "—",
        "KB", None, web + "; each type's meanings when its first level opens, the home-screen icons when the "
        "browser offers to install; gzip -9 (Brotli: %s)" % fmt(g("web_later_brotli_kb"), "KB"))
    runs = g("web_first_frame_runs")
    inline = g("web_inline_first_frame_ms")
    row("Browser: navigation to the first drawn frame", g("web_first_frame_ms"), inline, "median ≤ 60 ms", "ms",
        le(g("web_first_frame_ms"), 60), web + "; median over %s fresh visits, localhost, headless Chromium; "
        "peer column: a page whose one inline script draws on a canvas, visited in turn in the same run "
        "(bench/fixtures/inline_canvas)" % ("—" if runs is None else "%d" % runs))
    hp = g("web_move_handled_p95_ms")
    row("Browser: pointer move on the board, from the page's handling of the event to the end of the frame "
        "that draws it", hp, None, "p95 ≤ 8 ms", "ms", le(hp, 8),
        web + "; `performance.measure` from the moment the page is handed the event, %s drawn moves of a traced "
        "level; from the event's own time stamp (the headless browser's input path included): p95 %s" % (
            "—" if g("web_move_frames") is None else "%d" % g("web_move_frames"), fmt(g("web_move_frame_p95_ms"), "ms")))
    wcpu, wframes = g("web_idle_cpu_pct"), g("web_idle_frames")
    row("Browser: idle puzzle screen, mirror and focus ring shown: main-thread CPU", wcpu, None, "< 1 %, no frame", "%",
        None if wcpu is None else (wcpu < 1 and wframes == 0),
        "bench/web_size.*; %s frames drawn" % ("—" if wframes is None else "%d" % wframes))
    lh = "bench/lighthouse.sh" if "lighthouse_seo" in res else "not measured: bench/lighthouse.sh did not run"
    lh_how = lh + "; Lighthouse's mobile preset on Debian's Chromium, the built dist on 127.0.0.1, median of %s runs" % (
        "—" if g("lighthouse_runs") is None else "%d" % g("lighthouse_runs"))
    for label, key, goal in (("performance", "performance", 95), ("accessibility", "accessibility", 100),
                             ("best practices", "best_practices", 100), ("SEO", "seo", 100)):
        row("Browser: Lighthouse %s" % label, g("lighthouse_" + key), None, "≥ %d" % goal if goal < 100 else "100", "",
            None if g("lighthouse_" + key) is None else g("lighthouse_" + key) >= goal, lh_how)
    row("Browser: Lighthouse largest contentful paint", g("lighthouse_lcp_ms"), None, "measured", "ms",
        None if g("lighthouse_lcp_ms") is None else not math.isnan(g("lighthouse_lcp_ms")),
        lh + "; simulated slow 4G; first contentful paint %s" % fmt(g("lighthouse_fcp_ms"), "ms"))

    # Figures without a budget, for the record.
    extra = []

    def add(label, name, key="p50_us", unit="us"):
        v = counter(name, key)
        if v is None and key == "cpu":
            v = cpu_ms(name)
        extra.append("| %s | %s |" % (label, fmt(v, unit)))

    for n in (1, 4, 8, 12, 16, 20, 25):
        add("GameScene start-up, %d-letter answer (median)" % n, "BM_GameSceneStartupByLength/%d/manual_time" % n)
    add("Board model build (25-letter answer, median)", "BM_BoardBuild/manual_time")
    add("Full redraw of the puzzle screen, headless (CPU)", "BM_RenderPuzzle", "cpu", "ms")
    add("Pointer move within one cell (hit-test only, CPU)", "BM_PointerMoveSameCell", "cpu", "ms")
    add("Store save to a file in /tmp, fsync + rename (median)", "BM_StoreSaveFile/manual_time")
    add("Store save to memory (median)", "BM_StoreSaveMemory/manual_time")
    add("`dump` of the puzzle screen (CPU)", "BM_Dump", "cpu", "ms")

    paths = []
    for n in range(1, 26):
        one = bench.get("BM_AnswerPathOneAttempt/%d" % n)
        rr = bench.get("BM_AnswerPathWithRerolls/%d/manual_time" % n)
        if not one or not rr or "error" in one or "error" in rr:
            continue
        paths.append("| %d | %.0f ns | %.1f %% | %.1f | %s | %s |" % (
            n, ns_of(one, "real_time"), 100 * one.get("full_share", 0), rr.get("attempts", 0),
            fmt(rr.get("p50_us"), "us"), fmt(rr.get("max_us"), "us")))

    diag = []

    def d(label, key, unit, against):
        if key in res:
            diag.append("| %s | %s | %s |" % (label, fmt(res[key], unit), against))

    d("Scripted driver, built without the window", "diag_driver_nowindow_ms", "ms",
      "%s as built (budget 2 ms)" % fmt(g("driver_load_dump_ms"), "ms"))
    d("Window first frame, no sound device opened", "diag_first_frame_noaudio_ms", "ms",
      "%s as built (budget 50 ms)" % fmt(g("window_first_frame_ms"), "ms"))
    d("Window first frame, each run started as the last one exits", "diag_first_frame_no_pause_ms", "ms",
      "%s as built, 0.25 s apart" % fmt(g("window_first_frame_ms"), "ms"))
    d("Window first frame, SDL software renderer, no GL", "diag_first_frame_softrender_ms", "ms",
      "%s as built" % fmt(g("window_first_frame_ms"), "ms"))
    d("Window first frame, both of the above", "diag_first_frame_both_ms", "ms",
      "%s as built" % fmt(g("window_first_frame_ms"), "ms"))
    d("Window peak memory, SDL software renderer, no GL", "diag_window_rss_softrender_mb", "MB",
      "%s for the same screenshot run as built" % fmt(g("window_screenshot_peak_rss_mb"), "MB"))
    d("Window pointer event + redraw, SDL software renderer (process CPU)", "diag_trace_window_softrender_ms", "ms",
      "%s as built (budget 2 ms)" % fmt(tw, "ms"))

    lines = [
        "# Benchmark results",
        "",
        "Written by `bench/run_all.sh` on %s. Machine: %s." % (time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()),
                                                             machine()),
        "No GPU: the window runs under Xvfb on SDL's software renderer (the window picks it when",
        "there is no GPU) and redraws only what changed. Peer: Net from Simon Tatham's puzzles (Debian's",
        "`sgt-puzzles`), game `%s`. Ratio is ours ÷ peer's (below 1: we use less)." % os.environ.get(
            "PEER_GAME", "5x5#1"),
        "",
        "| Figure | Ours | Peer | Budget | Ratio | Verdict | How |",
        "|---|---|---|---|---|---|---|",
    ] + rows + [
        "",
        "## Other in-process figures",
        "",
        "| Figure | Value |",
        "|---|---|",
    ] + extra + ([
        "",
        "## The same figures under other set-ups",
        "",
        "`bench/diagnose.sh`: the same figures with one thing changed at a time (build options",
        "and SDL's own environment variables), to show where the time and memory go.",
        "",
        "| Figure | Value | Against |",
        "|---|---|---|",
    ] + diag if diag else []) + [
        "",
        "## Answer path by length",
        "",
        "One walk, and walks until one is long enough (the start-up's bound is 5002).",
        "",
        "| Letters | One walk | Walks that fit | Walks needed (mean) | Median with re-rolls | Slowest |",
        "|---|---|---|---|---|---|",
    ] + paths + [""]
    open(out, "w").write("\n".join(lines))


if __name__ == "__main__":
    main()
