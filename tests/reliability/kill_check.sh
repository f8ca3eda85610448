#!/bin/sh
# A rewrite killed with SIGKILL at any moment leaves no temporary file and
# no torn file: every file holds either its old text or its whole new
# text. ROUNDS runs over a tree of 300 files, each killed after a delay
# that steps from 0 through the run's length, at -j 1 and at -j 0.
#
# usage: kill_check.sh FERRULE [ROUNDS]
#
# Not part of the test suite: where the kills land depends on the machine.
# A new file has a name only between two system calls right before its
# rename (link, then rename); should the kill land there, the helper of
# the run (name_guard_t) removes that name once the run has died. The
# helper keeps standard error open until it has done, so the script reads
# standard error to its end before it looks.
set -u
ferrule=$1
rounds=${2:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The tree as written, and as one whole rewrite leaves it.
mkdir -p "$work/old"
i=0
while [ $i -lt 300 ]; do
  {
    echo "class C$i {"
    j=0
    while [ $j -lt 40 ]; do echo "	int f$j;"; j=$((j + 1)); done
    echo "	void m(int a, int b) { }"
    echo "}"
  } > "$work/old/C$i.java"
  i=$((i + 1))
done
cp -a "$work/old" "$work/new"
"$ferrule" -dir "$work/new" > /dev/null 2>&1 || { echo "the whole rewrite failed"; exit 1; }

for jobs in 1 0; do
  # How long one whole run takes, in microseconds.
  cp -a "$work/old" "$work/timed"
  start=$(date +%s%N)
  "$ferrule" -j $jobs -dir "$work/timed" > /dev/null 2>&1
  length=$((($(date +%s%N) - start) / 1000))
  rm -rf "$work/timed"
  round=0
  while [ $round -lt "$rounds" ]; do
    d=$work/run
    rm -rf "$d"
    cp -a "$work/old" "$d"
    delay=$((length * round / rounds))
    rm -f "$work/err"
    mkfifo "$work/err"
    cat "$work/err" > /dev/null &
    reader=$!
    "$ferrule" -j $jobs -dir "$d" > /dev/null 2> "$work/err" &
    pid=$!
    sleep "$(printf '0.%06d' "$delay")" 2>/dev/null || sleep 0
    kill -9 $pid 2>/dev/null
    wait $pid 2>/dev/null
    wait $reader
    left=$(find "$d" -type f ! -name '*.java')
    [ -z "$left" ] || fail "-j $jobs, killed after ${delay} us: left $left"
    for f in "$d"/*.java; do
      b=$(basename "$f")
      cmp -s "$f" "$work/old/$b" || cmp -s "$f" "$work/new/$b" ||
        fail "-j $jobs, killed after ${delay} us: $b is torn"
    done
    round=$((round + 1))
  done
  echo "-j $jobs: $rounds kills over ${length} us"
done
[ $failures = 0 ] && echo "no temporary file and no torn file after any kill"
[ $failures = 0 ]
