#!/bin/sh
# The order of the report against the messages on standard error. Where
# both streams are one pipe, each file's name line and findings come before
# the messages about that file, as they were written; where they are
# separate files, each holds its own lines, the same as ever.
#
# usage: run_checks.sh FERRULE
set -u
ferrule=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf 'class A {\n\tint a;\n}\n' > A.java
printf 'class Bad {\n\tint\n}\n' > Bad.java
printf 'class C {\n}\n' > C.java
failures=0

"$ferrule" -checkonly -f A.java -f Bad.java -f Missing.java -f C.java 2>&1 | cat > both
expected_both='A.java:
process class A...
A:
	no javadoc

a:
	no javadoc

Bad.java:
process class Bad...
Bad:
	no javadoc

Bad.java:3: Parse error before 7
Missing.java:
lex_t: cannot open file "Missing.java"
C.java:
process class C...
C:
	no javadoc
'
printf '%s\n' "$expected_both" | cmp -s - both || {
  echo "FAILED: one pipe for both streams:"; cat both; failures=1; }

"$ferrule" -checkonly -f A.java -f Bad.java -f Missing.java -f C.java > out 2> err
printf '%s\n' "$expected_both" | grep -v -e '^Bad.java:3: Parse error' -e '^lex_t: ' |
  cmp -s - out || { echo "FAILED: standard output alone:"; cat out; failures=1; }
printf 'Bad.java:3: Parse error before 7\nlex_t: cannot open file "Missing.java"\n' |
  cmp -s - err || { echo "FAILED: standard error alone:"; cat err; failures=1; }

[ $failures = 0 ] && echo "the streams hold their order"
[ $failures = 0 ]
