#!/usr/bin/env bash
# Static checks over every library and test source of ferrule: clang-tidy
# with the checks of .clang-tidy, then cppcheck. Exits 1 when either finds
# anything (or cannot run), 0 when the tree is clean.
#
# usage: scripts/static-checks.sh [BUILD_DIR]
#
# clang-tidy takes the compile commands of BUILD_DIR/compile_commands.json.
# Without BUILD_DIR the script configures the debug preset (configure only,
# nothing is built) and uses build/debug. The sources checked are the entries
# of the compilation database under src/ and tests/. JOBS=N sets the number
# of parallel clang-tidy runs (default: the number of processors).
#
# Needs the Debian packages clang-tidy and cppcheck besides the build ones.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

missing=""
command -v clang-tidy >/dev/null 2>&1 || missing="$missing clang-tidy"
command -v cppcheck >/dev/null 2>&1 || missing="$missing cppcheck"
if [ -n "$missing" ]; then
  echo "static-checks: missing:$missing" >&2
  echo "install them with:  sudo apt-get install -y$missing" >&2
  exit 1
fi

if [ $# -gt 1 ]; then
  echo "usage: scripts/static-checks.sh [BUILD_DIR]" >&2
  exit 2
fi
if [ $# -eq 1 ]; then
  build_dir=$1
else
  # Configuring again picks up sources added since the last configure.
  cmake --preset debug >/dev/null
  build_dir=build/debug
fi
database="$build_dir/compile_commands.json"
if [ ! -f "$database" ]; then
  echo "static-checks: no $database; configure that build first" >&2
  exit 1
fi

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CMake writes one "file": "/abs/path" line per entry.
sed -n 's/^[[:space:]]*"file":[[:space:]]*"\(.*\)",\{0,1\}[[:space:]]*$/\1/p' \
    "$database" |
  grep -E "^$root/(src|tests)/.*\\.cc\$" | sort -u >"$work/files" || true
if [ ! -s "$work/files" ]; then
  echo "static-checks: $database lists no sources under $root" >&2
  exit 1
fi
count=$(wc -l <"$work/files")

# --- clang-tidy -------------------------------------------------------------
# One run per source, JOBS at a time; each run's output is kept apart and
# printed whole, so that parallel runs do not interleave.
echo "clang-tidy: $count sources, $jobs at a time"
start=$SECONDS
export build_dir work
# shellcheck disable=SC2016  # expanded by the inner shell
xargs -P "$jobs" -n 1 sh -c '
  f=$1
  log="$work/$(printf %s "$f" | tr / _).log"
  extra=""
  # The path-sensitive analyser costs four times the rest on the GoogleTest
  # sources, and tests are not shipped: it runs over the library only.
  case "$f" in
    *_test.cc|*/tests/support/*) extra="--checks=-clang-analyzer-*" ;;
  esac
  if ! clang-tidy -p "$build_dir" --quiet $extra "$f" >"$log" 2>&1; then
    touch "$log.failed"
  fi
' sh <"$work/files" || true

tidy_failed=0
for log in "$work"/*.log; do
  [ -e "$log.failed" ] || continue
  tidy_failed=1
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log" || true
done
# A header's findings show once for every source that includes it.
grep -h -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' "$work"/*.log 2>/dev/null |
  sort -u >"$work/tidy-findings" || true
tidy_count=$(wc -l <"$work/tidy-findings")
echo "clang-tidy: $tidy_count distinct findings in $((SECONDS - start)) s"
if [ "$tidy_failed" -ne 0 ] && [ "$tidy_count" -eq 0 ]; then
  echo "clang-tidy: failed without findings (see the output above)"
fi

# --- cppcheck ---------------------------------------------------------------
# warning: undefined behaviour and likely faults (the default "error" class
# is always on); performance: needless copies; portability: code whose
# meaning depends on the platform. Not "style", which is mostly taste here.
# googletest and posix teach cppcheck the TEST macros and the POSIX calls.
# posix also flags every non-reentrant call as a portability finding; two of
# those are switched off: ferrule and its test runner have a single thread,
# readdir on a DIR of one's own is safe (glibc deprecates readdir_r), and
# getpwnam only runs in the runner.
echo "cppcheck: $count sources"
start=$SECONDS
cppcheck_failed=0
cppcheck --enable=warning,performance,portability --error-exitcode=1 \
    --inline-suppr --std=c++20 --language=c++ \
    --library=googletest --library=posix \
    --suppress=readdirCalled --suppress=getpwnamCalled \
    -I src -I tests -j "$jobs" --quiet \
    --template='{file}:{line}:{column}: {severity}: {message} [{id}]' \
    --file-list="$work/files" || cppcheck_failed=1
echo "cppcheck: done in $((SECONDS - start)) s"

if [ "$tidy_failed" -ne 0 ] || [ "$cppcheck_failed" -ne 0 ]; then
  echo "static checks FAILED"
  exit 1
fi
echo "static checks passed"
