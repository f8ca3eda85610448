#!/usr/bin/env bash
# Rewrites the Java files of a fixture directory with ferrule and lets the
# JDK's own javadoc checker (javac -Xdoclint) judge the result: the files
# must compile before and after, the rewrite must not add a doclint error
# or warning, and a second rewrite must change nothing.
#
# With --no-missing, javac must also find no comment, @param, @return or
# @throws missing after the rewrite. The OPTIONS go to ferrule.
#
# Such fixtures need not pass doclint as given.
#
#   doclint_check.sh JAVAC FERRULE FIXTURE_DIR [--no-missing] [OPTIONS...]
set -euo pipefail
javac=$1
ferrule=$2
fixtures=$3
shift 3
no_missing=no
if [ "${1:-}" = --no-missing ]; then
  no_missing=yes
  shift
fi
options=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/src" "$work/classes"
cp "$fixtures"/*.java "$work/src/"
cd "$work/src"

# With --no-missing the documented API is judged, public and protected
# members: the private fields that javac makes of a record's components
# cannot carry a comment.
scope=all
[ "$no_missing" = yes ] && scope=all/protected

doclint() {
  # Prints javac's diagnostics; fails when javac does.
  "$javac" "-Xdoclint:$scope" -Xmaxwarns 10000 -Xmaxerrs 10000 -d "$work/classes" ./*.java 2>&1
}

count() { grep -c -E "$1" || true; }

# Fixtures for --no-missing may hold what doclint takes for errors (a
# @param of no parameter), which the rewrite removes; without doclint
# they must compile all the same.
if ! before=$(doclint) && [ "$no_missing" = no ]; then
  echo "the fixtures do not compile as given:"; echo "$before"; exit 1
fi
if [ "$no_missing" = yes ] && ! plain=$("$javac" -d "$work/classes" ./*.java 2>&1); then
  echo "the fixtures do not compile as given:"; echo "$plain"; exit 1
fi
args=()
for f in ./*.java; do args+=(-f "$f"); done
"$ferrule" ${options[@]+"${options[@]}"} "${args[@]}" > "$work/report" || { echo "ferrule failed:"; cat "$work/report"; exit 1; }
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
if [ "$no_missing" = yes ]; then
  missing=$(printf '%s\n' "$after" | grep -E ': warning: (no comment|no @param for|no @return|no @throws for)' || true)
  if [ -n "$missing" ]; then
    echo "javac still finds documentation missing after the rewrite:"
    printf '%s\n' "$missing"
    status=1
  fi
fi
mkdir "$work/first"
cp ./*.java "$work/first/"
"$ferrule" ${options[@]+"${options[@]}"} "${args[@]}" > /dev/null
for f in ./*.java; do
  if ! cmp -s "$f" "$work/first/$f"; then
    echo "a second rewrite changed $f:"
    diff "$work/first/$f" "$f" || true
    status=1
  fi
done
exit $status
