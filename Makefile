# make run: set up, build, and open Harnox on the simulated board.
# make test: set up, build, and run every test, plainly and under ASan/UBSan.
# make bench: the throughput benchmarks (not part of make test).
# make package: the Debian package build/harnox_VERSION_ARCH.deb.
# make fuzz: builds the fuzz targets with clang and runs each for FUZZ_SECONDS (60).
# make windows: cross-build harnox.exe and harnox-sim.exe, pack dist/harnox-windows-x86_64.zip
# and the installer dist/harnox-VERSION-x86_64.msi.
# make test-windows: the Windows build's tests under Wine (after make test in CI).

JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
WINDOWS_BUILD := build-windows
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all deps build build-asan run test bench package fuzz clean
.PHONY: windows-deps windows test-windows clean-windows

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

windows-deps:
	bash scripts/install-windows-deps.sh

windows: windows-deps
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	bash scripts/pack-windows.sh $(WINDOWS_BUILD)

test-windows: build windows
	JOBS=$(JOBS) bash scripts/test-windows.sh $(BUILD) $(WINDOWS_BUILD)

clean-windows:
	rm -rf $(WINDOWS_BUILD) dist
