#!/usr/bin/env bash
# The missing-comment findings of "-scope protected" against those of the
# JDK's javadoc checker: javac -Xdoclint:missing/protected reports "no
# comment" at the lines of the public and protected declarations without
# a comment; ferrule -source 17 -scope protected must report
# missing-javadoc at exactly those lines of the fixtures.
#
#   scope_check.sh JAVAC FERRULE FIXTURE_DIR
set -euo pipefail
javac=$1
ferrule=$2
fixtures=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/classes"
cd "$fixtures"
files=(*.java)

if ! "$javac" -Xdoclint:missing/protected -Xmaxwarns 10000 -d "$work/classes" "${files[@]}" \
    > "$work/javac" 2>&1; then
  echo "the fixtures do not compile:"; cat "$work/javac"; exit 1
fi
sed -n -E 's/^(.*\.java):([0-9]+): warning: no comment$/\1:\2/p' "$work/javac" | sort -u \
  > "$work/doclint"
args=()
for f in "${files[@]}"; do args+=(-f "$f"); done
"$ferrule" -checkonly -source 17 -scope protected -format gnu "${args[@]}" > "$work/report"
sed -n -E 's/^(.*\.java):([0-9]+):[0-9]+: warning: .* \[missing-javadoc\]$/\1:\2/p' \
  "$work/report" | sort -u > "$work/ferrule"
if [ ! -s "$work/doclint" ]; then
  echo "doclint reported no missing comment: the fixtures test nothing"; exit 1
fi
if ! diff -u "$work/doclint" "$work/ferrule"; then
  echo "the missing-javadoc lines of ferrule (+) differ from doclint's (-)"; exit 1
fi
echo "doclint and ferrule agree on $(wc -l < "$work/doclint") missing comments"
