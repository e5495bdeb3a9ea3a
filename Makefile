# The two everyday commands: `make play` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup configure build play test bench headless clean

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Starts the web service (--demo) when none answers on the game's address; OFFLINE=1 skips it.
play: build
	@bash scripts/play $(BUILD) $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bash scripts/bench $(BUILD)

headless: setup
	@cmake -S . -B build-headless -G Ninja -DZANTHOR_HEADLESS=ON >/dev/null
	@cmake --build build-headless -j $(JOBS)

clean:
	rm -rf $(BUILD) build-headless
