# Top-level entry points. `make run` boots the demo image in the board emulator;
# `make test` builds everything for the host and the MIPS target and runs every test, then
# the tests that run the host tools once more in a sanitized build.

JOBS      ?= $(shell nproc)
BUILD     := build
HOST_DIR  := $(BUILD)/host
ASAN_DIR  := $(BUILD)/host-asan
MIPS_DIR  := $(BUILD)/mips
BIN_DIR   := $(abspath $(BUILD)/bin)
# make install puts the tools here: PREFIX/bin, and the loader's files in PREFIX/lib/tavrune.
PREFIX    ?= /usr/local
# Each fuzz target runs this long inside `make test`; the targets run side by side.
FUZZ_SECONDS ?= 20

.PHONY: all setup build build-mips build-host build-asan test run fuzz bench install clean

all: build

setup:
	@bash scripts/setup.sh

# CI runs `make test` with CI=true: there every compiler warning is an error (the fuzz
# script reads the same setting).
WERROR := $(if $(filter-out false 0,$(CI)),ON,OFF)
export TAVRUNE_WERROR := $(WERROR)

# Configures build tree $(1) with options $(2), unless it is generated already with the
# same TAVRUNE_WERROR; a failed configuration names what is missing.
configure = { grep -qs '^TAVRUNE_WERROR:BOOL=$(WERROR)$$' $(1)/CMakeCache.txt && [ -f $(1)/Makefile ]; } || \
	cmake -S . -B $(1) -DTAVRUNE_WERROR=$(WERROR) $(2)

# No build type for the target: each library of the loader chooses its own flags.
build-mips:
	@$(call configure,$(MIPS_DIR),-DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mips-linux-gnu.cmake) \
	  -DTAVRUNE_BIN_DIR=$(BIN_DIR))
	cmake --build $(MIPS_DIR) -j $(JOBS)

# The host build takes the loader from the MIPS build, so that one comes first.
build-host: build-mips
	@$(call configure,$(HOST_DIR),-DCMAKE_BUILD_TYPE=Release -DTAVRUNE_BIN_DIR=$(BIN_DIR) \
	  -DTAVRUNE_MIPS_BUILD_DIR=$(abspath $(MIPS_DIR)))
	cmake --build $(HOST_DIR) -j $(JOBS)

# The same host build with AddressSanitizer, UBSan and LeakSanitizer, its programs in its own
# bin folder: `make test` runs the tests that run the tools in it. The benchmarks use the
# plain build only.
build-asan: build-mips
	@$(call configure,$(ASAN_DIR),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRUNE_SANITIZE=ON \
	  -DTAVRUNE_BIN_DIR=$(abspath $(ASAN_DIR)/bin) -DTAVRUNE_MIPS_BUILD_DIR=$(abspath $(MIPS_DIR)))
	cmake --build $(ASAN_DIR) -j $(JOBS)

# What the sanitized build runs: the emulator's tests, mkimage's (the install test among
# them) and the end-to-end boots, all but the two slow programs (sim_slow, e2e_slow: about a
# minute each under ASan). Leaks that system libraries leave are listed in the suppressions.
ASAN_LABELS := ^(sim|mkimage|e2e)$$
ASAN_ENV    := ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(abspath tests/sanitizers/leak_suppressions.txt)

build: setup
	@$(MAKE) --no-print-directory build-host

test: build
	ctest --test-dir $(HOST_DIR) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory build-asan
	$(ASAN_ENV) ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS) -L '$(ASAN_LABELS)'
	bash tests/fuzz/run.sh $(FUZZ_SECONDS) $(BUILD)

fuzz: build
	bash tests/fuzz/run.sh 900 $(BUILD)

bench: build
	bash bench/run.sh $(BUILD)

# The installed tree finds its files relative to itself: PREFIX may be moved as a whole.
install: build
	cmake --install $(HOST_DIR) --prefix $(abspath $(PREFIX))

run: build
	$(BIN_DIR)/tavrune-mkimage --kernel $(MIPS_DIR)/demo/demo-kernel.bin -o $(BUILD)/tavrune-demo.elf
	$(BIN_DIR)/tavrune-sim $(BUILD)/tavrune-demo.elf

clean:
	rm -rf $(BUILD)
