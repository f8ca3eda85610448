#!/usr/bin/env python3
"""Runs the classic end-to-end cases again with "-source RELEASE" put in
front of each case's arguments, and checks which cases still pass: under
-source 1.4 every case must give the same results as without the option;
under a modern release (5 and up) every case must too, but for those
named in DIFFERENCES below, whose files hold what the modern grammar reads
otherwise, and which must then fail (so that the list stays true). Cases
that give -source themselves are left out, and so are the modern_*.case
files.

  classic_under_source.py RUN_CASE FERRULE RELEASE CASE_FILE...
"""
import os
import re
import subprocess
import sys
import tempfile

# Case files and case names whose results differ under a modern release,
# with the reason.
DIFFERENCES = {
    # UTF-8 letters are word characters.
    ("hostile_bytes", "a file that starts with a byte from 0x80 fails"),
    ("hostile_bytes", "a byte from 0x80 in an identifier is an unexpected character"),
    # "$" is a word character.
    ("parse_errors", "an unexpected character gives the scanner's line and then the parse error"),
    # A ";" may stand alone at the top level and among an interface's members.
    ("parse_errors", "a lone semicolon is a parse error and the next file still passes"),
    ("parse_errors", "a semicolon after an interface nested in an interface fails the file"),
    # Interface methods may have bodies (default, static and private ones).
    ("parse_errors", "a file with a parse error is not rewritten without -checkonly"),
    # A class head takes one stack entry more (it is reduced with the token
    # after the name in view), so the stack holds one class fewer.
    ("hostile_size", "classes nested deeper than the parser's stack fail with a parse error"),
    ("parse_errors", "nesting deeper than the parser's stack is a parse error, not a crash"),
    ("parse_errors", "the deepest nesting the stack holds is accepted"),
    # A @throws tag that serves no clause entry is not reported when it
    # names an unchecked exception of the platform.
    ("check_comment_fidelity",
     "throws tags match by simple name when one side is qualified; unmatched ones are reported and kept"),
}


# The arguments of a case that asks for the help text or the version alone.
ALONE_REQUEST = r"(?m)^=== args\n(--help|-help|--version|-version)\n(?==== |\Z)"


def with_source(text, release):
    """The case file's text with -source RELEASE first in each case's
    arguments; cases that name -source themselves are dropped, and so are
    the requests for the help text or the version, which take no other
    argument."""
    parts = re.split(r"(?m)^(?==== case )", text)
    out = []
    for part in parts:
        if re.search(r"(?m)^-source$", part) or re.search(ALONE_REQUEST, part):
            continue
        part, count = re.subn(r"(?m)^(=== args)\n", r"\1\n-source\n%s\n" % release, part, count=1)
        out.append(part)
    return "".join(out)


def main():
    run_case, ferrule, release = sys.argv[1:4]
    modern = release not in ("1.1", "1.2", "1.3", "1.4")
    status = 0
    with tempfile.TemporaryDirectory() as work:
        for case_file in sys.argv[4:]:
            stem = os.path.splitext(os.path.basename(case_file))[0]
            if stem.startswith("modern_"):
                continue
            with open(case_file, encoding="utf-8", errors="surrogateescape", newline="") as f:
                text = with_source(f.read(), release)
            variant = os.path.join(work, stem + ".case")
            with open(variant, "w", encoding="utf-8", errors="surrogateescape", newline="") as f:
                f.write(text)
            run = subprocess.run([run_case, ferrule, variant], capture_output=True, text=True,
                                 errors="replace")
            failed = set(re.findall(r"(?m)^FAILED: [^:]*: (.*)$", run.stdout + run.stderr))
            names = set(re.findall(r"(?m)^=== case (.*)$", text))
            for name in sorted(names):
                expected_to_differ = modern and (stem, name) in DIFFERENCES
                if (name in failed) != expected_to_differ:
                    status = 1
                    print("%s: %s: %s under -source %s" % (
                        stem, name, "differs" if name in failed else "no longer differs",
                        release))
            print("%s: %d cases under -source %s, %d differ as expected" % (
                stem, len(names), release,
                len([n for n in names if modern and (stem, n) in DIFFERENCES])))
    return status


if __name__ == "__main__":
    sys.exit(main())
