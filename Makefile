# Brick Volley. `make play` builds and runs the game; `make test` builds with sanitizers and runs the tests.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
# The formatter is pinned: scripts/install-deps installs this exact version.
CLANG_FORMAT ?= clang-format-14

.PHONY: play build test bench deps soak client-test clean format format-check

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBV_TESTS=OFF > /dev/null
	@cmake --build build/release -j $(JOBS)

play: build
	@build/release/brickvolley $(ARGS)

test: deps format-check
	@cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DBV_SANITIZE=ON -DBV_BENCH=OFF > /dev/null
	@cmake --build build/debug -j $(JOBS)
	@cd build/debug && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done

# Every shipped stage by the bot on the release build, then the first 30 on the sanitizer
# build (leaks and undefined behaviour end it with a failure). A stage the bot cannot win in
# three attempts fails the target.
soak: build
	@build/release/brickvolley --headless --autoplay --levels 1-300 --report build/soak.json
	@cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DBV_SANITIZE=ON -DBV_BENCH=OFF > /dev/null
	@cmake --build build/debug -j $(JOBS) --target brickvolley
	@LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp build/debug/brickvolley --headless --autoplay \
		--levels 1-30 --report build/soak-sanitize.json

client-test: build
	@tools/client_test.sh

format:
	@$(CLANG_FORMAT) -i $$(git ls-files '*.cpp' '*.h')

# Fails when a tracked C++ file differs from .clang-format; `make format` mends it.
format-check: deps
	@$(CLANG_FORMAT) --dry-run -Werror $$(git ls-files '*.cpp' '*.h') || \
		{ echo "format-check: run 'make format'"; exit 1; }

clean:
	@rm -rf build
