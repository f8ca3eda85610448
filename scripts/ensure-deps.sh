#!/usr/bin/env bash
# Makes sure that the tools and libraries that building and testing ferrule
# need are there, by looking for them, not by asking the package manager:
# they may have been installed any way. Only what is missing is installed,
# with apt-get, as root; otherwise the script prints the exact command to
# run and exits with 1.
#
#   scripts/ensure-deps.sh [--with-extras]
#
# Always: cmake 3.25 or newer, ninja, make, g++ compiling C++20, and
# GoogleTest and GoogleMock as CMake finds them (a small probe project runs
# find_package(GTest) and checks the libraries and headers of the targets).
# --with-extras adds what the fuzz targets, the micro-benchmarks and the
# static checks need: clang++, clang's fuzzer runtime (a program built
# with -fsanitize=fuzzer,address,undefined must link), Google Benchmark (as
# CMake finds it), clang-tidy and cppcheck. The package of the fuzzer
# runtime follows the clang at hand: libclang-rt-N-dev (or, on older
# releases, libclang-common-N-dev) for clang N, the installed one or the
# one the release's clang package depends on.
#
# Exit codes: 0 when everything is there (or was installed), 1 otherwise.
set -eu

with_extras=0
case "${1:-}" in
  "") ;;
  --with-extras) with_extras=1 ;;
  *) echo "usage: scripts/ensure-deps.sh [--with-extras]" >&2; exit 1 ;;
esac

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

have() { command -v "$1" >/dev/null 2>&1; }

# The major version of clang: the installed clang++, else the clang that
# the release's clang package depends on; empty when neither is known.
clang_major() {
  if have clang++; then
    clang++ --version 2>/dev/null | sed -n '1s/.*clang version \([0-9][0-9]*\).*/\1/p'
  elif have apt-cache; then
    apt-cache depends clang 2>/dev/null |
      sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -1
  fi
}

# The package of clang's fuzzer runtime for the clang at hand; empty when
# the release offers none that apt-cache knows.
fuzzer_runtime_package() {
  local n
  n=$(clang_major)
  [ -n "$n" ] && have apt-cache || return 0
  for p in "libclang-rt-$n-dev" "libclang-common-$n-dev"; do
    if apt-cache show --no-all-versions "$p" >/dev/null 2>&1; then
      echo "$p"
      return 0
    fi
  done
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

cxx20_works() {
  have g++ || return 1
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
  g++ -std=c++20 "$tmp/cxx20.cc" -o "$tmp/cxx20" >/dev/null 2>&1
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

# Writes the libraries that CMake cannot find, one name a line, to
# $tmp/probe/missing.txt: gtest, gmock and, with extras, benchmark. Needs
# a usable cmake and g++; returns 1 when the probe cannot run.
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
if(WITH_BENCHMARK)
  find_package(benchmark CONFIG QUIET)
  check_library(benchmark benchmark::benchmark benchmark/benchmark.h)
endif()
file(WRITE "${CMAKE_BINARY_DIR}/../missing.txt" "${missing}")
EOF
  local generator="Unix Makefiles"
  have ninja && generator=Ninja
  cmake -S "$tmp/probe" -B "$tmp/probe/build" -G "$generator" -DCMAKE_CXX_COMPILER=g++ \
    -DWITH_BENCHMARK="$with_extras" >"$tmp/probe/log" 2>&1 && [ -f "$tmp/probe/missing.txt" ]
}

# Records that ITEM (in words) is missing and PACKAGE provides it (empty
# when no package is known).
need() {
  missing_packages+=("$1")
  missing_items+=("$2")
}

# Without a usable cmake, looks for library ITEM (gtest, gmock or
# benchmark) by building a small program with g++ instead; returns 1 when
# it does not build.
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
    benchmark)
      code='#include <benchmark/benchmark.h>
static void BM_Probe(benchmark::State& state) { for (auto _ : state) {} }
BENCHMARK(BM_Probe);
BENCHMARK_MAIN();'
      libs="-lbenchmark" ;;
  esac
  printf '%s\n' "$code" >"$tmp/$1.cc"
  # shellcheck disable=SC2086  # one word per library
  g++ -std=c++20 "$tmp/$1.cc" -o "$tmp/$1" $libs -pthread >/dev/null 2>&1
}

# Fills missing_items and missing_packages.
check_all() {
  missing_items=()
  missing_packages=()

  local cmake_ok=1 cxx_ok=1 libraries
  cmake_usable || cmake_ok=0
  cxx20_works || cxx_ok=0
  [ "$cmake_ok" = 1 ] || need cmake "cmake 3.25 or newer"
  have ninja || need ninja-build "ninja"
  have make || need make "make"
  [ "$cxx_ok" = 1 ] || need g++ "g++ compiling C++20"
  if [ "$cmake_ok" = 1 ] && [ "$cxx_ok" = 1 ] && probe_libraries; then
    libraries=$(sort -u "$tmp/probe/missing.txt")
  else
    libraries=""
    local wanted="gtest gmock"
    [ "$with_extras" = 1 ] && wanted="$wanted benchmark"
    for l in $wanted; do
      # Without a working g++ a library cannot be looked for at all.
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
    esac
  done
  if [ "$with_extras" = 1 ]; then
    have clang++ || need clang "clang++"
    fuzzer_runtime_works ||
      need "$(fuzzer_runtime_package)" "clang's fuzzer runtime (clang++ -fsanitize=fuzzer)"
    have clang-tidy || need clang-tidy "clang-tidy"
    have cppcheck || need cppcheck "cppcheck"
  fi
}

# Prints what is missing; returns 1 when some of it has no known package.
print_missing() {
  local i unknown=0
  echo "ferrule needs:" >&2
  for i in "${!missing_items[@]}"; do
    if [ -n "${missing_packages[$i]}" ]; then
      echo "  ${missing_items[$i]}  (Debian package ${missing_packages[$i]})" >&2
    else
      echo "  ${missing_items[$i]}  (no Debian package known for it here)" >&2
      unknown=1
    fi
  done
  return "$unknown"
}

# The known packages of missing_packages, each once, separated by blanks.
package_list() {
  printf '%s\n' "${missing_packages[@]}" | sed '/^$/d' | awk '!seen[$0]++' | tr '\n' ' ' |
    sed 's/ $//'
}

check_all
[ ${#missing_items[@]} -eq 0 ] && exit 0

print_missing || true
packages=$(package_list)
if [ "$(id -u)" -ne 0 ] || ! have apt-get; then
  if [ -n "$packages" ]; then
    echo "install them with:  sudo apt-get update && sudo apt-get install -y $packages" >&2
  fi
  exit 1
fi
if [ -z "$packages" ]; then
  exit 1
fi
echo "installing: $packages"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
# shellcheck disable=SC2086  # one word per package
apt-get install -y -q --no-install-recommends $packages

# What was installed must now be found.
check_all
if [ ${#missing_items[@]} -ne 0 ]; then
  echo "still missing after installing:" >&2
  print_missing || true
  exit 1
fi
exit 0
