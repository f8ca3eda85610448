#!/usr/bin/env bash
# Rewrites the Java files of a fixture directory with ferrule and lets the
# JDK's own javadoc checker (javac -Xdoclint) judge the result: the files
# must compile before and after, the rewrite must not add a doclint error
# or warning, and a second rewrite must change nothing.
#
#   doclint_check.sh JAVAC FERRULE FIXTURE_DIR
set -euo pipefail
javac=$1
ferrule=$2
fixtures=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/src" "$work/classes"
cp "$fixtures"/*.java "$work/src/"
cd "$work/src"

doclint() {
  # Prints javac's diagnostics; fails when javac does.
  "$javac" -Xdoclint:all -Xmaxwarns 10000 -Xmaxerrs 10000 -d "$work/classes" ./*.java 2>&1
}

count() { grep -c -E "$1" || true; }

if ! before=$(doclint); then
  echo "the fixtures do not compile as given:"; echo "$before"; exit 1
fi
args=()
for f in ./*.java; do args+=(-f "$f"); done
"$ferrule" "${args[@]}" > "$work/report" || { echo "ferrule failed:"; cat "$work/report"; exit 1; }
if ! after=$(doclint); then
  echo "javac rejects the rewritten files:"; echo "$after"; exit 1
fi
status=0
for kind in error warning; do
  b=$(printf '%s\n' "$before" | count ": $kind:")
  a=$(printf '%s\n' "$after" | count ": $kind:")
  if [ "$a" -gt "$b" ]; then
    echo "the rewrite raised the doclint ${kind}s from $b to $a:"
    printf '%s\n' "$after"
    status=1
  fi
done
mkdir "$work/first"
cp ./*.java "$work/first/"
"$ferrule" "${args[@]}" > /dev/null
for f in ./*.java; do
  if ! cmp -s "$f" "$work/first/$f"; then
    echo "a second rewrite changed $f:"
    diff "$work/first/$f" "$f" || true
    status=1
  fi
done
exit $status
