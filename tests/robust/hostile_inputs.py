#!/usr/bin/env python3
"""Hostile inputs to the whole program: each gives a clear error or works, never a crash,
never a hang, and in bounded memory (peak RSS of each run, from wait4).

usage: hostile_inputs.py PAIRTRACE [MAX_RSS_MB]

The peak RSS a child reports starts from this process's own at fork (about 15 MB), so big
inputs are written to files in pieces and never held here.

Complements tests/cli/driver_cli_test.sh, which checks the exit codes of the plainer cases.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile

BIN = sys.argv[1]
MAX_RSS_MB = int(sys.argv[2]) if len(sys.argv) > 2 else 200
IS_ROOT = os.geteuid() == 0
TMP = tempfile.mkdtemp(prefix="pairtrace-hostile-")
failures = []
rows = []
# Under ASan freed memory sits in a 256 MB quarantine; a small one keeps the peak meaningful.
ENV = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=8")


def big_input(name, *pieces):
    """Writes (bytes, repeat) pieces to a file without holding them all: a child's peak RSS
    starts from its parent's at fork, so this process must stay small."""
    path = os.path.join(TMP, name)
    with open(path, "wb") as f:
        for data, times in pieces:
            for _ in range(times):
                f.write(data)
    return path


def run_measured(args, stdin_path=None, timeout=120):
    """Runs pairtrace; returns (exit status, stdout, stderr, peak RSS in MB from wait4)."""
    out_path = os.path.join(TMP, "out")
    err_path = os.path.join(TMP, "err")
    with open(out_path, "wb") as o, open(err_path, "wb") as e:
        if stdin_path is None:
            stdin = subprocess.DEVNULL
        elif os.path.isdir(stdin_path):
            stdin = os.open(stdin_path, os.O_RDONLY)  # `< FOLDER`, as a shell would pass it
        else:
            stdin = open(stdin_path, "rb")
        p = subprocess.Popen([BIN, *args], stdin=stdin, stdout=o, stderr=e, start_new_session=True, env=ENV)
        import time
        deadline = time.monotonic() + timeout
        while True:
            pid, status, ru = os.wait4(p.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > deadline:
                os.killpg(p.pid, signal.SIGKILL)
                os.wait4(p.pid, 0)
                p.returncode = 0
                return None, b"", b"timed out", 0
            time.sleep(0.01)
        p.returncode = 0  # reaped here, keep Popen from trying again
    code = os.waitstatus_to_exitcode(status)
    return code, open(out_path, "rb").read(), open(err_path, "rb").read(), ru.ru_maxrss / 1024


def json_lines(out, name):
    """Every output line must be one valid JSON object, whatever bytes went in."""
    objs = []
    for raw in out.splitlines():
        try:
            objs.append(json.loads(raw.decode("utf-8")))
        except (UnicodeDecodeError, json.JSONDecodeError) as e:
            failures.append(f"{name}: output line is not valid UTF-8 JSON ({e}): {raw[:120]!r}")
    return objs


def check(name, result, want_code, want_text, rss_bound=MAX_RSS_MB):
    code, out, err, rss = result
    text = (out + err).decode("utf-8", "replace")
    ok = True
    if code is None:
        failures.append(f"{name}: timed out")
        ok = False
    elif code < 0 or code > 2:
        failures.append(f"{name}: exit status {code} (a crash?): {err[-400:]!r}")
        ok = False
    elif want_code is not None and code != want_code:
        failures.append(f"{name}: exit status {code}, expected {want_code}: {err[-300:]!r}")
        ok = False
    if want_text and want_text not in text:
        failures.append(f"{name}: no '{want_text}' in output: {text[:300]!r}")
        ok = False
    if rss > rss_bound:
        failures.append(f"{name}: peak RSS {rss:.0f} MB over {rss_bound} MB")
        ok = False
    rows.append((name, code, f"{rss:.0f} MB", "ok" if ok else "FAIL"))
    return out


def script(lines):
    path = os.path.join(TMP, f"s{len(rows)}.pts")
    open(path, "wb").write(lines if isinstance(lines, bytes) else "\n".join(lines).encode() + b"\n")
    return path


def levels(name, files):
    """A level folder; files maps a level file name to bytes, or to a callable making it."""
    d = os.path.join(TMP, name)
    os.makedirs(d)
    for f, content in files.items():
        p = os.path.join(d, f)
        if callable(content):
            content(p)
        else:
            open(p, "wb").write(content)
    return d


OK = script(["load GameScene", "dump"])

# ---- options: unknown and malformed values are refused with a reason and the usage ----
OPTIONS = [
    (["--seed"], "--seed needs a value"),
    (["--seed", "abc"], "--seed needs a whole number"),
    (["--seed", "-1"], "--seed needs a whole number"),
    (["--seed", "1" * 40], "--seed needs a whole number"),
    (["--screen", "750"], "--screen needs WIDTHxHEIGHT"),
    (["--screen", "0x1334"], "--screen needs WIDTHxHEIGHT"),
    (["--screen", "99999x99999"], "--screen needs WIDTHxHEIGHT"),
    (["--screen", "750x1334x2"], "--screen needs WIDTHxHEIGHT"),
    (["--dpi", "nan"], "--dpi needs a density"),
    (["--dpi", "-5"], "--dpi needs a density"),
    (["--dpi", ""], "--dpi needs a density"),
    (["--dpi", "0x10"], "--dpi needs a density"),
    (["--dpi", " 160"], "--dpi needs a density"),
    (["--levels", ""], "--levels needs a folder name"),
    (["--screenshot", ""], "--screenshot needs a file name"),
    (["--ads", "maybe"], "--ads takes off or test"),
    (["--store", ""], "--store needs a file name"),
    (["--levels"], "--levels needs a value"),
    (["-x"], "unknown option '-x'"),
    (["--script=foo"], "unknown option '--script=foo'"),
    ([os.fsencode("--s\udcffore")], "unknown option"),
]
for extra, why in OPTIONS:
    check("option " + " ".join(os.fsdecode(a) if isinstance(a, bytes) else a for a in extra)[:40],
          run_measured(["--script", OK, *extra]), 2, why)

# ---- scripts that are not files ----
for name, args, stdin in (("script that is a folder", ["--script", TMP], None),
                          ("standard input that is a folder", ["--script", "-"], TMP)):
    check(name, run_measured(args, stdin_path=stdin, timeout=20), 2, "cannot read script")

# ---- level files ----
big = levels("huge", {"antonyms.txt": lambda p: os.truncate(open(p, "wb").name, 100_000_000) or None})
check("level file of 100 MB", run_measured(["--levels", big, "--script", OK]), 0, "too large")

fifo = levels("fifo", {"antonyms.txt": os.mkfifo})
check("level file that is a FIFO", run_measured(["--levels", fifo, "--script", OK], timeout=20), 0,
      "antonyms.txt: cannot be read: not a regular file")

dev = levels("device", {"antonyms.txt": lambda p: os.symlink("/dev/zero", p)})
check("level file that is /dev/zero", run_measured(["--levels", dev, "--script", OK], timeout=20), 0,
      "not a regular file")

if IS_ROOT:
    rows.append(("unreadable level file (chmod 000)", "-", "-", "SKIPPED: root reads through chmod"))
else:
    def unreadable(p):
        open(p, "wb").write(b"bad-good\n")
        os.chmod(p, 0)
    d = levels("unreadable", {"antonyms.txt": unreadable})
    check("unreadable level file (chmod 000)", run_measured(["--levels", d, "--script", OK]), 0,
          "antonyms.txt: cannot be read: Permission denied")

# Invalid UTF-8 and NUL bytes in level lines: each line refused, naming the file and line,
# and the output stays valid JSON.
bad_utf8 = b"b\xffad-go\xc3od\nhot\x00-co\x00ld\n\xed\xa0\x80-\xf4\x90\x80\x80x\n"
d = levels("utf8", {n: bad_utf8 for n in ("antonyms.txt", "homophones.txt", "synonyms.txt")})
lines = ["load GameScene", "dump"] + sum(([f"set CURRENT_LEVEL_0 {i}", "load GameScene", "dump"] for i in (1, 2)), [])
out = check("invalid UTF-8 and NUL in level lines", run_measured(["--levels", d, "--script", script(lines)]), 0, None)
dumps = [j for j in json_lines(out, "invalid UTF-8 level lines") if "scene" in j]
if len(dumps) != 3 or any(j.get("scene") != "GameScene" for j in dumps):
    failures.append(f"invalid UTF-8 level lines: expected three puzzle dumps, got {len(dumps)}")
else:
    want = ["E antonyms.txt:1: the line is not valid UTF-8", "E antonyms.txt:2: a control character (0x00) in the line",
            "E antonyms.txt:3: the line is not valid UTF-8"]
    for j, line in zip(dumps, want):
        if line not in j["log"] or j["texts"].get("GameScene.txtSliding") != "THIS LEVEL CANNOT BE LOADED.":
            failures.append(f"invalid UTF-8 level lines: expected {line!r} and an unplayable level, got {j['log']}")

# One line of 3 MB (under the 4 MiB cap): reported as unplayable, quickly.
d = levels("longline", {"antonyms.txt": b"a-" + b"b" * 3_000_000 + b"\nc-" + b"d" * 3 + b"\n"})
check("level line of 3 MB", run_measured(["--levels", d, "--script", OK]), 0, "the board holds 25")

# A board of one letter: a trace with no answer must not search every chain of 25 cells.
one = levels("oneletter", {n: b"x-" + b"a" * 25 + b"\n" for n in ("antonyms.txt", "homophones.txt", "synonyms.txt")})
out = check("trace on a board of one letter",
            run_measured(["--levels", one, "--script",
                          script(["load GameScene", "click Requests.btnClose", "trace " + "a" * 24 + "b", "trace " + "a" * 26, "trace " + "a" * 25,
                                  "wait 3", "dump"])], timeout=60), 1, "too many chains to search")
last = json_lines(out, "one-letter board")[-1:]
# The list has one line, so solving it finishes the list.
if not last or last[0].get("store", {}).get("DONE_ALL_0") != 1:
    failures.append(f"one-letter board: the answer trace did not solve the level: {last}")

# ---- script lines ----
# Larger than the RSS bound, so a reader that holds the whole line fails here.
long_line = big_input("long.pts", (b"load GameScene\n", 1), (b"x" * 1_000_000, 250), (b"\ndump\n", 1))
out = check("script line of 250 MB", run_measured(["--script", "-"], stdin_path=long_line), 1,
            '{"error":"line longer than 65536 bytes","line":2}')
if not any(j.get("scene") == "GameScene" for j in json_lines(out, "250 MB line")):
    failures.append("script line of 250 MB: the lines after it did not run")
os.unlink(long_line)

nul = b"dump\x00rest\nset TOTAL\x00COIN 5\nclick btn_\x00_1\nload Game\x00Scene\ntrace a\x00b\nseed 1\x002\ndump\n"
out = check("NUL bytes in script lines", run_measured(["--script", "-"], stdin_path=big_input("nul.pts", (nul, 1))), 1, None)
got = json_lines(out, "NUL bytes")
if len([j for j in got if "error" in j]) != 6 or "scene" not in got[-1]:
    failures.append(f"NUL bytes: expected six refused lines and a dump, got {got}")

bad = (b"load GameScene\nset K\xff 1\nclick \xff\xfe\nload \xc3\nscreen \xe2\x82 1 1\ntrace \xed\xa0\x80\n"
       b"ads \xff\nset TOTAL_COIN 1\xff\ndump\n")
out = check("invalid UTF-8 in script lines", run_measured(["--ads", "test", "--script", "-"], stdin_path=big_input("bad.pts", (bad, 1))), 1, None)
got = json_lines(out, "invalid UTF-8 script lines")
if len([j for j in got if "error" in j]) != 7 or "scene" not in got[-1]:
    failures.append(f"invalid UTF-8 script lines: expected seven refused lines and a dump, got {got}")

# Numbers are decimal: hexadecimal, infinity and NaN are refused, not read as strtod would.
out = check("hexadecimal and infinite numbers in script lines",
            run_measured(["--script", script(["load HomeScene", "wait 0x10", "wait inf", "wait nan",
                                              "screen 750 1334 0x10", "wait 1e-3", "wait .5", "dump"])]), 1, None)
got = json_lines(out, "hexadecimal numbers")
if [j.get("line") for j in got if "error" in j] != [2, 3, 4, 5] or got[-1].get("time") != 0.5:
    failures.append(f"hexadecimal numbers: expected lines 2-5 refused and half a second passed, got {got}")

# A dump of a store of 170 000 short keys (just under the 1 MiB cap) took 77 s when each
# key was looked up in the dump's ordered object; the timeout catches that.
B62 = b"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
many = big_input("many.store", (b"pairtrace-store 1\n", 1),
                 *[(bytes([B62[i // 3844], B62[i // 62 % 62], B62[i % 62]]) + b"=1\n", 1) for i in range(170_000)],
                 (b"end\n", 1))
out = check("dump of a store with 170 000 keys",
            run_measured(["--store", many, "--script", script(["dump", "dump"])], timeout=30), 0, None)
dumps = json_lines(out, "170 000 keys")
if len(dumps) != 2 or len(dumps[-1].get("store", {})) != 170_000:
    failures.append(f"170 000 keys: expected two dumps of every key, got {len(dumps)} lines")

# Many refused lines: as many error lines go out, memory stays flat (the million-line
# script of driver_cli_test.sh runs lines that print nothing).
NL = b"\n"
refused = big_input("refused.pts", (b"fly away\n", 200_000), (b"dump\n", 1))
out = check("200 000 refused lines", run_measured(["--script", "-"], stdin_path=refused, timeout=300), 1, None)
if out.count(NL) != 200_001:
    failures.append(f"200 000 refused lines: {out.count(NL)} output lines")

for name, code, rss, outcome in rows:
    print(f"  {name:42} exit {str(code):4} peak {rss:>7}  {outcome}")
for f in failures:
    print("FAIL " + f)
print(f"{len(rows)} cases, {len(failures)} failures")
shutil.rmtree(TMP, ignore_errors=True)
sys.exit(1 if failures else 0)
