# A thin layer over the CMake presets. `make run ARGS='...'` builds and runs
# ferrule, `make test` builds and runs every test; both install missing
# Debian packages first (or tell you the command when not root).

PRESET ?= release
ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build run test test-asan install clean

all: build

deps:
	@scripts/ensure-deps.sh

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/$(PRESET)/ferrule $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	$(MAKE) test PRESET=asan

install: build
	cmake --install build/$(PRESET) $(if $(PREFIX),--prefix $(PREFIX))

clean:
	rm -rf build
