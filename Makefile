# The two entry points the README promises. Both install what they need first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: setup configure build test run check clean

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

clean:
	rm -rf $(BUILD)
