#!/usr/bin/env python3
"""The store under faults, through the command-line driver.

usage: store_faults.py PAIRTRACE

Saves that cannot be written (a full disk, a read-only folder, an immutable file, a
folder that does not exist) must give one error line, leave the previous file whole, let
the game play on with its values in memory, and save them once the fault is gone.
Damaged store files (garbage, truncated, empty, binary, huge) must be kept aside byte for
byte and reported before anything is written over them.

The full disk and the read-only folder need mounts, so root; without root they are
skipped with a message (a chmod'ed folder stands in for the read-only one).
"""
import glob
import json
import os
import pty
import shutil
import subprocess
import sys
import tempfile
import tty

BIN = sys.argv[1]
IS_ROOT = os.geteuid() == 0
failures = []
results = []  # (case, outcome)


def fail(case, why):
    failures.append(f"{case}: {why}")


def parse_store(path):
    """Values of a sound store file, or None when it is damaged or missing."""
    try:
        data = open(path, "rb").read()
    except OSError:
        return None
    lines = data.decode("latin-1").split("\n")
    if lines[0] != "pairtrace-store 1" or lines[-1] != "" or lines[-2] != "end":
        return None
    out = {}
    for line in lines[1:-2]:
        k, sep, v = line.partition("=")
        if not sep:
            return None
        out[k] = int(v)
    return out


class Session:
    """pairtrace reading a script from a pipe, writing to a terminal so each line is flushed."""

    def __init__(self, *args, as_user=None):
        master, slave = pty.openpty()
        tty.setraw(slave)
        prefix = ["setpriv", f"--reuid={as_user}", f"--regid={as_user}", "--clear-groups"] if as_user else []
        self.proc = subprocess.Popen([*prefix, BIN, *args, "--script", "-"], stdin=subprocess.PIPE, stdout=slave,
                                     stderr=subprocess.PIPE)
        os.close(slave)
        self.master = master
        self.buf = b""

    def run(self, *lines):
        """Sends lines then a dump; returns every JSON line printed up to that dump."""
        self.proc.stdin.write(("\n".join(lines) + "\ndump\n").encode())
        self.proc.stdin.flush()
        got = []
        while True:
            while b"\n" not in self.buf:
                chunk = os.read(self.master, 65536)
                if not chunk:
                    raise RuntimeError("pairtrace stopped: " + self.proc.stderr.read().decode(errors="replace"))
                self.buf += chunk
            line, self.buf = self.buf.split(b"\n", 1)
            j = json.loads(line)
            got.append(j)
            if "scene" in j:
                return got

    def close(self):
        self.proc.stdin.close()
        code = self.proc.wait(timeout=60)
        os.close(self.master)
        return code


def errors_in(dump):
    return [l for l in dump["log"] if l.startswith("E ")]


def run_once(store, *lines, preexec_fn=None):
    """A whole run over a script file; returns the last dump (None without one) and the exit status."""
    with tempfile.NamedTemporaryFile("w", suffix=".pts", delete=False) as f:
        f.write("\n".join(lines) + "\ndump\n")
    p = subprocess.run([BIN, "--store", store, "--script", f.name], capture_output=True, timeout=20,
                       preexec_fn=preexec_fn)
    os.unlink(f.name)
    out = [json.loads(l) for l in p.stdout.decode().splitlines() if l.strip()]
    return (out[-1] if out else None), p.returncode


def sh(*cmd):
    subprocess.run(cmd, check=True, capture_output=True)


def temporaries(store):
    """Temporary files beside the store (FILE.tmp of older versions, FILE.tmp.SUFFIX now)."""
    return glob.glob(glob.escape(store) + ".tmp*")


# ---- saves that cannot be written ----

class WriteFault:
    """name, why (text the error line must hold); break_it / repair act on the folder."""
    needs_root = False
    has_previous = True

    def __init__(self, root):
        self.dir = os.path.join(root, self.name.replace(" ", "-"))
        os.makedirs(self.dir)
        self.store = os.path.join(self.dir, "progress.store")

    def break_it(self):
        pass

    def repair(self):
        pass

    def cleanup(self):
        pass


class FullDisk(WriteFault):
    name = "full disk (16 KiB tmpfs)"
    why = "No space left on device"
    needs_root = True

    def __init__(self, root):
        super().__init__(root)
        sh("mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", self.dir)
        self.mounted = True

    def break_it(self):
        fd = os.open(os.path.join(self.dir, "filler"), os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(fd, b"x" * 512) > 0:
                pass
        except OSError:
            pass
        os.close(fd)
        # Not even a store's first byte may fit.
        fd = os.open(os.path.join(self.dir, "probe"), os.O_WRONLY | os.O_CREAT)
        try:
            os.write(fd, b"x")
            room = True
        except OSError:
            room = False
        os.close(fd)
        os.unlink(os.path.join(self.dir, "probe"))
        if room:
            raise RuntimeError("the tmpfs still had room")

    def repair(self):
        os.unlink(os.path.join(self.dir, "filler"))

    def cleanup(self):
        subprocess.run(["umount", self.dir])


class ReadOnlyMount(WriteFault):
    name = "read-only folder (ro bind mount)"
    why = "Read-only file system"
    needs_root = True

    def break_it(self):
        sh("mount", "--bind", self.dir, self.dir)
        sh("mount", "-o", "remount,ro,bind", self.dir)

    def repair(self):
        sh("mount", "-o", "remount,rw,bind", self.dir)

    def cleanup(self):
        subprocess.run(["umount", self.dir], capture_output=True)


class ReadOnlyChmod(WriteFault):
    name = "read-only folder (chmod 555)"
    why = "Permission denied"

    def break_it(self):
        os.chmod(self.dir, 0o555)

    def repair(self):
        os.chmod(self.dir, 0o755)

    cleanup = repair


class ImmutableFile(WriteFault):
    name = "immutable store file (chattr +i)"
    why = "Operation not permitted"
    needs_root = True

    def break_it(self):
        sh("chattr", "+i", self.store)

    def repair(self):
        sh("chattr", "-i", self.store)

    def cleanup(self):
        subprocess.run(["chattr", "-i", self.store], capture_output=True)


class MissingFolder(WriteFault):
    name = "folder that does not exist"
    why = "No such file or directory"
    has_previous = False

    def __init__(self, root):
        super().__init__(root)
        os.rmdir(self.dir)

    def repair(self):
        os.makedirs(self.dir)


def write_fault_case(cls, root):
    if cls.needs_root and not IS_ROOT:
        results.append((cls.name, "SKIPPED: needs root for mount/chattr"))
        return
    if cls is ReadOnlyChmod and IS_ROOT:
        results.append((cls.name, "SKIPPED: root writes through chmod; the ro mount case stands in"))
        return
    try:
        case = cls(root)
    except subprocess.CalledProcessError as e:
        results.append((cls.name, f"SKIPPED: cannot set up ({e.stderr.decode().strip()})"))
        return
    name = case.name
    before = None
    try:
        if case.has_previous:
            d, _ = run_once(case.store, "set TOTAL_COIN 5")
            if errors_in(d):
                raise RuntimeError(f"the first save failed: {errors_in(d)}")
            before = open(case.store, "rb").read()
        case.break_it()
        s = Session("--store", case.store)
        # While the fault lasts: one error line, values in memory, the old file whole.
        d = s.run("set TOTAL_COIN 7", "set COUNT_DONE 3")[-1]
        errs = errors_in(d)
        if len(errs) != 1 or case.why not in errs[0] or "cannot save" not in errs[0]:
            fail(name, f"expected one error line with '{case.why}', got {errs}")
        if d["store"].get("TOTAL_COIN") != 7 or d["store"].get("COUNT_DONE") != 3:
            fail(name, f"values not kept in memory: {d['store']}")
        if "COULD NOT BE SAVED" not in d.get("notice", ""):
            fail(name, f"no notice on screen while saves fail: {d.get('notice')!r}")
        now = open(case.store, "rb").read() if os.path.exists(case.store) else None
        if now != before:
            fail(name, f"the previous file changed: {before!r} -> {now!r}")
        if temporaries(case.store):
            fail(name, f"a temporary file was left: {temporaries(case.store)}")
        # The game plays on: a level is solved and paid, with no second error line.
        d = s.run("load GameScene", "click Requests.btnClose", "trace good", "wait 3")[-1]
        if errors_in(d):
            fail(name, f"more error lines in the same failing streak: {errors_in(d)}")
        if d["store"].get("CURRENT_LEVEL_0") != 1 or d["store"].get("TOTAL_COIN") != 12:
            fail(name, f"play did not go on: {d['store']}")
        # Fault gone: the next write saves everything in memory.
        case.repair()
        d = s.run("set GAME_TYPE 0")[-1]
        if not any("saved to" in l and "again" in l for l in d["log"]):
            fail(name, f"no recovery line: {d['log']}")
        if "notice" in d:
            fail(name, f"the notice stayed after a save landed: {d['notice']!r}")
        code = s.close()
        saved = parse_store(case.store)
        want = {"TOTAL_COIN": 12, "COUNT_DONE": 4, "CURRENT_LEVEL_0": 1, "GAME_TYPE": 0}
        if saved is None or any(saved.get(k) != v for k, v in want.items()):
            fail(name, f"after the fault the file holds {saved}, expected {want}")
        if code != 0:
            fail(name, f"exit status {code}")
        results.append((name, f"error line: {errs[0] if errs else '-'}"))
    finally:
        case.cleanup()


# ---- damaged store files ----

HEAD = b"pairtrace-store 1\n"
RNG = __import__("random").Random(5)
DAMAGED = [
    ("garbage text", b"hello, this is not ours\n"),
    ("truncated mid-line", HEAD + b"TOTAL_COIN=40\nCURRENT_LEVEL_0=3\nCOUNT_D"),
    ("truncated before the end line", HEAD + b"TOTAL_COIN=40\nCURRENT_LEVEL_0=3\n"),
    ("empty", b""),
    ("binary", bytes(RNG.randrange(256) for _ in range(3000))),
    ("binary after a good head", HEAD + b"TOTAL_COIN=40\n\x00\xff\xfe\x00=\x01\nend\n"),
    ("huge (8 MiB)", HEAD + b"TOTAL_COIN=40\n" + b"PAD=1\n" * ((8 << 20) // 6)),
]


def damaged_case(root, name, data):
    d0 = os.path.join(root, "damaged-" + name.split(" ")[0] + str(len(data)))
    os.makedirs(d0)
    store = os.path.join(d0, "progress.store")
    open(store, "wb").write(data)
    d, code = run_once(store, "set GAME_TYPE 1")
    errs = errors_in(d)
    aside = store + ".damaged"
    if len(errs) != 1 or "is damaged" not in errs[0] or ("kept as " + aside) not in errs[0]:
        fail(name, f"expected one error line naming {aside}, got {errs}")
    if not os.path.exists(aside) or open(aside, "rb").read() != data:
        size = os.path.getsize(aside) if os.path.exists(aside) else None
        fail(name, f"the kept copy is not the file's bytes ({size} of {len(data)} bytes)")
    saved = parse_store(store)
    if saved is None or saved.get("GAME_TYPE") != 1:
        fail(name, f"the new store was not written: {saved}")
    if data.startswith(HEAD + b"TOTAL_COIN=40\n") and (saved or {}).get("TOTAL_COIN") != 40:
        fail(name, f"a value that could be read was dropped: {saved}")
    if code != 0:
        fail(name, f"exit status {code}")
    results.append((name, f"{errs[0][:110] if errs else '-'}..."))


def unreadable_cases(root):
    """A store that cannot be read at all is neither kept aside nor written over."""
    cases = [("store path is a folder", "it is a folder")]
    if not IS_ROOT:
        cases.append(("unreadable store (chmod 000)", "Permission denied"))
    else:
        results.append(("unreadable store (chmod 000)", "SKIPPED: root reads through chmod"))
    for name, why in cases:
        d0 = os.path.join(root, "unreadable-" + str(len(results)))
        os.makedirs(d0)
        store = os.path.join(d0, "progress.store")
        if why == "it is a folder":
            os.makedirs(store)
            before = None
        else:
            open(store, "wb").write(HEAD + b"TOTAL_COIN=40\nend\n")
            os.chmod(store, 0)
            before = HEAD + b"TOTAL_COIN=40\nend\n"
        d, code = run_once(store, "set TOTAL_COIN 7")
        errs = errors_in(d)
        if len(errs) != 1 or why not in errs[0] or "will not be saved" not in errs[0]:
            fail(name, f"expected one error line with '{why}', got {errs}")
        if d["store"].get("TOTAL_COIN") != 7:
            fail(name, f"the game lost its value in memory: {d['store']}")
        if before is not None:
            os.chmod(store, 0o644)
            if open(store, "rb").read() != before:
                fail(name, "the unreadable file was written over")
        if temporaries(store) or os.path.exists(store + ".damaged"):
            fail(name, "files were left beside it")
        results.append((name, errs[0] if errs else "-"))


def stale_temporary(root):
    """A temporary file left by a crash is not a problem: the store loads, the next save works."""
    name = "temporary file left by a crash"
    d0 = os.path.join(root, "stale-tmp")
    os.makedirs(d0)
    store = os.path.join(d0, "progress.store")
    open(store, "wb").write(HEAD + b"TOTAL_COIN=40\nend\n")
    open(store + ".tmp", "wb").write(HEAD + b"TOTAL_CO")
    d, code = run_once(store, "set GAME_TYPE 2")
    if errors_in(d) or d["store"].get("TOTAL_COIN") != 40:
        fail(name, f"errors {errors_in(d)}, store {d['store']}")
    if parse_store(store) != {"TOTAL_COIN": 40, "GAME_TYPE": 2} or temporaries(store):
        fail(name, f"after a save the folder holds {os.listdir(d0)}, store {parse_store(store)}")
    results.append((name, "loads clean; the next save replaces the temporary file"))


def two_copies(root):
    """A second copy on the same store while the first plays: refused the lock, it says so
    in one error line, plays on in memory and writes nothing; the first loses nothing."""
    name = "two copies on one store"
    d0 = os.path.join(root, "two-copies")
    os.makedirs(d0)
    store = os.path.join(d0, "progress.store")
    first = Session("--store", store)
    d = first.run("load HomeScene")[-1]
    if errors_in(d):
        fail(name, f"the first copy logged errors: {errors_in(d)}")
    before = open(store, "rb").read() if os.path.exists(store) else None
    d, code = run_once(store, "set CURRENT_LEVEL_0 1", "load GameScene", "trace go", "wait 2.5")
    errs = errors_in(d)
    if len(errs) != 1 or "in use by another copy" not in errs[0]:
        fail(name, f"expected one error line about the other copy, got {errs}")
    if d["store"].get("CURRENT_LEVEL_0") != 2 or d["store"].get("TOTAL_COIN") != 5:
        fail(name, f"the second copy did not play on in memory: {d['store']}")
    if code != 0:
        fail(name, f"the second copy's exit status is {code}")
    now = open(store, "rb").read() if os.path.exists(store) else None
    if now != before:
        fail(name, f"the second copy wrote the store: {before!r} -> {now!r}")
    d = first.run("set TOTAL_COIN 100")[-1]
    if errors_in(d):
        fail(name, f"the first copy logged errors: {errors_in(d)}")
    first.close()
    saved = parse_store(store)
    if saved is None or saved.get("TOTAL_COIN") != 100 or "CURRENT_LEVEL_0" in saved:
        fail(name, f"the store holds {saved}; expected the first copy's TOTAL_COIN=100 only")
    # The first copy gone, the store is free for the next one.
    d, _ = run_once(store, "set GAME_TYPE 1")
    if errors_in(d) or (parse_store(store) or {}).get("GAME_TYPE") != 1:
        fail(name, f"the next run did not take the store: {errors_in(d)}, {parse_store(store)}")
    results.append((name, errs[0][:110] if errs else "-"))


def planted_temporaries(root):
    """Whatever sits at the old fixed temporary name is neither written through nor waited on."""
    for kind in ("symlink", "fifo", "folder"):
        name = f"{kind} planted at FILE.tmp"
        d0 = os.path.join(root, "planted-" + kind)
        os.makedirs(d0)
        store = os.path.join(d0, "p.store")
        victim = os.path.join(d0, "victim")
        open(victim, "w").write("precious\n")
        if kind == "symlink":
            os.symlink(victim, store + ".tmp")
        elif kind == "fifo":
            os.mkfifo(store + ".tmp")
        else:
            os.mkdir(store + ".tmp")
        try:
            d, code = run_once(store, "set TOTAL_COIN 5")
        except subprocess.TimeoutExpired:
            fail(name, "the save hung")
            continue
        if errors_in(d) or code != 0:
            fail(name, f"exit status {code}, errors {errors_in(d)}")
        if open(victim).read() != "precious\n":
            fail(name, f"the link's target was overwritten: {open(victim).read()!r}")
        if (parse_store(store) or {}).get("TOTAL_COIN") != 5:
            fail(name, f"the store was not saved: {parse_store(store)}")
        if not os.path.lexists(store + ".tmp"):
            fail(name, "the planted file, not ours, was removed")
        results.append((name, "skipped; the store saved beside it"))


def foreign_formats(root):
    """CRLF line ends read as LF; a newer program's store is refused by name and kept as it is."""
    d0 = os.path.join(root, "formats")
    os.makedirs(d0)
    crlf = os.path.join(d0, "crlf.store")
    open(crlf, "wb").write(b"pairtrace-store 1\r\nTOTAL_COIN=40\r\nCURRENT_LEVEL_0=3\r\nend\r\n")
    d, code = run_once(crlf, "set GAME_TYPE 1")
    if errors_in(d) or d["store"].get("TOTAL_COIN") != 40 or d["store"].get("CURRENT_LEVEL_0") != 3:
        fail("CRLF store", f"errors {errors_in(d)}, store {d['store']}")
    results.append(("CRLF line ends", "read as LF"))

    newer = os.path.join(d0, "newer.store")
    data = b"pairtrace-store 2\nTOTAL_COIN=40\nSOMETHING_NEW=x\nend\n"
    open(newer, "wb").write(data)
    d, code = run_once(newer, "set TOTAL_COIN 7")
    errs = errors_in(d)
    if len(errs) != 1 or "store version 2" not in errs[0] or "kept as it is" not in errs[0]:
        fail("store version 2", f"expected one error line naming the version, got {errs}")
    if open(newer, "rb").read() != data or glob.glob(glob.escape(newer) + ".damaged*"):
        fail("store version 2", f"the file was changed or kept aside: {os.listdir(d0)}")
    if code != 0:
        fail("store version 2", f"exit status {code}")
    results.append(("store version 2", errs[0][:110] if errs else "-"))


# ---- faults that a copy meets once and must not save through ----

NOBODY = 65534


def unusable_locks(root):
    """FILE.lock there but unusable: neither of two copies saves (the later one would wipe the
    earlier one's progress); each says so in one error line and on screen."""
    def planted(kind, lock, d0):
        if kind == "folder":
            os.makedirs(lock)
        elif kind == "fifo":
            os.mkfifo(lock)
        elif kind == "symlink":
            open(os.path.join(d0, "elsewhere"), "w").close()
            os.symlink(os.path.join(d0, "elsewhere"), lock)
        else:
            open(lock, "w").close()
            os.chmod(lock, 0 if kind == "mode 000" else 0o600)
            if kind == "mode 000":
                os.chown(lock, NOBODY, NOBODY)

    # Root opens anything: the permission cases run the copies as nobody (the other user's
    # file is then root's).
    for kind, user in (("folder", None), ("fifo", None), ("symlink", None), ("mode 000", NOBODY),
                       ("another user's 0600", NOBODY)):
        name = f"lock file: {kind}"
        if user is not None and not IS_ROOT:
            results.append((name, "SKIPPED: needs root to run the copies as another user"))
            continue
        d0 = os.path.join(root, "lock-" + kind.replace(" ", "-").replace("'", ""))
        os.makedirs(d0)
        store = os.path.join(d0, "progress.store")
        open(store, "wb").write(HEAD + b"TOTAL_COIN=40\nend\n")
        before = open(store, "rb").read()
        planted(kind, store + ".lock", d0)
        if user is not None:
            os.chmod(root, 0o755)
            os.chown(d0, user, user)
            os.chown(store, user, user)
        first, second = Session("--store", store, as_user=user), Session("--store", store, as_user=user)
        try:
            for who, s, coins in (("first", first, "7"), ("second", second, "9")):
                d = s.run("set TOTAL_COIN " + coins)[-1]
                errs = errors_in(d)
                if len(errs) != 1 or "cannot lock" not in errs[0] or "without saving" not in errs[0]:
                    fail(name, f"{who} copy: expected one error line about the lock, got {errs}")
                if "LOCK FILE CANNOT BE USED" not in d.get("notice", ""):
                    fail(name, f"{who} copy: no notice on screen: {d.get('notice')!r}")
                if d["store"].get("TOTAL_COIN") != int(coins):
                    fail(name, f"{who} copy did not play on in memory: {d['store']}")
        finally:
            codes = first.close(), second.close()
        if open(store, "rb").read() != before or temporaries(store):
            fail(name, f"a copy saved: {open(store, 'rb').read()!r}, {temporaries(store)}")
        if kind == "symlink" and open(os.path.join(d0, "elsewhere"), "rb").read():
            fail(name, "the link's target was written")
        if codes != (0, 0):
            fail(name, f"exit statuses {codes}")
        results.append((name, errs[0][:110] if errs else "-"))


def file_size_limit(root):
    """ulimit -f 0: the save fails with an error line and a notice; the game is not killed."""
    import resource
    name = "file size limit 0 (ulimit -f 0)"
    d0 = os.path.join(root, "fsize")
    os.makedirs(d0)
    store = os.path.join(d0, "progress.store")
    d, code = run_once(store, "set TOTAL_COIN 5",
                       preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0)))
    if d is None or code != 0:
        fail(name, f"the game did not finish: status {code}")
        results.append((name, f"status {code}"))
        return
    errs = errors_in(d)
    if len(errs) != 1 or "cannot save" not in errs[0] or "COULD NOT BE SAVED" not in d.get("notice", ""):
        fail(name, f"expected one error line and the notice, got {errs}, {d.get('notice')!r}")
    if os.path.exists(store) or temporaries(store):
        fail(name, f"files were left: {os.listdir(d0)}")
    results.append((name, errs[0][:110] if errs else "-"))


def retry_at_exit(root):
    """A save that failed is tried again at exit, with no change after the fault is gone."""
    name = "failed save retried at exit"
    d0 = os.path.join(root, "retry-exit")
    store = os.path.join(d0, "progress.store")
    s = Session("--store", store)
    d = s.run("set TOTAL_COIN 9")[-1]
    if not errors_in(d):
        fail(name, "the save into a missing folder did not fail")
    os.makedirs(d0)
    code = s.close()
    if (parse_store(store) or {}).get("TOTAL_COIN") != 9 or code != 0:
        fail(name, f"after exit the store holds {parse_store(store)} (status {code})")
    results.append((name, f"saved at exit: {parse_store(store)}"))


def symlinked_store(root):
    """A store that is a link: nothing read, written or kept aside; the target untouched."""
    name = "store is a symbolic link"
    d0 = os.path.join(root, "symlinked")
    os.makedirs(d0)
    target, store = os.path.join(d0, "target"), os.path.join(d0, "progress.store")
    open(target, "wb").write(HEAD + b"TOTAL_COIN=40\nend\n")
    os.chmod(target, 0o600)
    os.symlink(target, store)
    for script in (("set TOTAL_COIN 7",), ("set TOTAL_COIN 7", "load GameScene")):
        d, code = run_once(store, *script)
        errs = errors_in(d)
        if len(errs) != 1 or "symbolic link" not in errs[0]:
            fail(name, f"expected one error line about the link, got {errs}")
        if "FILE CANNOT BE USED" not in d.get("notice", "") or d["store"].get("TOTAL_COIN") != 7:
            fail(name, f"notice {d.get('notice')!r}, values {d['store']}")
        if (not os.path.islink(store) or open(target, "rb").read() != HEAD + b"TOTAL_COIN=40\nend\n"
                or sorted(os.listdir(d0)) != ["progress.store", "progress.store.lock", "target"]):
            fail(name, f"the folder holds {sorted(os.listdir(d0))}, link {os.path.islink(store)}")
    results.append((name, errs[0][:110] if errs else "-"))


def damaged_keeps_mode(root):
    """A damaged file kept aside is as private as it was."""
    name = "damaged copy keeps the file's mode"
    d0 = os.path.join(root, "damaged-mode")
    os.makedirs(d0)
    store = os.path.join(d0, "progress.store")
    open(store, "wb").write(b"not ours\n")
    os.chmod(store, 0o600)
    run_once(store, "set GAME_TYPE 1")
    mode = os.stat(store + ".damaged").st_mode & 0o777 if os.path.exists(store + ".damaged") else None
    if mode != 0o600:
        fail(name, f"the damaged copy's mode is {mode and oct(mode)}, the file's was 0o600")
    results.append((name, f"mode {mode and oct(mode)}"))


def no_home(root):
    """Neither XDG_DATA_HOME nor HOME: the window names --store and stops; nothing is made here."""
    name = "no XDG_DATA_HOME, no HOME"
    window = os.path.join(os.path.dirname(os.path.abspath(BIN)), "pairtrace-window")
    if not os.path.exists(window):
        results.append((name, "SKIPPED: no pairtrace-window beside the driver"))
        return
    d0 = os.path.join(root, "no-home")
    os.makedirs(d0)
    env = {k: v for k, v in os.environ.items() if k not in ("HOME", "XDG_DATA_HOME")}
    for prog in (window, os.path.abspath(BIN)):
        p = subprocess.run([prog], cwd=d0, env=env, capture_output=True, timeout=20)
        err = p.stderr.decode()
        if p.returncode != 2 or "--store" not in err or os.listdir(d0):
            fail(name, f"{os.path.basename(prog)}: status {p.returncode}, {err.strip()!r}, made {os.listdir(d0)}")
    results.append((name, err.strip()[:110]))


def main():
    root = tempfile.mkdtemp(prefix="pairtrace-faults-")
    try:
        for cls in (FullDisk, ReadOnlyMount, ReadOnlyChmod, ImmutableFile, MissingFolder):
            write_fault_case(cls, root)
        for name, data in DAMAGED:
            damaged_case(root, name, data)
        unreadable_cases(root)
        stale_temporary(root)
        two_copies(root)
        planted_temporaries(root)
        foreign_formats(root)
        unusable_locks(root)
        file_size_limit(root)
        retry_at_exit(root)
        symlinked_store(root)
        damaged_keeps_mode(root)
        no_home(root)
    finally:
        for dirpath, dirnames, _ in os.walk(root):
            for dn in dirnames:
                os.chmod(os.path.join(dirpath, dn), 0o755)
        shutil.rmtree(root, ignore_errors=True)
    for name, outcome in results:
        print(f"  {name:40} {outcome}")
    for f in failures:
        print("FAIL " + f)
    print(f"{len(results)} cases, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
