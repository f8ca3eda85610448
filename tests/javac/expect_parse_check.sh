#!/usr/bin/env bash
# Lets javac's parser judge every rewritten file of end-to-end cases: the
# body of each "=== expect NAME" section (tests/e2e/README.md) is written
# out, "[escaped]" bodies decoded, and javac must parse each case's files
# without an error. Only the parse is asked for: the fixtures use types
# they do not declare. javac refuses a byte order mark, before a rewrite
# as after it, so a leading one is left out.
#
#   expect_parse_check.sh JAVAC CASE_FILE...
set -euo pipefail
javac=$1
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for case_file in "$@"; do
  # Each expect body to $work/CASE_NUMBER/NAME; escaped ones get ".escaped".
  awk -v dir="$work/$(basename "$case_file" .case)" '
    /^=== / {
      out = ""
      if ($2 == "case") { ++n; next }
      if ($2 == "expect") {
        name = $3
        escaped = ($0 ~ /\[[^]]*escaped[^]]*\]$/)
        out = dir "/" n "/" name (escaped ? ".escaped" : "")
        sub(/\/[^\/]*$/, "", out)
        system("mkdir -p \"" out "\"")
        out = dir "/" n "/" name (escaped ? ".escaped" : "")
        printf "" > out
      }
      next
    }
    out != "" { print > out }
  ' "$case_file"
done

status=0
count=0
while IFS= read -r -d '' f; do
  printf '%b' "$(cat "$f"; printf x)" | sed '$ s/x$//' > "${f%.escaped}"
  rm "$f"
done < <(find "$work" -name '*.escaped' -print0)
while IFS= read -r -d '' dir; do
  mapfile -t files < <(find "$dir" -name '*.java' | sort)
  [ ${#files[@]} -gt 0 ] || continue
  for f in "${files[@]}"; do
    sed -i '1s/^\xef\xbb\xbf//' "$f"
  done
  count=$((count + ${#files[@]}))
  if ! out=$("$javac" -proc:none -XDshould-stop.ifNoError=PARSE -d "$work/classes" "${files[@]}" 2>&1); then
    echo "javac rejects a rewritten file of ${dir#"$work"/}:"
    echo "$out"
    status=1
  fi
done < <(find "$work" -mindepth 2 -maxdepth 2 -type d -print0)
if [ "$count" -eq 0 ]; then
  echo "no rewritten file found"
  exit 1
fi
echo "javac parsed $count rewritten files"
exit $status
