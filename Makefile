# Brick Volley. `make play` builds and runs the game; `make test` builds with sanitizers and runs the tests.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
# The formatter is pinned: scripts/install-deps installs this exact version.
CLANG_FORMAT ?= clang-format-14

.PHONY: play build configure-release test bench deps soak resume-soak difficulty tsan client-test contact-sheet fuzz clean format format-check

deps:
	@scripts/install-deps

configure-release: deps
	@cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBV_TESTS=OFF > /dev/null

build: configure-release
	@cmake --build build/release -j $(JOBS)

# Only the game is built for playing, with a one-line progress report (the build's output goes
# to build/release/build.log).
play: configure-release
	@scripts/build-quietly build/release brickvolley "the game" $(JOBS)
	@build/release/brickvolley $(ARGS)

test: deps format-check
	@cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DBV_SANITIZE=ON -DBV_BENCH=OFF > /dev/null
	@cmake --build build/debug -j $(JOBS)
	@cd build/debug && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done

# Every shipped stage by the bot on the release build, then the first 30 on the sanitizer
# build (leaks and undefined behaviour end it with a failure). A stage the bot cannot win in
# three attempts fails the target. Then `make tsan`.
soak: build
	@build/release/brickvolley --headless --autoplay --levels 1-300 --report build/soak.json
	@cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DBV_SANITIZE=ON -DBV_BENCH=OFF > /dev/null
	@cmake --build build/debug -j $(JOBS) --target brickvolley
	@LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp build/debug/brickvolley --headless --autoplay \
		--levels 1-30 --report build/soak-sanitize.json
	@$(MAKE) --no-print-directory tsan

# Stages 1-20 by the bot, each killed with SIGKILL at the start of a random turn and started
# again on the same save: every stage must still be won, and every resumed turn start exactly
# as it was saved and go on as the uninterrupted play did (tools/resume_soak.sh).
resume-soak: build
	@tools/resume_soak.sh

# How hard the stages are for people: the player models play every stage DIFFICULTY_TRIES
# times per setting over DIFFICULTY_JOBS worker processes, into build/difficulty.csv and
# build/difficulty.png (the win rate against the stage). Minutes, not part of `make test`.
DIFFICULTY_LEVELS ?= 1-300
DIFFICULTY_TRIES ?= 20
DIFFICULTY_SEED ?= 1
DIFFICULTY_JOBS ?= $(JOBS)
difficulty: build
	@build/release/brickvolley --headless --difficulty --levels $(DIFFICULTY_LEVELS) \
		--tries $(DIFFICULTY_TRIES) --seed $(DIFFICULTY_SEED) --jobs $(DIFFICULTY_JOBS) \
		--report build/difficulty.csv

# The threads of the game (the remote settings worker, the analytics queue and the
# install-referrer post) under ThreadSanitizer: the settings and analytics tests (but the one
# that forks), and the game quitting while a settings server hangs. A build of its own, too
# slow for `make test` on a small machine.
tsan: deps
	@cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DBV_TSAN=ON -DBV_BENCH=OFF > /dev/null
	@cmake --build build/tsan -j $(JOBS) --target game_data_test game_analytics_test cli_test
	@cd build/tsan/tests && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy TSAN_OPTIONS=halt_on_error=1 \
		./game_data_test --gtest_filter='RemoteConfig*' && \
		SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy TSAN_OPTIONS=halt_on_error=1 \
		BV_ASSETS=$(CURDIR)/assets ./game_analytics_test --gtest_filter='-*Kill*' && \
		SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy TSAN_OPTIONS=halt_on_error=1 \
		./cli_test --gtest_filter='*SettingsServerHangs*'

# libFuzzer programs for every reader (clang-14 from Debian), FUZZ_SECONDS each (default 60).
# An input that breaks one lands in fuzz/crashes/, which `make test` replays.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
		-DBV_FUZZ=ON -DBV_TESTS=OFF -DBV_BENCH=OFF > /dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_all
	@FUZZ_SECONDS=$(FUZZ_SECONDS) tools/fuzz.sh

client-test: build
	@tools/client_test.sh

# Every scene in English and Chinese, one picture a language, into build/contact-sheet/.
contact-sheet: configure-release
	@scripts/build-quietly build/release brickvolley "the game" $(JOBS)
	@build/release/brickvolley --contact-sheet build/contact-sheet
	@echo "contact sheets: build/contact-sheet/brickvolley-en.png, brickvolley-zh-Hans.png"

format:
	@$(CLANG_FORMAT) -i $$(git ls-files '*.cpp' '*.h')

# Fails when a tracked C++ file differs from .clang-format; `make format` mends it.
format-check: deps
	@$(CLANG_FORMAT) --dry-run -Werror $$(git ls-files '*.cpp' '*.h') || \
		{ echo "format-check: run 'make format'"; exit 1; }

clean:
	@rm -rf build
