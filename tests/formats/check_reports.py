#!/usr/bin/env python3
"""Checks the machine-readable reports against their consumers.

usage: check_reports.py FERRULE CASES_DIR [--corpus DIR] [--validator CMD]

For every end-to-end case that it can replay (no pipes, permissions,
links, "-format" or "-diff" of its own or file named twice), in a scratch
copy of the case's inputs:
  - "-format sarif" with the case's own arguments: for every file that the
    rewrite changed, the SARIF fixes for that file (each replacement once)
    applied to the original bytes, with the carriage returns then dropped as
    the rewrite drops them (and, with "-keeplineends", every line end
    written as CR LF in a file whose first line end is one; with "-layout
    keep", nothing dropped at all), give exactly the rewritten bytes, and
    the keep layout makes no layout note; a file that
    got fixes but was not rewritten must be one the log reports as failed,
    or a check-only run;
  - "-format gnu -checkonly": every line matches the compiler form;
  - "-format checkstyle -checkonly": xmllint reads the document;
  - every finding of the three formats is where it says: the declaration's
    name at its line and column, or the tag's "@", or a comment's "/".
  - the partial fingerprints of the SARIF results ("ferruleKeyHash/v1")
    are the same, result for result, when three lines are put at the top
    of every .java input (its findings then stand three lines lower), and
    no two results of a file share one.
With --corpus, the .java files below DIR (sorted) are checked the same way,
named with "-f" in one run, in each layout. With --validator, every SARIF log is handed to that
command (e.g. "npx sarif-multitool validate"), which must report no error.
Exits 1 after printing every failure, 0 when all hold.
"""

import base64
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

GNU_LINE = re.compile(rb'^(.+):(\d+):(\d+): warning: (.*) \[([a-z-]+)\]$')
TAG_KINDS = {"tag-not-standard", "tag-repeated", "tag-empty", "at-followed-by-space"}
failures = []


def fail(where, what):
    failures.append("%s: %s" % (where, what))


def unescape(body):
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c == 0x5c and i + 1 < len(body):
            n = body[i + 1]
            simple = {ord('n'): 10, ord('r'): 13, ord('t'): 9, ord('0'): 0, 0x5c: 0x5c}
            if n in simple:
                out.append(simple[n])
                i += 2
                continue
            if n == ord('x'):
                out.append(int(body[i + 2:i + 4], 16))
                i += 4
                continue
        out.append(c)
        i += 1
    return bytes(out)


def load_cases(path):
    """The cases of a case file: lists of (kind, words, body bytes)."""
    cases, current, section = [], None, None

    def finish():
        if section is None:
            return
        kind, words, flags, body = section
        if "noeol" in flags and body.endswith(b"\n"):
            body = body[:-1]
        if "escaped" in flags:
            body = unescape(body)
        for f in flags:
            if f.startswith("repeat="):
                body = body * int(f[7:])
        current.append((kind, words, body))

    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    for i, line in enumerate(lines):
        last = i == len(lines) - 1
        if line.startswith(b"=== "):
            finish()
            section = None
            header = line[4:]
            flags = []
            m = re.match(rb"^(.*) \[([^\]]*)\]$", header)
            if m:
                header, flags = m.group(1), m.group(2).decode().split(",")
            words = header.split(b" ")
            kind = words[0].decode()
            if kind == "case" or current is None:
                current = []
                cases.append(current)
                if kind == "case":
                    continue
            section = [kind, words[1:], flags, b""]
        elif section is not None and not (last and line == b""):
            section[3] += line + b"\n"
    finish()
    return cases


def loaded(data):
    """The text as ferrule loads it: a carriage return that no line feed
    follows ends its line."""
    return re.sub(rb"\r+(?!\n)", lambda m: b"\n" * len(m.group(0)), data)


# The text last split into lines, and its lines. The text itself is kept
# and compared by identity: an id() alone may be reused by another text of
# the same length once the first is freed.
_lines_of = [None, None]


def byte_at(data, line, column):
    """The rest of the text from 1-based line and byte column, carriage
    returns not counted."""
    if _lines_of[0] is not data:
        _lines_of[0] = data
        _lines_of[1] = loaded(data).split(b"\n")
    lines = _lines_of[1]
    if line < 1 or line > len(lines):
        return None
    text = lines[line - 1].replace(b"\r", b"")
    if column < 1 or column > len(text) + 1:
        return None
    return text[column - 1:]


def check_position(where, data, line, column, kind, declaration):
    at = byte_at(data, line, column)
    if at is None:
        fail(where, "no line %d column %d" % (line, column))
        return
    first_name = declaration.split(b", ")[0]
    if kind in TAG_KINDS:
        ok = at.startswith(b"@")
    elif kind in ("fixme-count", "comment-layout", "comment-misplaced"):
        ok = at.startswith(b"/") or at.startswith(first_name)
    else:
        ok = at.startswith(first_name) and not re.match(rb"[A-Za-z0-9_$]", at[len(first_name):len(first_name) + 1])
    if not ok:
        fail(where, "%s of %r at %d:%d points at %r" % (kind, declaration, line, column, at[:20]))


def run(ferrule, args, cwd):
    return subprocess.run([ferrule] + args, cwd=cwd, capture_output=True)


def apply_fixes(data, replacements):
    """`data` with the replacements applied, from the last offset back."""
    for offset, length, content in sorted(replacements, key=lambda r: (r[0], r[1]), reverse=True):
        data = data[:offset] + content + data[offset + length:]
    return data


def kept_crlf(data):
    """Whether "-keeplineends" writes `data` with CR LF: its first line
    end, as loaded, is one."""
    feed = loaded(data).find(b"\n")
    return feed > 0 and loaded(data)[feed - 1:feed] == b"\r"


def keeps_bytes(args):
    """Whether the run writes "-layout keep": every byte no fix replaces
    stays as stored, line ends included."""
    return any(args[i] == b"-layout" and args[i + 1] == b"keep" for i in range(len(args) - 1))


def check_sarif(where, log_bytes, originals, afters, root, check_only, sarif_logs,
                keep_line_ends=False, keep_bytes=False):
    try:
        log = json.loads(log_bytes.decode("utf-8"))
    except ValueError as e:
        fail(where, "the SARIF log is not JSON: %s" % e)
        return
    sarif_logs.append(log_bytes)
    run_ = log["runs"][0]
    failed = set()
    for n in run_["invocations"][0]["toolExecutionNotifications"]:
        failed.add(n["locations"][0]["physicalLocation"]["artifactLocation"]["uri"])
    fixes = {}
    for r in run_["results"]:
        if keep_bytes and r["ruleId"] == "comment-layout":
            fail(where, "a layout note in the keep layout, which touches no comment without a finding")
        loc = r["locations"][0]["physicalLocation"]
        uri = loc["artifactLocation"]["uri"]
        path = os.path.join(root, uri)
        if uri not in originals:
            fail(where, "a result for %s, which is no input" % uri)
            continue
        region = loc.get("region")
        if region:
            # Code point columns back to byte columns on that line.
            text = loaded(originals[uri]).split(b"\n")[region["startLine"] - 1].replace(b"\r", b"")
            column = len(text.decode("utf-8", "surrogateescape")[:region["startColumn"] - 1].encode("utf-8", "surrogateescape")) + 1
            declaration = r["message"]["text"].split(": ")[0].encode("utf-8", "surrogateescape")
            check_position(where + " sarif", originals[uri], region["startLine"], column, r["ruleId"], declaration)
        for fix in r.get("fixes", []):
            for change in fix["artifactChanges"]:
                curi = change["artifactLocation"]["uri"]
                for rep in change["replacements"]:
                    content = rep["insertedContent"]
                    if "text" in content:
                        data = content["text"].encode("utf-8")
                    else:
                        data = base64.b64decode(content["binary"])
                    region = rep["deletedRegion"]
                    fixes.setdefault(curi, set()).add((region["byteOffset"], region["byteLength"], data))
    for uri, original in originals.items():
        after = afters.get(uri)
        if uri in failed or after is None or check_only:
            continue  # failed, removed by the run (a leftover), or not rewritten
        if after == original and not fixes.get(uri):
            continue  # nothing to rewrite
        # The rewrite's own normalisation: a lone carriage return ends its
        # line, the others go.
        got = loaded(apply_fixes(original, fixes.get(uri, set()))).replace(b"\r", b"")
        if keep_bytes:
            got = apply_fixes(original, fixes.get(uri, set()))  # byte for byte
        elif keep_line_ends and kept_crlf(original):
            got = got.replace(b"\n", b"\r\n")  # the fixes' texts have line feeds
        if got != after:
            fail(where, "the SARIF fixes applied to %s do not give the rewritten file" % uri)


def replayable(case):
    for kind, words, body in case:
        if kind in ("fifo", "chmod", "as-nobody", "symlink", "stdout-to-full"):
            return False
        if b"-format" in body and kind in ("args", "file"):
            return False
    args = [w for kind, words, body in case if kind == "args" for w in body.split(b"\n")[:-1]]
    if b"-diff" in args:
        return False  # the run prints a diff in place of any report (tests/diff)
    names = [args[i + 1] for i in range(len(args) - 1) if args[i] == b"-f"]
    if len(set(names)) != len(names) or any(a.startswith(b"@") for a in args):
        return False
    return bool(names)


def materialize(case, root):
    originals = {}
    for kind, words, body in case:
        if kind in ("file", "file+"):
            name = b" ".join(words)
            path = os.path.join(root.encode(), name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "ab" if kind == "file+" else "wb") as f:
                f.write(body)
        elif kind == "dir":
            os.makedirs(os.path.join(root.encode(), b" ".join(words)), exist_ok=True)
    for dirpath, _, files in os.walk(root.encode()):
        for n in files:
            p = os.path.join(dirpath, n)
            originals[os.path.relpath(p, root.encode()).decode("utf-8", "surrogateescape")] = open(p, "rb").read()
    args = [w for kind, words, body in case if kind == "args" for w in body.split(b"\n")[:-1]]
    return args, originals


def snapshot(root):
    out = {}
    for dirpath, _, files in os.walk(root.encode()):
        for n in files:
            p = os.path.join(dirpath, n)
            out[os.path.relpath(p, root.encode()).decode("utf-8", "surrogateescape")] = open(p, "rb").read()
    return out


def check_run(where, ferrule, make_inputs, sarif_logs, check_only):
    for fmt in ("sarif", "gnu", "checkstyle"):
        root = tempfile.mkdtemp()
        try:
            args, originals = make_inputs(root)
            extra = [b"-format", fmt.encode()]
            if fmt != "sarif" and b"-checkonly" not in args:
                extra.append(b"-checkonly")
            p = run(ferrule, args + extra, root)
            afters = snapshot(root)
            if p.returncode == 2 and not p.stdout:
                continue  # an option error: no report at all
            if fmt == "sarif":
                check_sarif(where, p.stdout, originals, afters, root, check_only or b"-checkonly" in args, sarif_logs,
                            b"-keeplineends" in args, keeps_bytes(args))
            elif fmt == "gnu":
                for line in p.stdout.split(b"\n")[:-1]:
                    m = GNU_LINE.match(line)
                    if not m:
                        fail(where, "not a gnu line: %r" % line)
                        continue
                    name = m.group(1).decode("utf-8", "surrogateescape")
                    declaration = m.group(4).split(b": ")[0]
                    check_position(where + " gnu", originals.get(name, b""), int(m.group(2)), int(m.group(3)), m.group(5).decode(), declaration)
            else:
                lint = subprocess.run(["xmllint", "--noout", "-"], input=p.stdout, capture_output=True)
                if lint.returncode != 0:
                    fail(where, "xmllint: %s" % lint.stderr.decode("utf-8", "replace"))
                    continue
                for f in ET.fromstring(p.stdout).iter("file"):
                    name = f.get("name")
                    data = originals.get(name)
                    for e in f.iter("error"):
                        if data is None:
                            fail(where, "an error for %s, which is no input" % name)
                            continue
                        declaration = e.get("message").split(": ")[0].encode("utf-8", "surrogateescape")
                        check_position(where + " checkstyle", data, int(e.get("line")), int(e.get("column")), e.get("source")[len("ferrule."):], declaration)
        finally:
            shutil.rmtree(root)


def fingerprints(log_bytes):
    """(uri, ruleId, message, fingerprint) of each result, in order."""
    run_ = json.loads(log_bytes.decode("utf-8"))["runs"][0]
    return [(r["locations"][0]["physicalLocation"]["artifactLocation"]["uri"], r["ruleId"],
             r["message"]["text"], r["partialFingerprints"]["ferruleKeyHash/v1"])
            for r in run_["results"]]


def check_fingerprints(where, ferrule, make_inputs):
    """Skips a run with -changes, whose diff names lines."""
    logs = []
    for moved in (False, True):
        root = tempfile.mkdtemp()
        try:
            args, originals = make_inputs(root)
            if b"-changes" in args:
                return
            if moved:
                for name in originals:
                    if name.endswith(".java"):
                        path = os.path.join(root, name)
                        data = originals[name]
                        bom = b"\xef\xbb\xbf" if data.startswith(b"\xef\xbb\xbf") else b""
                        with open(path, "wb") as f:
                            f.write(bom + b"\n// lines put above\n\n" + data[len(bom):])
            logs.append(run(ferrule, args + [b"-checkonly", b"-format", b"sarif"], root))
        finally:
            shutil.rmtree(root)
    if logs[0].returncode == 2 and not logs[0].stdout:
        return  # an option error: no report at all
    try:
        before, after = fingerprints(logs[0].stdout), fingerprints(logs[1].stdout)
    except (ValueError, KeyError) as e:
        fail(where, "a SARIF result without its fingerprint: %r" % e)
        return
    if before != after:
        fail(where, "the fingerprints change when lines are put above the findings")
    seen = set()
    for uri, _, _, fingerprint in before:
        if (uri, fingerprint) in seen:
            fail(where, "two results of %s share the fingerprint %s" % (uri, fingerprint))
        seen.add((uri, fingerprint))


def main():
    argv = sys.argv[1:]
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    ferrule, cases_dir = os.path.abspath(argv[0]), argv[1]
    corpus = validator = None
    rest = argv[2:]
    while rest:
        if rest[0] == "--corpus" and len(rest) > 1:
            corpus, rest = rest[1], rest[2:]
        elif rest[0] == "--validator" and len(rest) > 1:
            validator, rest = rest[1], rest[2:]
        else:
            print(__doc__, file=sys.stderr)
            return 2
    sarif_logs = []
    replayed = 0
    for name in sorted(os.listdir(cases_dir)):
        if not name.endswith(".case"):
            continue
        for i, case in enumerate(load_cases(os.path.join(cases_dir, name))):
            if not replayable(case):
                continue
            replayed += 1
            check_run("%s case %d" % (name, i + 1), ferrule,
                      lambda root, case=case: materialize(case, root), sarif_logs, False)
            check_fingerprints("%s case %d" % (name, i + 1), ferrule,
                               lambda root, case=case: materialize(case, root))
    if corpus:
        files = sorted(os.path.relpath(os.path.join(d, f), corpus)
                       for d, _, fs in os.walk(corpus) for f in fs if f.endswith(".java"))

        def corpus_inputs(root):
            originals = {}
            for f in files:
                os.makedirs(os.path.join(root, os.path.dirname(f)), exist_ok=True)
                shutil.copyfile(os.path.join(corpus, f), os.path.join(root, f))
                originals[f] = open(os.path.join(root, f), "rb").read()
            args = [w for f in files for w in (b"-f", f.encode())]
            return args, originals

        check_run("corpus", ferrule, corpus_inputs, sarif_logs, False)
        check_fingerprints("corpus", ferrule, corpus_inputs)

        def corpus_keep_inputs(root):
            args, originals = corpus_inputs(root)
            return [b"-layout", b"keep"] + args, originals

        check_run("corpus in the keep layout", ferrule, corpus_keep_inputs, sarif_logs, False)
    if validator:
        work = tempfile.mkdtemp()
        try:
            for i, log in enumerate(sarif_logs):
                with open(os.path.join(work, "log%04d.sarif" % i), "wb") as f:
                    f.write(log)
            p = subprocess.run(shlex.split(validator) + sorted(
                os.path.join(work, n) for n in os.listdir(work)), capture_output=True)
            out = p.stdout.decode("utf-8", "replace") + p.stderr.decode("utf-8", "replace")
            errors = [l for l in out.splitlines() if re.search(r": error [A-Z]+[0-9]+:", l)]
            if p.returncode != 0 or errors or "Analysis completed successfully" not in out:
                fail("validator", "\n".join(errors) or out[-2000:])
        finally:
            shutil.rmtree(work)
    for f in failures:
        print("FAILED:", f)
    print("%d cases replayed, %d SARIF logs, %d failures" % (replayed, len(sarif_logs), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
