#!/bin/sh
# The report formats against their consumers: check_reports.py over the
# end-to-end cases and over a generated corpus, with the SARIF multitool
# as the validator.
#
# usage: run_checks.sh FERRULE FERRULE_CORPUS CASES_DIR VALIDATOR
#   VALIDATOR: the sarif-multitool program (scripts/ensure-deps.sh
#   installs it under .deps/npm).
set -eu
ferrule=$1 corpus_tool=$2 cases=$3 validator=$4
here=$(dirname "$0")
for tool in python3 xmllint "$validator"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run_checks: $tool not found; run scripts/ensure-deps.sh (as root for the Debian packages)" >&2
    exit 1
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$corpus_tool" -out "$work/corpus" -list "$work/list" -files 80 -seed 7 >/dev/null
exec python3 "$here/check_reports.py" "$ferrule" "$cases" --corpus "$work/corpus" \
  --validator "$validator validate"
