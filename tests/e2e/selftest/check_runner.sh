#!/bin/sh
# Runs run_case over one case file of this directory and checks its exit
# code and its whole standard output (and error) against NAME.out files.
#
#   check_runner.sh RUN_CASE PROGRAM CASE EXPECTED_OUTPUT EXIT_CODE MODE
#
# MODE is "any" (run as the current user), "root" (only when root: skipped
# with 77 otherwise) or "nobody" (as user nobody: dropped to through
# setpriv when root). The runner is started in this directory with CASE as
# a bare name, so that its output holds no absolute path.
set -u
if [ $# -ne 6 ]; then
  echo "usage: check_runner.sh RUN_CASE PROGRAM CASE EXPECTED_OUTPUT EXIT_CODE MODE" >&2
  exit 2
fi
run_case=$1 program=$2 case_file=$3 expected=$4 exit_code=$5 mode=$6
cd "$(dirname "$0")" || exit 1

set -- "$run_case" "$program" "$case_file"
case "$mode" in
  any) ;;
  root)
    if [ "$(id -u)" -ne 0 ]; then
      echo "skipped: $case_file needs root"
      exit 77
    fi ;;
  nobody)
    if [ "$(id -u)" -eq 0 ]; then
      if ! command -v setpriv >/dev/null 2>&1; then
        echo "FAILED: setpriv is needed to run $case_file as nobody" >&2
        exit 1
      fi
      set -- setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "$@"
    fi ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac

actual=$(mktemp) || exit 1
trap 'rm -f "$actual"' EXIT
rc=0
"$@" >"$actual" 2>&1 || rc=$?
failed=0
if [ "$rc" -ne "$exit_code" ]; then
  echo "FAILED: run_case $case_file exited with $rc, expected $exit_code"
  failed=1
fi
if ! diff -u "$expected" "$actual"; then
  echo "FAILED: the output of run_case $case_file differs from $expected (above)"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "ok: run_case $case_file exited with $rc and printed $expected"
exit "$failed"
