# The two everyday commands: `make play` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local

.PHONY: setup configure build play test bench headless werror asan fuzz soak clean install uninstall package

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

# Every warning is an error (a folder of its own, so the everyday build is not reconfigured).
werror: setup
	@cmake -S . -B build-werror -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTHOR_WERROR=ON \
		-DZANTHOR_BENCH=ON >/dev/null
	@cmake --build build-werror -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer. Headless: the window
# tests need the X server's GL driver, whose own allocations the leak check would report.
asan: setup
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTHOR_HEADLESS=ON \
		-DZANTHOR_SANITIZE=ON -DZANTHOR_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Every parser of outside input under libFuzzer (clang, AddressSanitizer, UBSan), each for
# FUZZ_SECONDS from its seed corpus in fuzz/corpus/; a crash stops with its input saved.
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 1
fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTHOR_HEADLESS=ON \
		-DZANTHOR_FUZZ=ON -DZANTHOR_TESTS=OFF -DZANTHOR_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_all
	@bash scripts/fuzz build-fuzz $(FUZZ_SECONDS) $(FUZZ_WORKERS)

# Headless bot sessions on one data folder, SIGKILLed at random moments; the saves are
# checked after every kill. Bounded: SOAK_KILLS kills or SOAK_SECONDS, whichever first.
SOAK_KILLS ?= 200
SOAK_SECONDS ?= 900
SOAK_LANES ?= 1
soak: build
	@bash scripts/soak $(BUILD) $(SOAK_KILLS) $(SOAK_SECONDS) $(SOAK_LANES)

# Installs into PREFIX (DESTDIR=… stages it); uninstall removes what the last install put.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@cmake --build $(BUILD) --target uninstall

# The Debian package (build/zanthor-squad-run_<version>_<arch>.deb).
package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-headless build-werror build-asan build-fuzz
