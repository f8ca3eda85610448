#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time.
#
#   scripts/fuzz.sh [-t SECONDS] [-p] [--no-build] [TARGET...]
#
# -t SECONDS  time per target (default 60)
# -p          run the targets at the same time (one process each) instead
#             of one after the other
# --no-build  use the binaries already in build/fuzz
# TARGET      response_tokenizer, file_pass, javadoc_roundtrip or
#             java_structure (default: all four)
#
# Each target starts from fuzz/seeds/TARGET and keeps what it finds in
# build/fuzz/corpus/TARGET between runs; a crash, leak, timeout or broken
# property leaves its input in build/fuzz/artifacts/ and makes the script
# exit 1. Copy such an input into fuzz/seeds/TARGET to keep it as a
# regression seed. The last coverage line of each run is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
parallel=0
build=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) seconds="$2"; shift 2 ;;
    -p) parallel=1; shift ;;
    --no-build) build=0; shift ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(response_tokenizer file_pass javadoc_roundtrip java_structure)

if [ "$build" = 1 ]; then
  scripts/ensure-deps.sh --with-extras
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
fi

max_len() {
  case "$1" in
    response_tokenizer) echo 4096 ;;
    file_pass) echo 16384 ;;
    javadoc_roundtrip) echo 2048 ;;
    java_structure) echo 4096 ;;
    *) echo "unknown fuzz target: $1" >&2; exit 2 ;;
  esac
}

dict() {
  case "$1" in
    response_tokenizer) echo fuzz/dicts/response.dict ;;
    javadoc_roundtrip) echo fuzz/dicts/javadoc.dict ;;
    *) echo fuzz/dicts/java.dict ;;
  esac
}

logs=build/fuzz/logs
mkdir -p "$logs" build/fuzz/artifacts

run_one() {
  local t="$1"
  local corpus="build/fuzz/corpus/$t"
  mkdir -p "$corpus"
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  "build/fuzz/fuzz/${t}_fuzzer" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$(max_len "$t")" -dict="$(dict "$t")" \
    -artifact_prefix="build/fuzz/artifacts/$t-" -print_final_stats=1 \
    "$corpus" "fuzz/seeds/$t" >"$logs/$t.log" 2>&1
}

report() {
  local t="$1" rc="$2"
  local last
  last=$(grep -E '^#[0-9]+' "$logs/$t.log" | tail -1 || true)
  if [ "$rc" = 0 ]; then
    echo "fuzz $t: ok, ${seconds}s: $last"
  else
    echo "fuzz $t: FAILED (exit $rc), see $logs/$t.log"
    grep -E 'ERROR|fuzz property failed|SUMMARY|Test unit written' "$logs/$t.log" | head -5 || true
  fi
}

failed=0
if [ "$parallel" = 1 ]; then
  declare -A pids
  for t in "${targets[@]}"; do
    max_len "$t" >/dev/null
    run_one "$t" & pids[$t]=$!
  done
  for t in "${targets[@]}"; do
    rc=0
    wait "${pids[$t]}" || rc=$?
    report "$t" "$rc"
    [ "$rc" = 0 ] || failed=1
  done
else
  for t in "${targets[@]}"; do
    max_len "$t" >/dev/null
    rc=0
    run_one "$t" || rc=$?
    report "$t" "$rc"
    [ "$rc" = 0 ] || failed=1
  done
fi
exit "$failed"
