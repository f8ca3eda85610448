#!/usr/bin/env python3
"""Checks "-diff" against the programs that apply diffs, and "-dir" against
"-f".

usage: check_diffs.py FERRULE CASES_DIR CORPUS_TOOL [--files N]

For every end-to-end case that rewrites (no "-checkonly" or "-diff" of its
own, no pipes, permissions, links or NAME.new in the way), and for a corpus of N generated files
(default 300) named in a response file, in each layout, each in scratch
copies of the inputs:
  - the case's arguments with "-diff" leave every file as it was, bytes and
    modification time, and create none; standard error and the exit code
    are those of the rewrite (the exit code but with "-failonfindings",
    which counts changes with "-diff");
  - the rewrite itself runs on a second copy;
  - "git apply --check" accepts the diff, and "git apply" on a third copy,
    "patch -p0" on a fourth, give exactly the bytes of the rewrite
    (leftover NAME.new files apart, which the rewrite removes); an empty
    diff goes with a rewrite that changed nothing.
Over the corpus, "-checkonly -dir" and "-diff -dir" also print byte for
byte what the same runs print with "-f" for the files in the documented
order (within each directory the entries sorted by their bytes, its files
before its subdirectories), found here by a walk of its own.
The cases are read by tests/formats/check_reports.py. Exits 1 after
printing every failure, 0 when all hold.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "formats"))
from check_reports import load_cases  # noqa: E402  (the one reader of the case format)

failures = []


def fail(where, what):
    failures.append("%s: %s" % (where, what))


def snapshot(root):
    """Every file below root: relative name -> (bytes, mtime in ns)."""
    out = {}
    for dirpath, dirs, files in os.walk(root):
        dirs.sort()
        for n in files:
            p = os.path.join(dirpath, n)
            with open(p, "rb") as f:
                out[os.path.relpath(p, root)] = (f.read(), os.lstat(p).st_mtime_ns)
    return out


def contents(snap):
    return {name: data for name, (data, _) in snap.items()}


def without_leftovers(files):
    return {name: data for name, data in files.items() if not name.endswith(".new")}


def differences(expected, actual):
    names = sorted(set(expected) | set(actual))
    return [n for n in names if expected.get(n) != actual.get(n)]


def run(argv, cwd, stdin=None):
    return subprocess.run(argv, cwd=cwd, input=stdin, capture_output=True)


def diffed_names(diff):
    return [line[4:].rstrip(b"\t") for line in diff.split(b"\n") if line.startswith(b"+++ ")]


def check_diff(where, ferrule, make_inputs, args):
    """make_inputs(root) writes the inputs below root."""
    work = tempfile.mkdtemp(prefix="ferrule-diff-")
    try:
        roots = {k: os.path.join(work, k) for k in ("diff", "rewrite", "git", "patch")}
        for root in roots.values():
            os.makedirs(root)
            make_inputs(root)
        before = snapshot(roots["diff"])
        # In front: "-diff" after an option that wants a value would be it.
        shown = run([ferrule, b"-diff"] + args, roots["diff"])
        after = snapshot(roots["diff"])
        if after != before:
            fail(where, "-diff touched %s" % differences(before, after))
        rewrite = run([ferrule] + args, roots["rewrite"])
        # "-failonfindings" counts the changes with "-diff", the findings
        # without.
        if shown.returncode != rewrite.returncode and b"-failonfindings" not in args:
            fail(where, "exit code %d with -diff, %d without" % (shown.returncode, rewrite.returncode))
        if shown.stderr != rewrite.stderr:
            fail(where, "standard error with -diff %r, without %r" % (shown.stderr, rewrite.stderr))
        # A leftover NAME.new is removed by the rewrite, and no diff's concern.
        rewritten = without_leftovers(contents(snapshot(roots["rewrite"])))
        diff = shown.stdout
        if not diff:
            if rewritten != without_leftovers(contents(before)):
                fail(where, "no diff, but the rewrite changed %s" % differences(contents(before), rewritten))
            return
        names = diffed_names(diff)
        if len(set(names)) != len(names):
            return  # a file named twice has its diff twice: nothing to apply
        check = run(["git", "apply", "--check"], roots["git"], diff)
        if check.returncode != 0:
            fail(where, "git apply --check: %s" % check.stderr.decode("utf-8", "replace"))
            return
        for tool, argv in (("git apply", ["git", "apply"]),
                           ("patch", ["patch", "-p0", "--batch", "--quiet", "--no-backup-if-mismatch"])):
            root = roots["git" if tool == "git apply" else "patch"]
            applied = run(argv, root, diff)
            if applied.returncode != 0:
                fail(where, "%s: %s" % (tool, (applied.stdout + applied.stderr).decode("utf-8", "replace")))
                continue
            got = without_leftovers(contents(snapshot(root)))
            if got != rewritten:
                fail(where, "%s does not give the rewrite's bytes for %s" % (tool, differences(rewritten, got)))
    finally:
        shutil.rmtree(work)


def case_args(case):
    return [w for kind, words, body in case if kind == "args" for w in body.split(b"\n")[:-1]]


def rewrites(case):
    for kind, words, body in case:
        if kind in ("fifo", "chmod", "as-nobody", "symlink"):
            return False
        if kind == "dir" and words and words[0].endswith(b".new"):
            return False  # the rewrite cannot write; a diff never writes
        if kind in ("args", "file") and (b"-checkonly" in body or b"-diff" in body):
            return False
    args = case_args(case)
    if args in ([b"--help"], [b"-help"], [b"--version"], [b"-version"]):
        return False  # the help text or the version, no run over files
    return any(kind == "args" for kind, _, _ in case)


def materialize(case, root):
    for kind, words, body in case:
        path = os.path.join(root.encode(), b" ".join(words))
        if kind in ("file", "file+"):
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "ab" if kind == "file+" else "wb") as f:
                f.write(body)
        elif kind == "dir":
            os.makedirs(path, exist_ok=True)


def walk_order(root, top):
    """The .java files below root/top in the documented order, as named
    from root."""
    files, dirs = [], []
    with os.scandir(os.path.join(root, top)) as entries:
        for e in entries:
            if e.is_dir(follow_symlinks=False):
                dirs.append(e.name)
            elif e.name.endswith(".java") and e.is_file():
                files.append(e.name)
    key = os.fsencode
    out = [os.path.join(top, n) for n in sorted(files, key=key)]
    for d in sorted(dirs, key=key):
        out += walk_order(root, os.path.join(top, d))
    return out


def check_dir_order(ferrule, root, top):
    listed = [w for f in walk_order(root, top) for w in (b"-f", f.encode())]
    for mode in (b"-checkonly", b"-diff"):
        by_dir = run([ferrule, mode, b"-dir", top.encode()], root)
        by_files = run([ferrule, mode] + listed, root)
        for what, a, b in (("standard output", by_dir.stdout, by_files.stdout),
                           ("standard error", by_dir.stderr, by_files.stderr),
                           ("exit code", by_dir.returncode, by_files.returncode)):
            if a != b:
                fail("corpus %s -dir" % mode.decode(), "%s differs from the run over -f" % what)
        if not by_dir.stdout:
            fail("corpus %s -dir" % mode.decode(), "printed nothing")


def main():
    argv = sys.argv[1:]
    files = 300
    if len(argv) == 5 and argv[3] == "--files":
        files = int(argv[4])
    elif len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    ferrule, cases_dir, corpus_tool = os.path.abspath(argv[0]), argv[1], argv[2]
    for tool in ("git", "patch"):
        if shutil.which(tool) is None:
            print("check_diffs: %s not found (Debian: apt-get install %s)" % (tool, tool), file=sys.stderr)
            return 1
    replayed = 0
    for name in sorted(os.listdir(cases_dir)):
        if not name.endswith(".case"):
            continue
        for i, case in enumerate(load_cases(os.path.join(cases_dir, name))):
            if not rewrites(case):
                continue
            replayed += 1
            check_diff("%s case %d" % (name, i + 1), ferrule,
                       lambda root, case=case: materialize(case, root), case_args(case))

    work = tempfile.mkdtemp(prefix="ferrule-diff-corpus-")
    try:
        corpus, listing = os.path.join(work, "corpus"), os.path.join(work, "list")
        subprocess.run([corpus_tool, "-out", corpus, "-list", listing, "-files", str(files),
                        "-seed", "11"], check=True, stdout=subprocess.DEVNULL)
        # The list names the files relative to the corpus, which is copied
        # whole for each run.
        check_diff("corpus", ferrule,
                   lambda root: shutil.copytree(corpus, root, dirs_exist_ok=True),
                   [b"@" + os.path.abspath(listing).encode()])
        check_diff("corpus in the keep layout", ferrule,
                   lambda root: shutil.copytree(corpus, root, dirs_exist_ok=True),
                   [b"-layout", b"keep", b"@" + os.path.abspath(listing).encode()])
        check_dir_order(ferrule, work, "corpus")
    finally:
        shutil.rmtree(work)

    for f in failures:
        print("FAILED:", f)
    print("%d cases replayed and the corpus of %d files, %d failures" % (replayed, files, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
