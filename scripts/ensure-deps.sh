#!/usr/bin/env bash
# Makes sure that the tools and libraries that building and testing ferrule
# need are there, by looking for them, not by asking the package manager:
# they may have been installed any way (by hand, from another source, under
# other package names). Only what is missing is installed: Debian packages
# with apt-get, as root; otherwise the script prints what is missing and
# the exact command that installs it, and exits with 1. The one npm
# package, which goes into the project's own .deps/npm, is installed by
# whoever runs the script, once npm is there. With everything there it
# prints nothing.
#
#   scripts/ensure-deps.sh [--build-only | --bench] [--no-jdk] [--asan] [--with-extras]
#
# The build (every option): cmake 3.25 or newer, ninja, make, a C++
# compiler that compiles C++20 (the one CMake takes: $CXX, else c++, g++ or
# clang++), GoogleTest and GoogleMock as CMake finds them (a small probe
# project runs find_package(GTest) and checks the libraries and headers of
# the targets), and nlohmann::json as CMake finds it (the SARIF report);
# the presets build the tests, so the build needs them too; libattr and
# libacl (headers and libraries), with which a rewritten file keeps its
# extended attributes and its access ACL.
#
# (no option)    what make test needs besides: a JDK 17 or newer (javac
#                -version at least 17, and java) for the javac.doclint
#                test; python3 3.7 or newer, xmllint and the SARIF
#                multitool (npm package @microsoft/sarif-multitool, run by
#                node, in .deps/npm) for the formats.consumers test; git,
#                patch and groff for the diff.apply, hooks.recipes and
#                man.page tests; pre-commit (the framework) for the
#                hooks.framework test, dpkg-deb for the package.deb test
# --build-only   the build alone (make build, make run, make install)
# --bench        the build, python3 and a JDK (make bench)
# --no-jdk       leave the JDK out (make bench BENCH_ARGS=--no-java)
# --asan         the sanitizer runtime of the C++ compiler: a program built
#                with -fsanitize=address,undefined must link (make test-asan)
# --with-extras  --asan, and what the fuzz targets, the micro-benchmarks
#                and the static checks need: clang++, clang's fuzzer
#                runtime (-fsanitize=fuzzer,address,undefined must link),
#                Google Benchmark (as CMake finds it), clang-tidy, cppcheck
#
# Packages are chosen from what the release offers (apt-cache show), not
# pinned to one release: the JDK is openjdk-17-jdk-headless where the
# release has it, else default-jdk-headless; the runtimes follow the
# compiler at hand (libgcc-N-dev for g++ N, libclang-rt-N-dev or, on older
# releases, libclang-common-N-dev for clang N, where N is the installed
# version or the one the release's g++ or clang package depends on). The
# SARIF multitool is pinned to one version, so that the same commit is
# judged by the same validator; it counts as there when it validates a
# small log.
#
# Environment: CXX (the compiler to probe, as for CMake);
# FERRULE_DEPS_INSTALL=no installs nothing, not even as root or from npm:
# it reports and fails as for a user without root (for a machine that must
# not change, and for tests of this script); FERRULE_NPM_PREFIX, the
# directory of the npm package (default: .deps/npm of the project, where
# CMake looks for it).
#
# Exit codes: 0 when everything is there (or was installed), 1 when
# something is missing and was not installed, 2 for a bad argument.
set -eu

usage="usage: scripts/ensure-deps.sh [--build-only | --bench] [--no-jdk] [--asan] [--with-extras]"
with_jdk=1
with_python=1
with_formats=1
with_asan=0
with_extras=0
base=""
for arg in "$@"; do
  case "$arg" in
    --build-only|--bench)
      if [ -n "$base" ] && [ "$base" != "$arg" ]; then
        echo "$usage" >&2
        exit 2
      fi
      base=$arg
      with_formats=0
      [ "$arg" = --bench ] || { with_jdk=0; with_python=0; } ;;
    --no-jdk) with_jdk=0 ;;
    --asan) with_asan=1 ;;
    --with-extras) with_extras=1; with_asan=1 ;;
    -h|--help) sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"; exit 0 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done

project=$(cd "$(dirname "$0")/.." && pwd)
npm_prefix=${FERRULE_NPM_PREFIX:-$project/.deps/npm}
sarif_package=@microsoft/sarif-multitool@5.7.0
validator=$npm_prefix/node_modules/.bin/sarif-multitool
npm_command=(npm install --prefix "$npm_prefix" --no-save --no-audit --no-fund --loglevel=error
  "$sarif_package")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

have() { command -v "$1" >/dev/null 2>&1; }

# Whether the release offers package $1 (apt-cache knows a version of it).
offered() {
  have apt-cache && apt-cache show --no-all-versions "$1" >/dev/null 2>&1
}

# The first of the packages named that the release offers; empty when none.
first_offered() {
  local p
  for p in "$@"; do
    if offered "$p"; then
      echo "$p"
      return 0
    fi
  done
}

# The major version of the release's candidate of package $1 that
# package $2-N is named after: "clang" depends on clang-19, "g++" on
# g++-12. Empty when apt-cache does not know.
release_major() {
  have apt-cache || return 0
  apt-cache depends "$1" 2>/dev/null |
    sed -n "s/^ *Depends: $2-\([0-9][0-9]*\)\(:.*\)\{0,1\}\$/\1/p" | head -1
}

# The C++ compiler that CMake would take.
if [ -n "${CXX:-}" ]; then
  cxx=$CXX
else
  cxx=""
  for c in c++ g++ clang++; do
    if have "$c"; then
      cxx=$c
      break
    fi
  done
fi

# "gcc N" or "clang N" for compiler $1; empty when it does not run.
compiler_kind() {
  local first
  have "$1" || return 0
  first=$("$1" --version 2>/dev/null | head -1) || return 0
  case "$first" in
    *clang\ version*)
      echo "clang $(printf '%s\n' "$first" | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p')" ;;
    *)
      echo "gcc $("$1" -dumpversion 2>/dev/null | sed 's/\..*//')" ;;
  esac
}

# The package of the runtime of the sanitizers (asan) or of libFuzzer
# (fuzzer) for compiler $2; empty when the release offers none that is
# known.
runtime_package() {
  local what=$1 kind n
  kind=$(compiler_kind "$2")
  case "$kind" in
    "gcc "?*)
      [ "$what" = asan ] || return 0
      first_offered "libgcc-${kind#gcc }-dev" ;;
    "clang "?*)
      n=${kind#clang }
      first_offered "libclang-rt-$n-dev" "libclang-common-$n-dev" ;;
    *)
      # No such compiler yet: the runtime of the one the release installs.
      case "$2" in
        *clang*) n=$(release_major clang clang)
                 [ -z "$n" ] || first_offered "libclang-rt-$n-dev" "libclang-common-$n-dev" ;;
        *) n=$(release_major g++ g++)
           [ -z "$n" ] || [ "$what" != asan ] || first_offered "libgcc-$n-dev" ;;
      esac ;;
  esac
}

# The package of a compiler named $1.
compiler_package() {
  case "$1" in
    *clang*) echo clang ;;
    *) echo g++ ;;
  esac
}

cmake_usable() {
  have cmake || return 1
  local v major minor
  v=$(cmake --version 2>/dev/null | sed -n '1s/^cmake version \([0-9]*\)\.\([0-9]*\).*/\1 \2/p')
  [ -n "$v" ] || return 1
  read -r major minor <<EOF
$v
EOF
  [ "$major" -gt 3 ] || { [ "$major" -eq 3 ] && [ "$minor" -ge 25 ]; }
}

ninja_usable() { have ninja && ninja --version >/dev/null 2>&1; }

cxx20_works() {
  [ -n "$cxx" ] && have "$cxx" || return 1
  cat >"$tmp/cxx20.cc" <<'EOF'
#include <concepts>
#include <span>
#include <string>
template <std::integral T> T twice(T t) { return 2 * t; }
int main() {
  int a[2] = {1, 2};
  std::span<int> s(a);
  return std::string("ferrule").starts_with("fe") ? twice(static_cast<int>(s.size())) - 4 : 1;
}
EOF
  "$cxx" -std=c++20 "$tmp/cxx20.cc" -o "$tmp/cxx20" >/dev/null 2>&1 && "$tmp/cxx20"
}

# A program built with the sanitizers of the asan preset links.
sanitizers_work() {
  [ -n "$cxx" ] && have "$cxx" || return 1
  printf 'int main() { return 0; }\n' >"$tmp/asan.cc"
  "$cxx" -fsanitize=address,undefined "$tmp/asan.cc" -o "$tmp/asan" >/dev/null 2>&1
}

fuzzer_runtime_works() {
  have clang++ || return 1
  cat >"$tmp/fuzz.cc" <<'EOF'
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
EOF
  clang++ -std=c++20 -fsanitize=fuzzer,address,undefined "$tmp/fuzz.cc" -o "$tmp/fuzz" \
    >/dev/null 2>&1
}

# javac 17 or newer, and java.
jdk_usable() {
  have javac && have java || return 1
  local major
  major=$(javac -version 2>&1 | sed -n 's/^javac \([0-9][0-9]*\).*/\1/p' | head -1)
  [ -n "$major" ] && [ "$major" -ge 17 ]
}

python_usable() {
  have python3 && python3 -c 'import sys; sys.exit(sys.version_info < (3, 7))' >/dev/null 2>&1
}

# The SARIF multitool validates a small log (node runs its launcher).
validator_works() {
  have node && [ -x "$validator" ] || return 1
  cat >"$tmp/probe.sarif" <<'EOF'
{"version": "2.1.0", "$schema": "https://json.schemastore.org/sarif-2.1.0.json",
 "runs": [{"tool": {"driver": {"name": "probe", "version": "1"}}, "results": []}]}
EOF
  "$validator" validate "$tmp/probe.sarif" >"$tmp/validator.log" 2>&1
}

# Writes the libraries that CMake cannot find, one name a line, to
# $tmp/probe/missing.txt: gtest, gmock and, with extras, benchmark. Needs
# a usable cmake and compiler; returns 1 when the probe cannot run.
probe_libraries() {
  rm -rf "$tmp/probe"
  mkdir -p "$tmp/probe"
  cat >"$tmp/probe/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(ferrule_probe LANGUAGES CXX)
set(missing "")
# ITEM is missing unless TARGET exists, its library file exists and HEADER
# is found.
function(check_library item target header)
  if(TARGET ${target})
    get_target_property(location ${target} LOCATION)
    get_target_property(includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT includes)
      set(includes "")
    endif()
    find_path(header_dir_${item} ${header} HINTS ${includes})
    if(location AND EXISTS "${location}" AND header_dir_${item})
      return()
    endif()
  endif()
  set(missing "${missing}${item}\n" PARENT_SCOPE)
endfunction()
find_package(GTest QUIET)
check_library(gtest GTest::gtest gtest/gtest.h)
check_library(gtest GTest::gtest_main gtest/gtest.h)
check_library(gmock GTest::gmock gmock/gmock.h)
# Header-only: the config package is enough.
find_package(nlohmann_json 3.2 QUIET)
if(NOT nlohmann_json_FOUND)
  set(missing "${missing}json\n")
endif()
# The libraries that keep a rewritten file's extended attributes and ACL:
# a header and a library each, found as the project's CMakeLists.txt finds
# them.
find_path(attr_header attr/libattr.h)
find_library(attr_library attr)
if(NOT attr_header OR NOT attr_library)
  set(missing "${missing}attr\n")
endif()
find_path(acl_header acl/libacl.h)
find_path(sys_acl_header sys/acl.h)
find_library(acl_library acl)
if(NOT acl_header OR NOT sys_acl_header OR NOT acl_library)
  set(missing "${missing}acl\n")
endif()
if(WITH_BENCHMARK)
  find_package(benchmark CONFIG QUIET)
  check_library(benchmark benchmark::benchmark benchmark/benchmark.h)
endif()
file(WRITE "${CMAKE_BINARY_DIR}/../missing.txt" "${missing}")
EOF
  local generator="Unix Makefiles"
  ninja_usable && generator=Ninja
  cmake -S "$tmp/probe" -B "$tmp/probe/build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
    -DWITH_BENCHMARK="$with_extras" >"$tmp/probe/log" 2>&1 && [ -f "$tmp/probe/missing.txt" ]
}

# Without a usable cmake, looks for library $1 (gtest, gmock or benchmark)
# by building a small program with the compiler instead; returns 1 when it
# does not build.
library_builds() {
  local code libs
  case "$1" in
    gtest)
      code='#include <gtest/gtest.h>
TEST(Probe, Runs) { EXPECT_EQ(1, 1); }'
      libs="-lgtest_main -lgtest" ;;
    gmock)
      code='#include <gmock/gmock.h>
TEST(Probe, Runs) { EXPECT_THAT(1, ::testing::Eq(1)); }'
      libs="-lgmock_main -lgmock -lgtest" ;;
    json)
      code='#include <nlohmann/json.hpp>
int main() { return nlohmann::json::parse("1").get<int>() - 1; }'
      libs="" ;;
    attr)
      code='#include <attr/libattr.h>
int main() { return attr_copy_check_permissions("user.probe", nullptr) ? 0 : 1; }'
      libs="-lattr" ;;
    acl)
      code='#include <sys/acl.h>
#include <acl/libacl.h>
int main() { acl_t a = acl_from_mode(0644); int r = acl_equiv_mode(a, nullptr); acl_free(a); return r; }'
      libs="-lacl" ;;
    benchmark)
      code='#include <benchmark/benchmark.h>
static void BM_Probe(benchmark::State& state) { for (auto _ : state) {} }
BENCHMARK(BM_Probe);
BENCHMARK_MAIN();'
      libs="-lbenchmark" ;;
  esac
  printf '%s\n' "$code" >"$tmp/$1.cc"
  # shellcheck disable=SC2086  # one word per library
  "$cxx" -std=c++20 "$tmp/$1.cc" -o "$tmp/$1" $libs -pthread >/dev/null 2>&1
}

# Records that $2 (in words) is missing and package $1 provides it (empty
# when no package is known).
need() {
  missing_packages+=("$1")
  missing_items+=("$2")
}

# Fills missing_items and missing_packages with what Debian packages
# provide; npm_missing is 1 when the SARIF multitool has to be installed
# from npm.
check_all() {
  missing_items=()
  missing_packages=()
  npm_missing=0

  local cmake_ok=1 cxx_ok=1 libraries l
  cmake_usable || cmake_ok=0
  cxx20_works || cxx_ok=0
  [ "$cmake_ok" = 1 ] || need cmake "cmake 3.25 or newer"
  ninja_usable || need ninja-build "ninja"
  have make || need make "make"
  [ "$cxx_ok" = 1 ] ||
    need "$(compiler_package "${cxx:-g++}")" "a C++ compiler that compiles C++20 (${cxx:-none found})"
  if [ "$cmake_ok" = 1 ] && [ "$cxx_ok" = 1 ] && probe_libraries; then
    libraries=$(sort -u "$tmp/probe/missing.txt")
  else
    libraries=""
    local wanted="gtest gmock json attr acl"
    [ "$with_extras" = 1 ] && wanted="$wanted benchmark"
    for l in $wanted; do
      # Without a working compiler a library cannot be looked for at all.
      if [ "$cxx_ok" = 0 ] || ! library_builds "$l"; then
        libraries="$libraries $l"
      fi
    done
  fi
  for l in $libraries; do
    case "$l" in
      gtest) need libgtest-dev "GoogleTest (for CMake's find_package(GTest))" ;;
      gmock) need libgmock-dev "GoogleMock (GTest::gmock)" ;;
      benchmark) need libbenchmark-dev "Google Benchmark (for CMake's find_package(benchmark))" ;;
      json) need nlohmann-json3-dev "nlohmann::json (for CMake's find_package(nlohmann_json))" ;;
      attr) need libattr1-dev "libattr (attr_copy_fd: a rewritten file keeps its extended attributes)" ;;
      acl) need libacl1-dev "libacl (a rewritten file keeps its access ACL)" ;;
    esac
  done
  if [ "$with_jdk" = 1 ] && ! jdk_usable; then
    need "$(first_offered openjdk-17-jdk-headless default-jdk-headless)" "a JDK 17 or newer (javac and java)"
  fi
  if [ "$with_python" = 1 ] && ! python_usable; then
    need python3 "python3 3.7 or newer"
  fi
  if [ "$with_formats" = 1 ]; then
    have xmllint || need libxml2-utils "xmllint"
    have git || need git "git (the diff.apply and hooks.recipes tests)"
    have patch || need patch "patch (the diff.apply test)"
    have groff || need groff-base "groff (the man.page test)"
    have pre-commit || need pre-commit "pre-commit (the hooks.framework test)"
    have dpkg-deb || need dpkg "dpkg-deb (the package.deb test)"
    if ! validator_works; then
      npm_missing=1
      have node || need nodejs "node (runs the SARIF multitool)"
      have npm || need npm "npm (installs the SARIF multitool)"
    fi
  fi
  if [ "$with_asan" = 1 ] && ! sanitizers_work; then
    need "$(runtime_package asan "${cxx:-g++}")" \
      "the sanitizer runtime of ${cxx:-g++} (-fsanitize=address,undefined)"
  fi
  if [ "$with_extras" = 1 ]; then
    have clang++ || need clang "clang++"
    fuzzer_runtime_works ||
      need "$(runtime_package fuzzer clang++)" "clang's fuzzer runtime (clang++ -fsanitize=fuzzer)"
    have clang-tidy || need clang-tidy "clang-tidy"
    have cppcheck || need cppcheck "cppcheck"
  fi
}

# Prints what is missing.
print_missing() {
  local i
  echo "ferrule needs:" >&2
  for i in "${!missing_items[@]}"; do
    if [ -n "${missing_packages[$i]}" ]; then
      echo "  ${missing_items[$i]}  (Debian package ${missing_packages[$i]})" >&2
    else
      echo "  ${missing_items[$i]}  (no Debian package known for it here)" >&2
    fi
  done
  if [ "$npm_missing" = 1 ]; then
    echo "  the SARIF multitool  (npm package $sarif_package in $npm_prefix)" >&2
  fi
}

# Installs the SARIF multitool from npm, or fails saying how.
install_from_npm() {
  echo "installing from npm: $sarif_package"
  mkdir -p "$npm_prefix"
  if ! "${npm_command[@]}"; then
    echo "ensure-deps: ${npm_command[*]} failed" >&2
    exit 1
  fi
  if ! validator_works; then
    echo "ensure-deps: the SARIF multitool was installed but does not run:" >&2
    head -5 "$tmp/validator.log" >&2 || true
    exit 1
  fi
}

# The known packages of missing_packages, each once, separated by blanks.
package_list() {
  printf '%s\n' "${missing_packages[@]}" | sed '/^$/d' | awk '!seen[$0]++' | tr '\n' ' ' |
    sed 's/ $//'
}

check_all
[ ${#missing_items[@]} -eq 0 ] && [ "$npm_missing" = 0 ] && exit 0

# Only the npm package is missing, and npm is there: anyone may install it.
if [ ${#missing_items[@]} -eq 0 ] && [ "${FERRULE_DEPS_INSTALL:-}" != no ]; then
  install_from_npm
  exit 0
fi

if [ "$(id -u)" -ne 0 ] || [ "${FERRULE_DEPS_INSTALL:-}" = no ] || ! have apt-get; then
  print_missing
  packages=$(package_list)
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo "
  if [ -n "$packages" ]; then
    echo "install them with:  ${sudo}apt-get update && ${sudo}apt-get install -y $packages" >&2
  fi
  if [ "$npm_missing" = 1 ] && [ -n "$packages" ]; then
    echo "and then:  ${npm_command[*]}" >&2
  elif [ "$npm_missing" = 1 ]; then
    echo "install it with:  ${npm_command[*]}" >&2
  fi
  exit 1
fi

# As root: fresh package lists first, since the packages chosen depend on
# what the release offers; then up to two rounds, because what clang or
# g++ brings decides the runtime package that goes with it.
export DEBIAN_FRONTEND=noninteractive
apt-get update -q || echo "ensure-deps: apt-get update failed; going on with the package lists at hand" >&2
tried=" "
for round in 1 2; do
  check_all
  [ ${#missing_items[@]} -eq 0 ] && break
  packages=""
  for p in $(package_list); do
    case "$tried" in
      *" $p "*) ;;
      *) packages="$packages $p" ;;
    esac
  done
  [ -n "$packages" ] || break
  echo "installing:$packages"
  # The JDK's packages link manual pages into a directory that slim images
  # leave out.
  case "$packages" in
    *jdk*) mkdir -p /usr/share/man/man1 ;;
  esac
  # shellcheck disable=SC2086  # one word per package
  if ! apt-get install -y -q --no-install-recommends $packages; then
    echo "ensure-deps: apt-get install$packages failed" >&2
    exit 1
  fi
  tried="$tried${packages# } "
  if [ "$round" = 2 ]; then
    check_all
  fi
done
if [ ${#missing_items[@]} -ne 0 ]; then
  echo "still missing after installing:" >&2
  print_missing
  exit 1
fi
[ "$npm_missing" = 0 ] || install_from_npm
exit 0
