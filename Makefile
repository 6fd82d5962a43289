# The two commands of the README: `make run` and `make test`.
JOBS  ?= $(shell nproc)
BUILD ?= build
ARGS  ?=

CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENFOLD_WERROR=ON
ASAN_FLAGS  := -DCMAKE_BUILD_TYPE=Debug -DTENFOLD_WERROR=ON -DTENFOLD_SANITIZE=ON -DTENFOLD_GENERATE_NARRATION=OFF
FUZZ_FLAGS  := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENFOLD_FUZZ=ON \
               -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

.PHONY: deps build run test test-plain test-asan fuzz bench clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/tenfold $(ARGS)

test: build
	$(MAKE) --no-print-directory test-plain test-asan fuzz

test-plain:
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-asan:
	cmake -S . -B build-asan $(ASAN_FLAGS)
	cmake --build build-asan -j$(JOBS)
	ctest --test-dir build-asan --output-on-failure -j$(JOBS)

# The parser fuzzers run for a fixed time on a copy of the seed corpus, so the tree stays clean.
fuzz:
	cmake -S . -B build-fuzz $(FUZZ_FLAGS)
	cmake --build build-fuzz -j$(JOBS)
	scripts/run-fuzzers build-fuzz 30

bench: build
	scripts/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-fuzz
