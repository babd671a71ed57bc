# Entry points: `make test`, `make run`, `make bench` (plus `make tsan`, `make fuzz`).
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja
# Seconds each fuzz target runs in `make fuzz`: a short check; see the README for long runs.
FUZZ_SECONDS ?= 5
RUN_ARGS ?=

.PHONY: setup test run bench tsan fuzz clean

setup:
	@scripts/setup

build/asan/build.ninja: | setup
	cmake -S . -B build/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKIT_SANITIZE=ON -DKIT_TESTS=ON

test: setup build/asan/build.ninja
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest -j $(JOBS) --output-on-failure --timeout 300

build/release/build.ninja: | setup
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIT_TESTS=OFF

run: setup build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target kit_desktop
	build/release/desktop/kit_desktop $(RUN_ARGS)

build/bench/build.ninja: | setup
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKIT_TESTS=OFF -DKIT_BENCH=ON

bench: setup build/bench/build.ninja
	cmake --build build/bench -j $(JOBS)
	@set -e; for b in $$(find build/bench/bench -type f -name 'bench_*' -perm -u+x | sort); do \
		echo "== $$b"; $$b --benchmark_counters_tabular=true; done

build/tsan/build.ninja: | setup
	cmake -S . -B build/tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKIT_TSAN=ON -DKIT_TESTS=ON

tsan: setup build/tsan/build.ninja
	cmake --build build/tsan -j $(JOBS)
	cd build/tsan && TSAN_OPTIONS="suppressions=$(CURDIR)/cmake/tsan.supp $(TSAN_OPTIONS)" \
		ctest -j $(JOBS) --output-on-failure -L threads

build/fuzz/build.ninja: | setup
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKIT_TESTS=OFF -DKIT_FUZZ=ON

fuzz: setup build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS)
	@set -e; for f in $$(find build/fuzz/fuzz -type f -name 'fuzz_*' -perm -u+x | sort); do \
		echo "== $$f"; mkdir -p build/fuzz/corpus/$$(basename $$f); \
		UBSAN_OPTIONS="suppressions=$(CURDIR)/cmake/ubsan.supp:halt_on_error=1 $(UBSAN_OPTIONS)" \
		$$f -max_total_time=$(FUZZ_SECONDS) build/fuzz/corpus/$$(basename $$f) \
		$$(test -d fuzz/seeds/$$(basename $$f) && echo fuzz/seeds/$$(basename $$f)); done

clean:
	rm -rf build
