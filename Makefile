# Two commands do everything on a fresh Debian machine: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
SECONDS    ?= 60
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
CTEST_ARGS ?= --output-on-failure -j $(JOBS) --timeout 600
# The role's test under a booted systemd needs the package: `make test-systemd` runs it
# (and `make test` with the rest).
SUITE_ARGS := -LE nspawn

.PHONY: all deps configure build run test test-asan test-plain test-systemd bench fuzz screenshots deb package-check clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DFTPD_SANITIZE=ON

configure: deps $(BUILD)/build.ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-wizard.sh $(BUILD)

# The suite twice: under AddressSanitizer and UndefinedBehaviorSanitizer, then plain; and
# between them the role's test under a booted systemd, which installs the package.
# The plain run comes last so that its summary line closes the output.
test: deps $(BUILD)/build.ninja $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest $(CTEST_ARGS) $(SUITE_ARGS)
	$(MAKE) test-systemd
	cd $(BUILD) && ctest $(CTEST_ARGS) $(SUITE_ARGS)

test-plain: build
	cd $(BUILD) && ctest $(CTEST_ARGS) $(SUITE_ARGS)

# The Ansible role in a Debian 12 booted with systemd-nspawn, installing the package that
# `make deb` builds (as root; the Debian tree is cached under /var/cache/ftpd-tools-tests).
test-systemd: deb
	cd $(BUILD) && ctest $(CTEST_ARGS) -L nspawn

bench: deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DFTPD_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bench/run.sh $(BENCH_BUILD)

# Every fuzz target under tests/fuzz, built with clang's libFuzzer, each run for SECONDS.
fuzz: deps
	tests/fuzz/run.sh $(SECONDS) $(FUZZ_BUILD)

screenshots: build
	cmake --build $(BUILD) --target screenshots

deb: build
	cd $(BUILD) && cpack -G DEB

# Installs the package on this machine, tries it, and removes it again.
package-check: deb
	packaging/package-check.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
