# The two entry points the README promises. Both install what they need first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: setup configure build test run check fuzz fuzz-build clean

setup:
	./tools/setup

configure: setup
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Starts the game: the desktop window when a display is there, else the
# headless runner on the start scene.
run: build
	./tools/run-game $(BUILD)

check: build
	$(BUILD)/app/cordon check

# libFuzzer harnesses for every data loader, built with clang in a folder of
# their own and run for FUZZ_SECONDS each, all at once (docs/FUZZING.md).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
fuzz-build: setup
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCORDON_FUZZ=ON -DCORDON_BENCH=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	./tools/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
