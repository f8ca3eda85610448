#!/usr/bin/env bash
# Runs the modern grammar over a real Java code base: every .java file
# under SOURCE_DIR (a source tree, or a bare git repository whose HEAD is
# taken) is checked with -source 17, the share of files that
# parse is printed with the first message of each file that does not, and
# a copy of the files that parse is rewritten and handed to javac's
# parser, which must take every rewritten file (module declarations are
# left out: javac parses one per run, and ferrule leaves them untouched).
# Fails when fewer than MIN_PERCENT of the files parse or javac rejects a
# rewritten file.
#
#   modern_real_code.sh FERRULE JAVAC SOURCE_DIR [MIN_PERCENT]
set -euo pipefail
ferrule=$1
javac=$2
source_dir=$3
min_percent=${4:-99}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/src"
if [ -f "$source_dir/HEAD" ] && [ -d "$source_dir/objects" ]; then
  git --git-dir="$source_dir" archive HEAD | tar -x -C "$work/src"
  find "$work/src" -type f ! -name '*.java' -delete
else
  (cd "$source_dir" && find . -name '*.java' -print0 | tar -c --null -T - -f -) | tar -x -C "$work/src"
fi
cd "$work/src"
find . -name '*.java' | sort > "$work/all"
total=$(wc -l < "$work/all")
if [ "$total" -eq 0 ]; then
  echo "no .java file under $source_dir"
  exit 1
fi
sed 's/.*/-f "&"/' "$work/all" > "$work/args"
"$ferrule" -source 17 -checkonly "@$work/args" > /dev/null 2> "$work/errors" || true
# The first message of each file that failed: "NAME:LINE: ..." or
# "NAME, LINE : ...".
sed -n 's/^\(\.\/[^:,]*\.java\)\(:[0-9]*:\|, [0-9]* :\) \(.*\)$/\1\t\3/p' "$work/errors" |
  awk -F '\t' '!seen[$1]++' > "$work/failed"
failed=$(wc -l < "$work/failed")
parsed=$((total - failed))
echo "$parsed of $total files parse ($((parsed * 1000 / total / 10)).$((parsed * 1000 / total % 10))%)"
if [ "$failed" -gt 0 ]; then
  echo "causes:"
  cut -f 2 "$work/failed" | sed 's/[0-9][0-9]*/N/g' | sort | uniq -c | sort -rn
  echo "files:"
  cat "$work/failed"
fi
status=0
if [ $((parsed * 100)) -lt $((total * min_percent)) ]; then
  echo "fewer than $min_percent% of the files parse"
  status=1
fi

cut -f 1 "$work/failed" | sort > "$work/failed_names"
comm -23 "$work/all" "$work/failed_names" | grep -v '/module-info\.java$' > "$work/good" || true
sed 's/.*/-f "&"/' "$work/good" > "$work/rewrite_args"
"$ferrule" -source 17 "@$work/rewrite_args" > /dev/null 2>&1 || true
mkdir "$work/classes"
if ! out=$("$javac" -proc:none -XDshould-stop.ifNoError=PARSE -d "$work/classes" "@$work/good" 2>&1); then
  echo "javac rejects rewritten files:"
  echo "$out" | head -50
  status=1
else
  echo "javac parses all $(wc -l < "$work/good") rewritten files"
fi
exit $status
