# Thin wrapper for the README commands; CMake + Ninja do the work.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
# The demo's simulation file (make run SIM=examples/demo/sim/show-refused.json).
SIM ?=
SOAK_SECONDS ?= 600
SOAK_TSAN_SECONDS ?= 120

.PHONY: deps configure build test run bench fuzz fuzz-build clean api soak

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Only the two binaries the demo needs (and what they link), not the tests.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target korvane korvane-pack
	@bash scripts/run-demo.sh $(BUILD) $(SIM)

# Regenerates docs/script-reference.md from the bindings; run it after
# adding or changing any binding (a test compares the two).
api: configure
	@cmake --build $(BUILD) -j $(JOBS) --target korvane
	@$(BUILD)/host/korvane api > docs/script-reference.md.new
	@mv docs/script-reference.md.new docs/script-reference.md

bench: build
	@bash scripts/run-bench.sh $(BUILD)

# libFuzzer targets of fuzz/, built with clang in their own folder; each runs
# FUZZ_SECONDS (all of them, or those named in FUZZ_TARGETS).
fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON -DKORVANE_BUILD_TESTS=OFF -DKORVANE_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target korvane_fuzz_targets

fuzz: fuzz-build
	@bash scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The soak (tests/soak/): SOAK_SECONDS of simulated time under the address
# and undefined-behaviour sanitizers, then SOAK_TSAN_SECONDS under the thread
# sanitizer, in the CI's sanitizer build folders.
SOAK_ASAN_ARGS = -DKORVANE_SANITIZE=ON -DKORVANE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
SOAK_TSAN_ARGS = -DKORVANE_SANITIZE=thread -DKORVANE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
soak: deps
	@cmake -S . -B build-asan -G Ninja $(SOAK_ASAN_ARGS) >/dev/null
	@cmake --build build-asan -j $(JOBS) --target soak_tests korvane korvane-pack
	KORVANE_SOAK_SECONDS=$(SOAK_SECONDS) build-asan/tests/soak/soak_tests
	@cmake -S . -B build-tsan -G Ninja $(SOAK_TSAN_ARGS) >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target soak_tests korvane korvane-pack
	KORVANE_SOAK_SECONDS=$(SOAK_TSAN_SECONDS) build-tsan/tests/soak/soak_tests

clean:
	rm -rf $(BUILD)
