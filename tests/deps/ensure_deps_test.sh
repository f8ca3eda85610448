#!/usr/bin/env bash
# Checks the decisions of scripts/ensure-deps.sh without changing the
# machine: each case runs the script with a PATH made of links to the tools
# of the current PATH, some of them left out or replaced by small fakes (a
# cmake that is too old, a javac 11, a compiler whose sanitizers do not
# link, an apt-cache that offers a chosen set of packages), and checks its
# exit code and what it says. The script runs with FERRULE_DEPS_INSTALL=no,
# so that even as root it never calls apt-get, except in the cases of an
# install as root (run only when root), whose apt-get is a fake that says
# how it was called; one case runs as nobody (through setpriv, when root)
# to see the command a user without root is told. The cases need the tools
# of a plain `make test` (which installs them first) and nothing of
# --with-extras. They run at the same time.
#
#   tests/deps/ensure_deps_test.sh [SCRIPT]
#
# SCRIPT defaults to scripts/ensure-deps.sh of this tree. Exits with 0 when
# every case passed, 1 otherwise.
set -u
here=$(cd "$(dirname "$0")" && pwd)
script=${1:-$here/../../scripts/ensure-deps.sh}
script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")

umask 022
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# Links to every entry of every directory of PATH, the first one of a name
# winning, as a PATH lookup would.
base=$work/base
mkdir "$base"
IFS=: read -r -a dirs <<<"$PATH"
shopt -s nullglob
for ((i = ${#dirs[@]} - 1; i >= 0; i--)); do
  entries=("${dirs[$i]}"/*)
  [ ${#entries[@]} -eq 0 ] || ln -sfn -t "$base" "${entries[@]}"
done
shopt -u nullglob

as_root=0
[ "$(id -u)" -eq 0 ] && as_root=1

# A fresh tool directory for one case: the base links without the tools
# named.
tools() {
  local dir=$work/case-$1
  shift
  rm -rf "$dir"
  cp -a "$base" "$dir"
  local t
  for t in "$@"; do
    rm -f "$dir/$t"
  done
  echo "$dir"
}

# Writes an executable fake $2 into tool directory $1 with the script $3.
fake() {
  rm -f "$1/$2"
  printf '#!/bin/sh\n%s\n' "$3" >"$1/$2"
  chmod 755 "$1/$2"
}

# A fake apt-cache that offers the packages named in $2 (blank-separated)
# and says that package clang depends on clang-$3 and g++ on g++-$4.
fake_apt_cache() {
  fake "$1" apt-cache "offered=' $2 '
case \"\$1\" in
  show) for p; do :; done
        case \"\$offered\" in *\" \$p \"*) echo \"Package: \$p\"; exit 0 ;; esac
        echo \"E: No packages found\" >&2; exit 100 ;;
  depends) case \"\$2\" in
             clang) echo clang; echo \"  Depends: clang-$3\" ;;
             g++) echo g++; echo \"  Depends: g++-$4\" ;;
           esac ;;
esac"
}

# check NAME TOOL_DIR EXIT [--has TEXT]... [--once LINE]... [--lacks TEXT]... [--may-install] -- [ENV=VALUE]... [OPTION]...
# Runs the script with PATH=TOOL_DIR and the environment and options given,
# then checks its exit code and that its output holds each --has text (a
# line of its own when the text starts with "^"), exactly one line equal to
# each --once line, and none of the --lacks texts. --may-install leaves FERRULE_DEPS_INSTALL out, for a TOOL_DIR
# whose apt-get is a fake. The cases run at the same time; their verdicts are gathered, in
# order, at the end.
cases=0
check() {
  cases=$((cases + 1))
  check_one "$@" >"$work/result-$(printf '%03d' "$cases")" 2>&1 &
}
check_one() {
  local name=$1 dir=$2 want=$3
  shift 3
  local has=() lacks=() once=() may_install=0
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    case "$1" in
      --has) has+=("$2"); shift 2 ;;
      --lacks) lacks+=("$2"); shift 2 ;;
      --once) once+=("$2"); shift 2 ;;
      --may-install) may_install=1; shift ;;
      *) echo "FAILED: $name: bad argument $1 of check"; return ;;
    esac
  done
  shift
  local envs=(PATH="$dir" FERRULE_DEPS_INSTALL=no)
  [ "$may_install" = 0 ] || envs=(PATH="$dir")
  while [ $# -gt 0 ] && [[ "$1" == *=* ]]; do
    envs+=("$1")
    shift
  done
  local out rc=0 problems=""
  out=$(cd "$work" && env -u CXX "${envs[@]}" bash "$script" "$@" 2>&1) || rc=$?
  [ "$rc" -eq "$want" ] || problems+="  exit code $rc, expected $want"$'\n'
  local t
  for t in "${has[@]+"${has[@]}"}"; do
    if [[ "$t" == ^* ]]; then
      grep -qxF -- "${t#^}" <<<"$out" || problems+="  no line \"${t#^}\""$'\n'
    else
      grep -qF -- "$t" <<<"$out" || problems+="  nothing says \"$t\""$'\n'
    fi
  done
  for t in "${once[@]+"${once[@]}"}"; do
    [ "$(grep -cxF -- "$t" <<<"$out")" -eq 1 ] || problems+="  not exactly one line \"$t\""$'\n'
  done
  for t in "${lacks[@]+"${lacks[@]}"}"; do
    if grep -qF -- "$t" <<<"$out"; then
      problems+="  it says \"$t\""$'\n'
    fi
  done
  if [ -z "$problems" ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name"
    printf '%s' "$problems"
    echo "  its output:"
    printf '%s\n' "$out" | sed 's/^/    /'
  fi
}

cxx_major=$(c++ -dumpversion 2>/dev/null | sed 's/\..*//')

# Everything there: silent success, for each set of what is wanted.
d=$(tools all)
check "everything there" "$d" 0 --lacks "needs" --lacks "install" --
check "everything there for the build, nothing of the tests" \
  "$(tools build-only javac java python3 xmllint node npm)" 0 --lacks "needs" -- --build-only
check "everything there for the bench, without the JDK" \
  "$(tools bench-no-jdk javac java xmllint node npm)" 0 --lacks "needs" -- --bench --no-jdk

# Tools missing or unusable: each reported with its package, and the one
# apt-get command names exactly the missing packages.
d=$(tools no-cmake cmake)
check "no cmake" "$d" 1 --has "^  cmake 3.25 or newer  (Debian package cmake)" \
  --has "^install them with:  apt-get update && apt-get install -y cmake" -- --build-only
d=$(tools old-cmake)
fake "$d" cmake 'echo "cmake version 3.24.2"'
check "cmake too old" "$d" 1 --has "^install them with:  apt-get update && apt-get install -y cmake" \
  -- --build-only
d=$(tools no-ninja-make ninja make)
check "no ninja, no make" "$d" 1 --has "(Debian package ninja-build)" \
  --has "^install them with:  apt-get update && apt-get install -y ninja-build make" -- --build-only
d=$(tools no-compiler c++ g++ clang++)
check "no C++ compiler: the libraries cannot be looked for either" "$d" 1 \
  --has "a C++ compiler that compiles C++20 (none found)" \
  --has "^install them with:  apt-get update && apt-get install -y g++ libgtest-dev libgmock-dev nlohmann-json3-dev libattr1-dev libacl1-dev" \
  -- --build-only
d=$(tools cxx17)
fake "$d" cpp17 'exec g++ "$@" -std=c++17'
check "a compiler without C++20" "$d" 1 --has "a C++ compiler that compiles C++20 (cpp17)" \
  --has "apt-get install -y g++" -- CXX=cpp17 --build-only

# The JDK: too old or missing, the package chosen from what the release
# offers, none named when apt-cache knows nothing.
d=$(tools javac11)
fake "$d" javac 'echo "javac 11.0.22" >&2'
fake_apt_cache "$d" "openjdk-17-jdk-headless default-jdk-headless" 19 14
check "javac 11, the release has openjdk-17" "$d" 1 \
  --has "^install them with:  apt-get update && apt-get install -y openjdk-17-jdk-headless" -- --bench
d=$(tools no-javac javac)
fake_apt_cache "$d" "default-jdk-headless openjdk-21-jdk-headless" 19 14
check "no javac, the release has no openjdk-17" "$d" 1 \
  --has "^install them with:  apt-get update && apt-get install -y default-jdk-headless" -- --bench
d=$(tools no-javac-no-apt javac apt-cache)
check "no javac, no apt-cache" "$d" 1 \
  --has "^  a JDK 17 or newer (javac and java)  (no Debian package known for it here)" \
  --lacks "install them with" -- --bench
check "no javac but no JDK wanted" "$d" 0 -- --bench --no-jdk

# python3 for the tests and the bench, not the build.
d=$(tools no-python python3)
check "no python3, the build alone" "$d" 0 -- --build-only
check "no python3, the bench" "$d" 1 --has "^install them with:  apt-get update && apt-get install -y python3" \
  -- --bench

# The consumers of the report formats: xmllint from Debian; the SARIF
# multitool from npm, into the prefix given, by anyone once npm is there
# (here a fake npm that leaves a validator that accepts everything).
d=$(tools no-xmllint xmllint)
check "no xmllint" "$d" 1 --has "^  xmllint  (Debian package libxml2-utils)" \
  --has "^install them with:  apt-get update && apt-get install -y libxml2-utils" --
check "no xmllint, not wanted for the bench" "$d" 0 -- --bench
empty=$work/npm-empty
mkdir -p "$empty"
npm_line="npm install --prefix $empty --no-save --no-audit --no-fund --loglevel=error @microsoft/sarif-multitool@5.7.0"
check "no SARIF multitool: the npm command" "$(tools no-validator)" 1 \
  --has "^  the SARIF multitool  (npm package @microsoft/sarif-multitool@5.7.0 in $empty)" \
  --has "^install it with:  $npm_line" --lacks "apt-get" -- FERRULE_NPM_PREFIX="$empty"
check "no SARIF multitool and no node or npm: Debian's first, npm then" \
  "$(tools no-node node npm)" 1 \
  --has "^install them with:  apt-get update && apt-get install -y nodejs npm" \
  --has "^and then:  $npm_line" -- FERRULE_NPM_PREFIX="$empty"
d=$(tools npm-installs npm)
# shellcheck disable=SC2016  # the fake's own variables
fake "$d" npm 'echo "npm $*" >&2
while [ $# -gt 0 ]; do [ "$1" = --prefix ] && prefix=$2; shift; done
mkdir -p "$prefix/node_modules/.bin"
printf "#!/bin/sh
exit 0
" >"$prefix/node_modules/.bin/sarif-multitool"
chmod 755 "$prefix/node_modules/.bin/sarif-multitool"'
mkdir -p "$work/npm-fresh"
check "no SARIF multitool: installed from npm by anyone" "$d" 0 \
  --once "npm install --prefix $work/npm-fresh --no-save --no-audit --no-fund --loglevel=error @microsoft/sarif-multitool@5.7.0" \
  --lacks "apt-get" --may-install -- FERRULE_NPM_PREFIX="$work/npm-fresh"
d=$(tools npm-fails npm)
fake "$d" npm 'exit 1'
mkdir -p "$work/npm-failing"
check "a failing npm install fails the script" "$d" 1 \
  --has "ensure-deps: npm install --prefix $work/npm-failing" --may-install \
  -- FERRULE_NPM_PREFIX="$work/npm-failing"
d=$(tools no-asan)
# shellcheck disable=SC2016  # the fake's own variables
fake "$d" cxx-noasan 'for a; do case "$a" in -fsanitize=*) echo "cannot find -lasan" >&2; exit 1 ;; esac; done
exec g++ "$@"'
fake_apt_cache "$d" "libgcc-$cxx_major-dev libgcc-99-dev" 19 99
check "sanitizers that do not link: the runtime of the g++ at hand" "$d" 1 \
  --has "the sanitizer runtime of cxx-noasan (-fsanitize=address,undefined)  (Debian package libgcc-$cxx_major-dev)" \
  --has "^install them with:  apt-get update && apt-get install -y libgcc-$cxx_major-dev" \
  -- CXX=cxx-noasan --build-only --asan
check "sanitizers that do not link, not wanted" "$d" 0 -- CXX=cxx-noasan --build-only

# Without clang, --with-extras asks for clang and the fuzzer runtime of the
# clang the release would install (the rest of the extras may be missing
# on this machine too, so only these two are looked for).
d=$(tools no-clang clang++)
fake_apt_cache "$d" "clang libclang-rt-19-dev libclang-common-19-dev libclang-rt-14-dev" 19 "$cxx_major"
check "no clang: clang and libclang-rt of the release's clang" "$d" 1 \
  --has "^  clang++  (Debian package clang)" \
  --has "clang's fuzzer runtime (clang++ -fsanitize=fuzzer)  (Debian package libclang-rt-19-dev)" \
  --lacks "libclang-rt-14-dev" -- --build-only --with-extras
d=$(tools old-clang clang++)
# shellcheck disable=SC2016  # the fake's own variables
fake "$d" clang++ 'case "$1" in --version) echo "Debian clang version 13.0.1-6"; exit 0 ;; esac; exit 1'
fake_apt_cache "$d" "clang libclang-common-13-dev libclang-rt-19-dev" 19 "$cxx_major"
check "a clang whose release has no libclang-rt package" "$d" 1 \
  --has "(Debian package libclang-common-13-dev)" --lacks "libclang-rt-19-dev" -- --build-only --with-extras

# As root, only what is missing is installed, after fresh package lists,
# and what was installed must then be found. apt-get is a fake that says
# how it was called and "installs" cmake and the JDK by linking the real
# ones into the tool directory.
# fake_apt_get DIR INSTALL_EXIT [LINKS]: LINKS 1 makes install link them.
fake_apt_get() {
  local links=""
  [ "${3:-0}" = 0 ] || links="for p; do case \"\$p\" in
  cmake) ln -s '$(command -v cmake)' '$1/cmake' ;;
  openjdk-17-jdk-headless) ln -s '$(command -v javac)' '$1/javac'; ln -s '$(command -v java)' '$1/java' ;;
esac; done"
  fake "$1" apt-get "echo \"apt-get \$*\" >&2
[ \"\$1\" = install ] || exit 0
$links
exit $2"
}
if [ "$as_root" = 1 ]; then
  d=$(tools root-installs cmake javac java)
  fake_apt_cache "$d" "openjdk-17-jdk-headless default-jdk-headless" 19 14
  fake_apt_get "$d" 0 1
  check "as root: the missing packages installed, nothing else" "$d" 0 \
    --once "apt-get update -q" \
    --once "apt-get install -y -q --no-install-recommends cmake openjdk-17-jdk-headless" \
    --lacks "still missing" --may-install -- --bench
  d=$(tools root-install-finds-nothing cmake)
  fake_apt_get "$d" 0
  check "as root: an install that brings nothing fails, tried once" "$d" 1 \
    --has "^still missing after installing:" --has "^  cmake 3.25 or newer  (Debian package cmake)" \
    --once "apt-get install -y -q --no-install-recommends cmake" --may-install -- --build-only
  d=$(tools root-install-fails cmake)
  fake_apt_get "$d" 100
  check "as root: a failing apt-get install fails the script" "$d" 1 \
    --has "^ensure-deps: apt-get install cmake failed" --may-install -- --build-only
fi

# A user without root is told the command with sudo, and nothing else
# happens: the apt-get on its PATH only says that it ran.
d=$(tools nobody-no-cmake cmake apt-get)
fake "$d" apt-get 'echo "apt-get ran" >&2; exit 1'
without_root() {
  if [ "$as_root" = 0 ]; then
    env -u CXX -u FERRULE_DEPS_INSTALL PATH="$d" bash "$script" --build-only 2>&1
  elif command -v setpriv >/dev/null 2>&1; then
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
      env -u CXX -u FERRULE_DEPS_INSTALL PATH="$d" HOME=/nonexistent bash "$script" --build-only 2>&1
  else
    echo "setpriv is needed to run the script as nobody"
    return 2
  fi
}
rc=0
out=$(cd "$work" && without_root) || rc=$?
{
  if [ "$rc" -eq 1 ] &&
    grep -qxF "install them with:  sudo apt-get update && sudo apt-get install -y cmake" <<<"$out" &&
    ! grep -qF "apt-get ran" <<<"$out"; then
    echo "ok: without root: the command with sudo, no apt-get run"
  else
    echo "FAILED: without root: exit code $rc, output:"
    printf '%s\n' "$out" | sed 's/^/    /'
  fi
} >"$work/result-999"

wait
cat "$work"/result-*
passed=$(cat "$work"/result-* | grep -c '^ok: ')
failed=$(cat "$work"/result-* | grep -c '^FAILED: ')
echo "$passed passed, $failed failed"
[ "$as_root" = 1 ] || echo "(not root: the cases of an install as root did not run)"
[ "$failed" -eq 0 ] && [ "$passed" -eq $((cases + 1)) ]
