#!/bin/sh
# A rewrite under pressure, end to end: another program changing the file
# while it is checked, two ferrule runs over one file at once, the owner of
# a file rewritten as root or refused as another user, and memory running
# out in the middle of a file.
#
# usage: run_checks.sh FERRULE [--no-memory-limit]
#   --no-memory-limit skips the case under "ulimit -v" (sanitizer builds
#   reserve more address space than any such limit allows).
# The owner cases need root and the user nobody; without them they are
# skipped and said so. The pass is held at its steps through the test seam
# FERRULE_TEST_STEP_DIR (see src/output/rewrite_file.cc).
set -u
ferrule=$1
memory_case=yes
[ "${2:-}" = "--no-memory-limit" ] && memory_case=no
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

source_text='class A {
	/** Reads. */
	int read(int n) { return n; }
}
'
# Waits until FILE exists (at most 20 s).
await() {
  i=0
  while [ ! -e "$1" ] && [ $i -lt 2000 ]; do sleep 0.01; i=$((i + 1)); done
  [ -e "$1" ]
}

# --- another program changes the file while it is checked ---------------
for how in append replace; do
  d=$work/changed-$how && mkdir -p "$d/steps" && cd "$d" || exit 1
  printf '%s' "$source_text" > A.java
  touch steps/write.go
  FERRULE_TEST_STEP_DIR=$d/steps "$ferrule" -f A.java > out 2> err &
  pid=$!
  await steps/rename.reached || fail "changed-$how: the rename step was never reached"
  if [ $how = append ]; then
    printf '// saved by an editor\n' >> A.java
  else
    printf '%s// saved by an editor\n' "$source_text" > B.tmp && mv B.tmp A.java
  fi
  cp A.java expected
  touch steps/rename.go
  wait $pid; rc=$?
  [ $rc = 4 ] || fail "changed-$how: exit $rc, expected 4"
  grep -qx "$d/A.java changed while it was being checked" err ||
    grep -qx "A.java changed while it was being checked" err ||
    fail "changed-$how: stderr: $(cat err)"
  cmp -s A.java expected || fail "changed-$how: the other program's text is gone"
  [ ! -e A.java.new ] || fail "changed-$how: A.java.new left"
done

# --- two runs over one file at once --------------------------------------
# The serial outcome: the first run's report, the second's, the file.
d=$work/serial && mkdir -p "$d" && cd "$d" || exit 1
printf '%s' "$source_text" > A.java
"$ferrule" -f A.java > out1 2>&1
"$ferrule" -f A.java > out2 2>&1
for step in write rename; do
  for round in 1 2 3 4 5; do
    d=$work/two-$step-$round && mkdir -p "$d/steps" && cd "$d" || exit 1
    printf '%s' "$source_text" > A.java
    [ $step = rename ] && touch steps/write.go
    FERRULE_TEST_STEP_DIR=$d/steps "$ferrule" -f A.java > outA 2>&1 &
    a=$!
    await "steps/$step.reached" || fail "two-$step: the $step step was never reached"
    # The second run starts while the first holds the file: it waits for
    # the first and sees its result.
    "$ferrule" -f A.java > outB 2>&1 &
    b=$!
    sleep 0.05
    touch steps/write.go steps/rename.go
    wait $a; ra=$?
    wait $b; rb=$?
    [ $ra = 0 ] && [ $rb = 0 ] || fail "two-$step-$round: exits $ra and $rb"
    cmp -s outA "$work/serial/out1" || fail "two-$step-$round: the first report differs: $(cat outA)"
    cmp -s outB "$work/serial/out2" || fail "two-$step-$round: the second report differs: $(cat outB)"
    cmp -s A.java "$work/serial/A.java" || fail "two-$step-$round: the file differs"
    [ ! -e A.java.new ] || fail "two-$step-$round: A.java.new left"
  done
done

# --- the owner of the file ------------------------------------------------
if [ "$(id -u)" = 0 ] && id nobody > /dev/null 2>&1 && command -v setpriv > /dev/null; then
  group=$(id -gn nobody)
  d=$work/owner && mkdir -p "$d" && cd "$d" || exit 1
  chmod 755 "$d" "$work"
  printf '%s' "$source_text" > A.java
  chown nobody:"$group" A.java && chmod 600 A.java
  "$ferrule" -f A.java > out 2> err || fail "owner: exit $? as root: $(cat err)"
  [ "$(stat -c '%U:%G %a' A.java)" = "nobody:$group 600" ] ||
    fail "owner: the rewritten file is $(stat -c '%U:%G %a' A.java)"
  setpriv --reuid nobody --regid "$group" --clear-groups cat A.java > /dev/null ||
    fail "owner: nobody cannot read the rewritten file"
  grep -q 'FIX ME' A.java || fail "owner: the file was not rewritten"
  # As nobody, a file of root's that nobody may write: it cannot be given
  # back to root, so it is not replaced.
  d=$work/foreign && mkdir -p "$d" && cd "$d" || exit 1
  chmod 777 "$d"
  printf '%s' "$source_text" > A.java && chmod 666 A.java
  setpriv --reuid nobody --regid "$group" --clear-groups "$ferrule" -f A.java > out 2> err
  rc=$?
  [ $rc = 4 ] || fail "foreign: exit $rc, expected 4"
  grep -qx "cannot keep the owner of A.java" err || fail "foreign: stderr: $(cat err)"
  [ "$(stat -c %U A.java)" = root ] || fail "foreign: the file changed hands"
  printf '%s' "$source_text" | cmp -s - A.java || fail "foreign: the file was replaced"
  [ ! -e A.java.new ] || fail "foreign: A.java.new left"
else
  echo "skipped: the owner cases need root, the user nobody and setpriv"
fi

# --- memory runs out in the middle of a file -----------------------------
if [ $memory_case = yes ]; then
  d=$work/memory && mkdir -p "$d" && cd "$d" || exit 1
  # One method of 3,000,000 parameters: 45 MB of text whose list of
  # parameters alone needs more than the limit leaves.
  python3 -c '
import sys
params = ", ".join("int a%d" % i for i in range(3000000))
sys.stdout.write("class Big {\n\tvoid m(" + params + ") {}\n}\n")' > Big.java
  printf '%s' "$source_text" > A.java
  cp Big.java Big.orig
  (ulimit -v 160000; "$ferrule" -checkonly -f Big.java -f A.java > out 2> err)
  rc=$?
  [ $rc = 4 ] || fail "memory: exit $rc, expected 4"
  grep -qx "Big.java: not enough memory" err || fail "memory: stderr: $(head -c 300 err)"
  grep -q '^A.java:$' out || fail "memory: the next file was not processed"
  grep -q '^read:$' out || fail "memory: the next file was not checked"
  cmp -s Big.java Big.orig || fail "memory: Big.java changed"
fi

[ $failures = 0 ] && echo "all reliability cases hold"
[ $failures = 0 ]
