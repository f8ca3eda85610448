#!/bin/sh
# The progress line under a pseudo-terminal (script(1)): shown on standard
# error when that is a terminal and standard output is not, erased before
# each message and at the end; never when standard error is no terminal or
# is where standard output goes. The summary lines at the end: on a
# terminal only, the hint about -source only without it and with a file
# that did not parse. FERRULE_TEST_PROGRESS_NOW makes it appear
# at once instead of after a second.
#
# usage: run_checks.sh FERRULE
set -u
ferrule=$1
if ! command -v script > /dev/null 2>&1 || ! command -v python3 > /dev/null 2>&1; then
  echo "run_checks: needs script (util-linux) and python3" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
for i in 1 2 3; do printf 'class A%d {\n}\n' $i > A$i.java; done
printf 'class Bad {\n\tint\n}\n' > Bad.java
args="-checkonly -f A1.java -f Bad.java -f A2.java -f A3.java"
failures=0

FERRULE_TEST_PROGRESS_NOW=1 script -qec "$ferrule $args > out.txt" typescript > /dev/null 2>&1
FERRULE_TEST_PROGRESS_NOW=1 "$ferrule" $args > plain.txt 2> plain.err
python3 - "$work" <<'PYEOF' || failures=1
import sys, re
work = sys.argv[1]
raw = open(work + "/typescript", "rb").read()
# What script wrote around the run: its header and footer lines.
raw = re.sub(rb"^Script started[^\n]*\n", b"", raw)
raw = re.sub(rb"\n?Script done[^\n]*\n?$", b"", raw)
erase = b"\r\x1b[K"
lines = re.findall(rb"\rferrule: (\d+) of 4 files, \d+ files/s\x1b\[K", raw)
if not lines:
    sys.exit("FAILED: no progress line on the terminal: %r" % raw[:300])
# At the end, on the terminal only: the summary of the run, and, as Bad.java
# did not parse and -source was not given, the hint.
summary = (rb"ferrule: 4 files, 4 findings, 0 rewritten, 1 failed in \d+\.\d\d s\r\n"
           rb"ferrule: 1 files could not be read as Java 1\.4; for Java 5 or later use -source "
           rb"\(for example -source 17\)\r\n$")
if not re.search(summary, raw):
    sys.exit("FAILED: no summary lines at the end of the terminal's text: %r" % raw[-300:])
raw = re.sub(summary, b"", raw)
# Without the progress lines and their erasures, the terminal saw exactly
# the messages of a run without a terminal.
rest = re.sub(rb"\rferrule: \d+ of 4 files, \d+ files/s\x1b\[K", b"", raw).replace(erase, b"")
plain = open(work + "/plain.err", "rb").read().replace(b"\n", b"\r\n")
if rest != plain:
    sys.exit("FAILED: the terminal's text %r is not the messages %r" % (rest, plain))
# Every progress line is erased before the next text and at the end.
for m in re.finditer(rb"\rferrule: \d+ of 4 files, \d+ files/s\x1b\[K", raw):
    after = raw[m.end():]
    if not (after.startswith(erase) or after.startswith(b"\rferrule: ")):
        sys.exit("FAILED: a progress line is not erased before %r" % after[:40])
if open(work + "/out.txt", "rb").read() != open(work + "/plain.txt", "rb").read():
    sys.exit("FAILED: standard output differs under the terminal")
PYEOF
grep -q 'ferrule: .* files' plain.err && { echo "FAILED: a progress or summary line without a terminal"; failures=1; }
# With -source given, the summary alone; with both streams on the
# terminal, the summary too, after the report.
script -qec "$ferrule -source 1.4 $args > out.txt" given > /dev/null 2>&1
grep -q 'ferrule: 4 files, 4 findings, 0 rewritten, 1 failed in ' given &&
  ! grep -q 'could not be read' given ||
  { echo "FAILED: with -source 1.4: $(cat given)"; failures=1; }
script -qec "$ferrule -j 4 $args > out.txt" jobs > /dev/null 2>&1
grep -q 'ferrule: 4 files, 4 findings, 0 rewritten, 1 failed in ' jobs &&
  grep -q 'ferrule: 1 files could not be read as Java 1.4;' jobs ||
  { echo "FAILED: the summary under -j 4: $(cat jobs)"; failures=1; }
script -qec "$ferrule -f A1.java -f A2.java" rewrite > /dev/null 2>&1
grep -q 'ferrule: 2 files, 2 findings, 2 rewritten, 0 failed in ' rewrite ||
  { echo "FAILED: the summary of a rewrite: $(cat rewrite)"; failures=1; }
# Both streams on the terminal: no progress line.
FERRULE_TEST_PROGRESS_NOW=1 script -qec "$ferrule $args" both > /dev/null 2>&1
grep -q 'of 4 files' both && { echo "FAILED: a progress line where the report goes too"; failures=1; }
[ $failures = 0 ] && echo "the progress line comes and goes"
[ $failures = 0 ]
