# The front door: `make` builds, `make run` starts Quarvel, `make test` runs every test.
# `make run` and `make test` first install the Debian packages that are missing.

BUILD       ?= build
ASAN_BUILD  ?= build-asan
JOBS        ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build deps run test test-release test-sanitized clean

all: build

deps:
	scripts/install-deps

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

run: deps build
	./$(BUILD)/quarvel

# Every test: the whole suite on the release build (real-window tests included,
# under an X server the tests start themselves), then the headless tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	$(MAKE) test-release test-sanitized

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-sanitized:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUARVEL_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS) -LE e2e

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
