# The two commands of the README: `make run` and `make test`.
JOBS  ?= $(shell nproc)
BUILD ?= build
ARGS  ?=

CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENFOLD_WERROR=ON
ASAN_FLAGS  := -DCMAKE_BUILD_TYPE=Debug -DTENFOLD_WERROR=ON -DTENFOLD_SANITIZE=ON -DTENFOLD_GENERATE_NARRATION=OFF
FUZZ_FLAGS  := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENFOLD_FUZZ=ON \
               -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

.PHONY: deps build run test test-plain test-asan test-platforms fuzz bench clean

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
	@# The sanitizer build speaks no narration of its own: it takes the plain build's, so that its journey
	@# test plays one whole narrated journey under the sanitizers.
	cp -r $(BUILD)/content/narration build-asan/content/
	echo '{"narration": true}' > build-asan/content/generated.json
	ctest --test-dir build-asan --output-on-failure -j$(JOBS)

# The builds that leave out a platform: no window (no SDL), no offscreen rendering (no EGL), and neither
# (no GL at all). Each builds in its own folder and runs the tests that apply to it.
PLATFORM_BUILDS := no-desktop:-DTENFOLD_DESKTOP=OFF no-offscreen:-DTENFOLD_OFFSCREEN=OFF \
                   no-gpu:"-DTENFOLD_DESKTOP=OFF -DTENFOLD_OFFSCREEN=OFF"
test-platforms:
	@set -e; for b in $(PLATFORM_BUILDS); do \
	  dir=build-$${b%%:*}; \
	  cmake -S . -B $$dir $(CMAKE_FLAGS) -DTENFOLD_GENERATE_NARRATION=OFF $${b#*:}; \
	  cmake --build $$dir -j$(JOBS); \
	  ctest --test-dir $$dir --output-on-failure -j$(JOBS); \
	done

# The parser fuzzers run for a fixed time on a copy of the seed corpus, so the tree stays clean.
fuzz:
	cmake -S . -B build-fuzz $(FUZZ_FLAGS)
	cmake --build build-fuzz -j$(JOBS)
	scripts/run-fuzzers build-fuzz 30

bench: build
	scripts/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-no-desktop build-no-offscreen build-no-gpu
