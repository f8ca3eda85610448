# A thin layer over the CMake presets. `make run ARGS='...'` builds and runs
# ferrule, `make test` builds and runs every test; both install missing
# Debian packages first (or tell you the command when not root).

PRESET ?= release
ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# What scripts/ensure-deps.sh makes sure of: the build alone for build,
# run and install; the tools of the tests for test (test-asan adds the
# sanitizer runtime); python3 and a JDK for bench (no JDK when BENCH_ARGS
# has --no-java).
DEPS_ARGS ?= --build-only
test: DEPS_ARGS =
bench: DEPS_ARGS = --bench $(if $(filter --no-java,$(BENCH_ARGS)),--no-jdk)

.PHONY: all deps build run test test-asan install package clean

all: build

deps:
	@scripts/ensure-deps.sh $(DEPS_ARGS)

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/$(PRESET)/ferrule $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	$(MAKE) test PRESET=asan DEPS_ARGS=--asan

install: build
	cmake --install build/$(PRESET) $(if $(PREFIX),--prefix $(PREFIX))

# `make package`: the Debian package (the binary, the manual page and the
# bash completion) in build/$(PRESET), by CPack.
package: build
	cd build/$(PRESET) && cpack -G DEB

clean:
	rm -rf build

# `make bench`: the release binary, a generated corpus in a temporary
# directory and the whole measurement (bench/README.md). Options of
# bench/run_bench.py go in BENCH_ARGS, e.g. BENCH_ARGS='--runs 9 --profile'.
.PHONY: bench
bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target ferrule ferrule_corpus ferrule_measure ferrule_rewrite_floor
	python3 bench/run_bench.py --build build/release $(BENCH_ARGS)
