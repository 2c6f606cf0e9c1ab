# make run: set up, build, and open Harnox on the simulated board.
# make test: set up, build, and run every test, plainly and under ASan/UBSan.
# make bench: the throughput benchmarks (not part of make test).
# make package: the Debian package build/harnox_VERSION_ARCH.deb.
# make fuzz: builds the fuzz targets with clang and runs each for FUZZ_SECONDS (60).

JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all deps build build-asan run test bench package fuzz clean

all: build

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHARNOX_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	bash scripts/run-demo.sh $(BUILD)

test: build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	bash scripts/bench.sh $(BUILD)

package: build
	cmake --build $(BUILD) --target package

fuzz:
	bash scripts/install-deps.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARNOX_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
	rm -rf $(FUZZ_BUILD)
