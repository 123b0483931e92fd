# Front door of the build. Build trees live under build/.
#   make         configure and build (Release)
#   make test    install missing packages, build, run every test
#   make asan    the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
#   make bench   build and run the benchmarks
#   make demo    run the terminal browser against the bundled demo catalogue
#   make fuzz    build and run every fuzzer for FUZZ_SECONDS each (clang, libFuzzer)
#   make install PREFIX=... DESTDIR=...  install (PREFIX defaults to /usr/local)
#   make deb     build/release/omb-desktop_<version>_<arch>.deb, installing under /usr
#   make windows       cross-build build/windows/bin/omb-desktop.exe and omb-desktopw.exe (mingw-w64)
#   make windows-package  build/windows/omb-desktop-<version>-x64.msi and .zip
#   make windows-test  build the tests for Windows and run them under Wine (the installer's
#                      install, upgrade and uninstall among them)

JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Warnings are errors in every build made here, as in CI, so that a build made here and
# CI's build of the same sources compile with the same flags and one compiler cache serves
# both. `make WERROR=OFF` for a compiler newer than the one the project is built with.
WERROR ?= ON
WERROR_FLAG := -DOMB_WERROR=$(WERROR)

PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all build test asan bench demo fuzz deps clean windows windows-build windows-package windows-test install deb

all: build

deps:
	@tools/install-deps

build/release/CMakeCache.txt:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release $(WERROR_FLAG) $(CMAKE_FLAGS)

build: build/release/CMakeCache.txt
	cmake --build build/release -j $(JOBS)

test: deps build
	cd build/release && ctest --output-on-failure -j $(JOBS)

# The prefix is given at install time, so one build serves every prefix; DESTDIR stages
# the install (for a package, or a look before installing).
install: build
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# The package installs under /usr whatever PREFIX says.
deb: deps build
	cd build/release && cpack --config CPackConfig.cmake

build/asan/CMakeCache.txt:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMB_SANITIZE=ON -DOMB_BUILD_BENCH=OFF $(WERROR_FLAG) $(CMAKE_FLAGS)

asan: deps build/asan/CMakeCache.txt
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in build/release/bin/*_bench; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; done
	@bench/startup.sh build/release/bin/omb-desktop
	@bench/first_frame.sh build/release/bin
	@bench/key_to_frame.sh build/release/bin

demo: deps build
	@tools/demo

# clang 16 or later: clang 14 cannot destroy a std::expected of a non-trivial type from
# libstdc++ 12 (conditionally trivial destructors), which the URL layer returns.
FUZZ_CXX ?= $(shell command -v clang++-16 2>/dev/null || echo clang++)
# Seconds each fuzzer runs; `FUZZ_SECONDS=600 make fuzz` for a long run.
FUZZ_SECONDS ?= 30
# Each fuzzer with the longest input it is given. New finds go to build/fuzz/corpus/<name>;
# the seeds in fuzz/corpus/<name> are read as well.
FUZZERS := url:4096 config:4096 records:16384 text:8192 keys:32 cli:2048

fuzz:
	@tools/install-deps fuzz
	cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMB_FUZZ=ON -DOMB_BUILD_BENCH=OFF
	cmake --build build/fuzz -j $(JOBS) --target $(foreach f,$(FUZZERS),$(word 1,$(subst :, ,$(f)))_fuzz)
	@set -e; for f in $(FUZZERS); do \
	  name=$${f%%:*}; \
	  echo "== $${name}_fuzz for $(FUZZ_SECONDS) s"; \
	  mkdir -p build/fuzz/corpus/$$name build/fuzz/crashes; \
	  build/fuzz/bin/$${name}_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=$${f#*:} -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/crashes/$$name- build/fuzz/corpus/$$name fuzz/corpus/$$name; \
	done

# The Windows build: the libraries come from tools/install-deps windows, which prints
# their folder; the tests run under Wine with a private prefix in build/windows/wine.
WINDOWS_CONFIGURE = sysroot=$$(tools/install-deps windows | tail -n 1) && \
	cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DOMB_WINDOWS_SYSROOT="$$sysroot" \
	  -DCMAKE_BUILD_TYPE=Release -DOMB_BUILD_BENCH=OFF $(WERROR_FLAG) $(CMAKE_FLAGS) >/dev/null

windows:
	@$(WINDOWS_CONFIGURE)
	cmake --build build/windows -j $(JOBS) --target omb-desktop omb-desktopw

windows-package:
	@$(WINDOWS_CONFIGURE)
	cmake --build build/windows -j $(JOBS) --target windows-package

# Wine's server is started once and kept up for the whole run (a cold start of each test
# costs seconds, a warm one a fraction of a second), with Wine's own services started
# away from this output, and stopped at the end whatever the result. Wine hands what
# Windows opens in the default browser to the xdg-open on the PATH its server started
# with: the tests' recording stand-in. Wine draws windows on a private Xvfb, on the display
# it picks itself, where the tests of the windowed program find its message boxes.
WINEPREFIX_TEST = $(CURDIR)/build/windows/wine

windows-test:
	@$(WINDOWS_CONFIGURE)
	cmake --build build/windows -j $(JOBS)
	@export WINEPREFIX=$(WINEPREFIX_TEST) PATH="$(CURDIR)/tests/support/fake_xdg_open:$$PATH"; \
	display=build/windows/xvfb-display; rm -f $$display; \
	Xvfb -displayfd 5 -nolisten tcp -screen 0 1024x768x24 5>$$display >/dev/null 2>&1 & xvfb=$$!; \
	until [ -s $$display ] || ! kill -0 $$xvfb 2>/dev/null; do sleep 0.1; done; \
	export DISPLAY=:$$(cat $$display); \
	tools/wine-run cmd /c exit </dev/null >/dev/null 2>&1; wineserver -k; \
	wineserver -p </dev/null >/dev/null 2>&1; tools/wine-run cmd /c exit </dev/null >/dev/null 2>&1; \
	(cd build/windows && ctest --output-on-failure -j $(JOBS)); status=$$?; \
	wineserver -k; kill $$xvfb 2>/dev/null; exit $$status

clean:
	rm -rf build
