#!/usr/bin/env python3
"""Copies the input files of the end-to-end cases into the seed folders.

Every `=== file NAME` body of tests/e2e/cases/*.case (with `file+` appended
and the [noeol], [escaped] and [repeat=N] flags applied as run_case applies
them) becomes a seed: Java files for file_pass and java_structure, the
bodies of their javadoc comments for javadoc_roundtrip, other files
(response files) for response_tokenizer. Bodies larger than 4 KiB are left
out, and a seed is written only once per content. Run it from anywhere;
it only adds files named after their case file.
"""
import hashlib
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
CASES = ROOT / "tests" / "e2e" / "cases"
SEEDS = ROOT / "fuzz" / "seeds"
MAX_SEED = 4096


def unescape(body):
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c == 0x5C and i + 1 < len(body):  # backslash
            n = chr(body[i + 1])
            if n == "x" and i + 3 < len(body):
                out.append(int(body[i + 2:i + 4], 16))
                i += 4
                continue
            out.extend({"n": b"\n", "r": b"\r", "t": b"\t", "0": b"\0", "\\": b"\\"}.get(n, bytes([c, body[i + 1]])))
            i += 2
            continue
        out.append(c)
        i += 1
    return bytes(out)


def sections(path):
    header = None
    body = bytearray()
    for line in path.read_bytes().splitlines(keepends=True):
        if line.startswith(b"=== "):
            if header is not None:
                yield header, bytes(body)
            header = line[4:].rstrip(b"\n").decode("utf-8", "replace")
            body = bytearray()
        elif header is not None:
            body.extend(line)
    if header is not None:
        yield header, bytes(body)


def files_of(path):
    files = {}
    order = []
    for header, body in sections(path):
        m = re.match(r"(file\+?) (\S+)(?: \[([^\]]*)\])?$", header)
        if header.startswith("case"):
            for name in order:
                yield name, files[name]
            files, order = {}, []
            continue
        if not m:
            continue
        kind, name, flags = m.group(1), m.group(2), (m.group(3) or "").split(",")
        repeat = 1
        if "noeol" in flags and body.endswith(b"\n"):
            body = body[:-1]
        if "escaped" in flags:
            body = unescape(body)
        for f in flags:
            if f.startswith("repeat="):
                repeat = int(f[7:])
        if repeat * len(body) > 4 * MAX_SEED:
            files[name] = None
            continue
        body = body * repeat
        if kind == "file+" and name in files and files[name] is not None:
            files[name] += body
        else:
            files[name] = body
            if name not in order:
                order.append(name)
    for name in order:
        yield name, files[name]


def save(target, stem, data, seen):
    if data is None or len(data) > MAX_SEED:
        return
    digest = hashlib.sha1(data).hexdigest()[:10]
    if (target, digest) in seen:
        return
    seen.add((target, digest))
    folder = SEEDS / target
    folder.mkdir(parents=True, exist_ok=True)
    if not any(p.name.endswith(digest) for p in folder.iterdir()):
        (folder / f"e2e_{stem}_{digest}").write_bytes(data)


def main():
    seen = set()
    for case in sorted(CASES.glob("*.case")):
        stem = case.stem
        for name, data in files_of(case):
            if data is None:
                continue
            if name.endswith(".java"):
                save("file_pass", stem, data, seen)
                save("java_structure", stem, data, seen)
                for m in re.finditer(rb"/\*\*(.*?)\*/", data, re.S):
                    save("javadoc_roundtrip", stem, m.group(1).replace(b"\r", b""), seen)
            else:
                save("response_tokenizer", stem, data, seen)


if __name__ == "__main__":
    main()
