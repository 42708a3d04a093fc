#!/usr/bin/env python3
"""Where a wasm file's bytes go: by section, by function (with a names section, which
`--profiling-funcs` keeps), by group of functions, and by data segment.

usage: wasm_size.py FILE.wasm [--top N]

Sizes are raw bytes in the file; the gzip column compresses each group's bytes on their
own, which is only a guide (the whole file compresses better than its parts).
"""
import re
import sys
import zlib

SECTIONS = {0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory", 6: "global",
            7: "export", 8: "start", 9: "elem", 10: "code", 11: "data", 12: "datacount"}


def leb(b, i):
    v = shift = 0
    while True:
        x = b[i]
        i += 1
        v |= (x & 0x7F) << shift
        shift += 7
        if x < 0x80:
            return v, i


def name_at(b, i):
    n, i = leb(b, i)
    return b[i:i + n].decode("utf-8", "replace"), i + n


def parse(b):
    assert b[:4] == b"\0asm", "not a wasm file"
    i = 8
    sections, imports, bodies, names, data = [], 0, [], {}, []
    while i < len(b):
        sid = b[i]
        size, j = leb(b, i + 1)
        end = j + size
        label = SECTIONS.get(sid, str(sid))
        if sid == 0:
            cname, k = name_at(b, j)
            label = "custom " + cname
            if cname == "name":
                while k < end:
                    sub = b[k]
                    ssize, k2 = leb(b, k + 1)
                    if sub == 1:
                        cnt, m = leb(b, k2)
                        for _ in range(cnt):
                            idx, m = leb(b, m)
                            nm, m = name_at(b, m)
                            names[idx] = nm
                    k = k2 + ssize
        elif sid == 2:
            cnt, k = leb(b, j)
            for _ in range(cnt):
                _, k = name_at(b, k)
                _, k = name_at(b, k)
                kind = b[k]
                k += 1
                if kind == 0:
                    imports += 1
                    _, k = leb(b, k)
                elif kind == 1:
                    k += 1
                    flags, k = leb(b, k)
                    _, k = leb(b, k)
                    if flags & 1:
                        _, k = leb(b, k)
                elif kind == 2:
                    flags, k = leb(b, k)
                    _, k = leb(b, k)
                    if flags & 1:
                        _, k = leb(b, k)
                else:
                    k += 2
        elif sid == 10:
            cnt, k = leb(b, j)
            for _ in range(cnt):
                bsize, k2 = leb(b, k)
                bodies.append((k, k2 + bsize))
                k = k2 + bsize
        elif sid == 11:
            cnt, k = leb(b, j)
            for _ in range(cnt):
                flag, k = leb(b, k)
                if flag in (0, 2):
                    if flag == 2:
                        _, k = leb(b, k)
                    while b[k] != 0x0B:  # the offset expression
                        k += 1
                    k += 1
                dsize, k = leb(b, k)
                data.append((k, k + dsize))
                k += dsize
        sections.append((label, i, end))
        i = end
    return sections, imports, bodies, names, data


GROUPS = [
    ("libc++ iostreams/locale", r"std::__2::(basic_(i|o)?stream|basic_ios|ios_base|locale|ctype|num_put|num_get|"
                                r"codecvt|moneypunct|money_|time_|messages|collate|numpunct|__num_|basic_streambuf|"
                                r"basic_stringbuf|__stdinbuf|__stdoutbuf|ios_base)"),
    ("libc++ strings", r"std::__2::basic_string|std::__2::to_string|char_traits"),
    ("libc++ containers/algorithms", r"std::__2::(vector|__tree|map|set|__hash|unordered|__split_buffer|deque|"
                                     r"__sort|sort|function|__function|__insertion|__introsort|optional|variant|"
                                     r"shared_ptr|__shared|unique_ptr|allocator|pair|__pop_heap|__sift)"),
    ("libc++ other", r"std::|__cxa|__cxx|operator new|operator delete|typeinfo|vtable|__dynamic_cast|"
                     r"__class_type|__si_class|__vmi_class|__base_class"),
    ("libc / emmalloc / compiler-rt", r"^(_?_?[a-z0-9_]+|\$[a-z_]+|emmalloc.*|dlmalloc.*|__.*)$"),
]


def group_of(name):
    if name.startswith("pt::") or "(anonymous namespace)" in name and "pt::" in name:
        return "game code (pt::)"
    for g, rx in GROUPS:
        if re.search(rx, name):
            return g
    return "other"


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    top = int(args[args.index("--top") + 1]) if "--top" in args else 40
    path = args[0]
    b = open(path, "rb").read()
    sections, imports, bodies, names, data = parse(b)
    print(f"{path}: {len(b)} B raw, {len(zlib.compress(b, 9))} B zlib-9")
    print("\nby section:")
    for label, s, e in sections:
        print(f"  {label:<28} {e - s:>9} B  {len(zlib.compress(b[s:e], 9)):>8} B zlib")
    funcs = []
    for n, (s, e) in enumerate(bodies):
        funcs.append((e - s, names.get(imports + n, f"func[{imports + n}]"), s, e))
    if not names:
        print("\n(no names section: link with --profiling-funcs for a breakdown by function)")
    groups = {}
    for size, nm, s, e in funcs:
        g = groups.setdefault(group_of(nm), [0, 0, bytearray()])
        g[0] += size
        g[1] += 1
        g[2] += b[s:e]
    print("\ncode by group:")
    for g, (size, cnt, raw) in sorted(groups.items(), key=lambda kv: -kv[1][0]):
        print(f"  {g:<32} {size:>9} B in {cnt:>5} functions  {len(zlib.compress(bytes(raw), 9)):>8} B zlib alone")
    print(f"\nlargest {top} functions:")
    for size, nm, _, _ in sorted(funcs, reverse=True)[:top]:
        print(f"  {size:>7} B  {nm[:150]}")
    print("\ndata segments:")
    for n, (s, e) in enumerate(data):
        seg = b[s:e]
        text = re.sub(rb"[^ -~]", b".", seg[:70]).decode()
        print(f"  [{n:>2}] {e - s:>8} B  {len(zlib.compress(seg, 9)):>7} B zlib  {text}")


if __name__ == "__main__":
    main()
