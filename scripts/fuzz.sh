#!/usr/bin/env bash
# Runs each libFuzzer target, either for a bounded time (by hand, to look
# for new faults) or for a fixed number of runs from the kept seeds (CI:
# the same commit always gives the same verdict).
#
#   scripts/fuzz.sh [-t SECONDS | -r RUNS | --ci] [-s SEED] [-p] [--no-build] [TARGET...]
#
# -t SECONDS  time-bounded (the default, 60 s per target): each target starts
#             from fuzz/seeds/TARGET and the corpus kept in
#             build/fuzz/corpus/TARGET, and adds what it finds to the latter
# -r RUNS     reproducible: each target runs exactly RUNS inputs with the
#             seed SEED, from fuzz/seeds/TARGET only, writing what it finds
#             to a fresh temporary directory that is removed afterwards
# --ci        -r with the run count CI uses for each target (ci_runs below:
#             about a minute each on an idle 15-core machine)
# -s SEED     the random seed of -r and --ci (default 1)
# -p          run the targets at the same time (one process each) instead
#             of one after the other
# --no-build  use the binaries already in build/fuzz
# TARGET      response_tokenizer, file_pass, javadoc_roundtrip or
#             java_structure (default: all four)
#
# A crash, leak, timeout or broken property leaves its input in
# build/fuzz/artifacts/ and makes the script exit 1. Copy such an input
# into fuzz/seeds/TARGET to keep it as a regression seed. The last coverage
# line of each run is printed.
#
# What makes -r and --ci reproducible: the seed and run count fix libFuzzer's
# choices, and the start corpus is the kept seeds alone. The rest would let
# two runs drift apart: the instrumented code (the inline parts of the
# standard library too) takes branches that depend on where objects lie in
# memory, so address randomization is switched off for the
# fuzzer (setarch -R; without it the script says so and goes on, and runs
# may then differ); -use_cmp=0 keeps compared values, which hold
# addresses, out of the mutations; -reload=0 and -rss_limit_mb=0 remove
# the timed corpus reload and the memory-watching thread (a single
# allocation above 2048 MB still fails through -malloc_limit_mb).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=timed
seconds=60
runs=0
seed=1
parallel=0
build=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) mode=timed; seconds="$2"; shift 2 ;;
    -r) mode=runs; runs="$2"; shift 2 ;;
    --ci) mode=ci; shift ;;
    -s) seed="$2"; shift 2 ;;
    -p) parallel=1; shift ;;
    --no-build) build=0; shift ;;
    -h|--help) sed -n '2,/^[^#]/{/^#/p}' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(response_tokenizer file_pass javadoc_roundtrip java_structure)
for n in "$seconds" "$runs" "$seed"; do
  case "$n" in
    ''|*[!0-9]*) echo "fuzz.sh: $n is not a number" >&2; exit 2 ;;
  esac
done
if [ "$mode" = runs ] && [ "$runs" -lt 1 ]; then
  echo "fuzz.sh: -r needs at least one run" >&2
  exit 2
fi

if [ "$build" = 1 ]; then
  scripts/ensure-deps.sh --build-only --with-extras
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
fi

# The number of runs of each target in CI (--ci).
ci_runs() {
  case "$1" in
    response_tokenizer) echo 400000 ;;
    file_pass) echo 400000 ;;
    javadoc_roundtrip) echo 400000 ;;
    java_structure) echo 100000 ;;
    *) echo "unknown fuzz target: $1" >&2; exit 2 ;;
  esac
}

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

# The number of runs of a target in the reproducible modes.
runs_of() {
  if [ "$mode" = ci ]; then
    ci_runs "$1"
  else
    echo "$runs"
  fi
}

# Address randomization off, when the system lets us.
no_aslr=()
if [ "$mode" != timed ]; then
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    no_aslr=(setarch "$(uname -m)" -R)
  else
    echo "fuzz: cannot switch address randomization off (setarch -R); runs may differ" >&2
  fi
fi

# Fresh output directories of the reproducible runs, removed at exit.
scratch=""
if [ "$mode" != timed ]; then
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/ferrule-fuzz.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
fi

run_one() {
  local t="$1"
  local corpus limits
  if [ "$mode" = timed ]; then
    corpus="build/fuzz/corpus/$t"
    limits=(-max_total_time="$seconds" -rss_limit_mb=2048)
  else
    corpus="$scratch/$t"
    limits=(-runs="$(runs_of "$t")" -seed="$seed" -use_cmp=0 -reload=0 -rss_limit_mb=0 -malloc_limit_mb=2048)
  fi
  mkdir -p "$corpus"
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  "${no_aslr[@]}" "build/fuzz/fuzz/${t}_fuzzer" \
    "${limits[@]}" -timeout=10 \
    -max_len="$(max_len "$t")" -dict="$(dict "$t")" \
    -artifact_prefix="build/fuzz/artifacts/$t-" -print_final_stats=1 \
    "$corpus" "fuzz/seeds/$t" >"$logs/$t.log" 2>&1
}

report() {
  local t="$1" rc="$2"
  local last
  last=$(grep -E '^#[0-9]+' "$logs/$t.log" | tail -1 || true)
  local what="${seconds}s"
  [ "$mode" = timed ] || what="$(runs_of "$t") runs, seed $seed"
  if [ "$rc" = 0 ]; then
    echo "fuzz $t: ok, $what: $last"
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
