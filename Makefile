# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The front door: `make` builds, `make run` starts Quarvel, `make test` runs every test.
# `make run` and `make test` first install the Debian packages that are missing.

BUILD       ?= build
ASAN_BUILD  ?= build-asan
BENCH_BUILD ?= build-bench
DEB_BUILD   ?= build-deb
JOBS        ?= $(shell nproc)
CMAKE_FLAGS ?=

# The sanitizers' build uses clang: its front end takes about a third less time
# than gcc's on these sources, and the fuzzer needs it anyway.
SANITIZER_CXX ?= clang++

.PHONY: all build deps run test test-release test-sanitized test-fuzz release-build sanitized-build fuzz soak bench bench-startup bench-input install uninstall deb clean

all: build

deps:
	scripts/install-deps

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

run: deps build
	./$(BUILD)/quarvel

# Every test: the whole suite on the release build (real-window tests included,
# under an X server the tests start themselves), the headless tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a minute of fuzzing the
# BMP reader. They overlap to keep both processors busy: the release build,
# its tests (much of them waiting on windows) and then the fuzzer's minute go
# one after the other, while the sanitizers' build and tests go at a lower
# priority all along and take whatever processor time those leave, so none of
# them waits for it and the fuzzer has a processor to itself. Each part's output
# shows when that part ends. Compiling is most of the processor time of a clean
# run: see cmake/PrecompiledHeaders.cmake and tests/CMakeLists.txt for what keeps
# it short.
test: deps
	$(MAKE) --no-print-directory --output-sync=target --keep-going -j3 \
	  test-release test-sanitized test-fuzz FUZZ_AFTER=test-release

# The benchmarks are built too and run once each, so they cannot rot.
release-build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUARVEL_BENCH=ON $(CMAKE_FLAGS)
	MAKEFLAGS= cmake --build $(BUILD) -j$(JOBS)

# One test more than processors: the real-window tests mostly wait on windows.
test-release: release-build
	cd $(BUILD) && ctest --output-on-failure -j$$(($(JOBS) + 1))

# This build holds only what the headless tests and the benchmarks' smoke test
# need (see tests/CMakeLists.txt).
sanitized-build:
	nice cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUARVEL_SANITIZE=ON -DQUARVEL_BENCH=ON \
	  -DCMAKE_CXX_COMPILER=$(SANITIZER_CXX) $(CMAKE_FLAGS)
	MAKEFLAGS= nice cmake --build $(ASAN_BUILD) -j$(JOBS)

test-sanitized: sanitized-build
	cd $(ASAN_BUILD) && nice ctest --output-on-failure -j$(JOBS)

# Fuzzing the BMP reader and writer with libFuzzer (clang, ASan, UBSan) in
# build-fuzz/; fails on any finding and keeps the input in build-fuzz/artifacts/.
test-fuzz: | $(FUZZ_AFTER)
	MAKEFLAGS= FUZZ_SECONDS=60 JOBS=$(JOBS) scripts/run-fuzz

# The same for longer: ten minutes, or FUZZ_SECONDS.
fuzz:
	FUZZ_SECONDS=$(or $(FUZZ_SECONDS),600) JOBS=$(JOBS) scripts/run-fuzz

# The soak test through the pointer router with a million events, on the release build.
soak: build
	QUARVEL_SOAK_EVENTS=1000000 $(BUILD)/tests/app/app_tests --gtest_filter='SoakTest.*'

# The benchmarks, each case against a peer in the same run (Google Benchmark),
# on a release build in $(BENCH_BUILD)/: five repetitions, the table of ratios of
# the medians against the targets at the end, every run in $(BUILD)/bench.json.
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUARVEL_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target quarvel_bench
	mkdir -p $(BUILD)
	$(BENCH_BUILD)/bench/quarvel_bench --benchmark_repetitions=5 \
	  --benchmark_display_aggregates_only=true \
	  --benchmark_out=$(BUILD)/bench.json --benchmark_out_format=json

# Start-up time (exec to the window mapped, exec to its first frame drawn) and
# peak memory of the program against a minimal Qt window of the same size,
# twenty starts each, every start under its own Xvfb.
bench-startup: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUARVEL_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target quarvel quarvel_startup_floor quarvel_startup_bench
	$(BENCH_BUILD)/bench/startup/quarvel_startup_bench $(BENCH_BUILD)/quarvel \
	  $(BENCH_BUILD)/bench/startup/quarvel_startup_floor 20

# Pointer to screen: strokes fed through XTest at 125 and 1000 moves a second to
# the program and to a bare Qt widget doing the least per move, each under its
# own Xvfb, in interleaved rounds; time from each move to its drawing (Damage),
# processor time per 1000 moves, moves lost. Every figure in $(BUILD)/bench-input.json.
bench-input: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUARVEL_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target quarvel quarvel_input_floor quarvel_input_bench
	mkdir -p $(BUILD)
	$(BENCH_BUILD)/bench/input/quarvel_input_bench $(BENCH_BUILD)/quarvel \
	  $(BENCH_BUILD)/bench/input/quarvel_input_floor $(BUILD)/bench-input.json

# Installs for the current user (DATA_HOME=... to install elsewhere).
install: build
	cmake --build $(BUILD) --target user_install

uninstall:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target user_uninstall

# The Debian package, for installing system-wide under /usr with the package
# tools: $(DEB_BUILD)/quarvel_<version>_<arch>.deb. Its program keeps the
# pictures in the user's data folder.
deb: deps
	packaging/build-deb.sh $(DEB_BUILD) $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(DEB_BUILD) build-fuzz
