# The two set-up commands: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: pot play test build asan test-asan bench check deps clean install torture soak fuzz web test-web

deps:
	@./scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# The game alone (no tests, benchmarks or fuzzers), with one line of progress: the first
# time takes a few minutes.
play: deps
	@cmake --preset release >/dev/null
	@echo "building the game (the first time takes a few minutes)..."
	@cmake --build --preset release --target honestpath -j $(JOBS) >build/play.log 2>&1 \
		|| { cat build/play.log; exit 1; }
	./build/release/honestpath

# Installs the game, its content, icon, desktop entry and metainfo under PREFIX
# (default /usr/local); building only what is installed.
install: deps
	@cmake --preset release >/dev/null
	cmake --build --preset release --target honestpath -j $(JOBS)
	cmake --install build/release $(if $(PREFIX),--prefix $(PREFIX))

test: build
	ctest --preset release

# The template of every player-visible string (content/locale/honestpath.pot), and each
# language's catalogue brought up to date with it.
pot: build
	./scripts/extract-text --tool build/release/hp-l10n

check: build
	./build/release/honestpath --check

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

test-asan: asan
	LSAN_OPTIONS=suppressions=$(CURDIR)/.ci/lsan.supp ASAN_OPTIONS=detect_stack_use_after_return=1 ctest --preset asan

# A thousand kills of a game at random moments; each must leave a save that parses.
torture: build
	HP_TORTURE_ROUNDS=1000 ./build/release/tests/test_content --gtest_filter='KillTorture.*'

# Two hours of game time over every level, under the sanitizers and the leak checker.
soak: asan
	HP_SOAK_SECONDS=$${HP_SOAK_SECONDS:-7200} LSAN_OPTIONS=suppressions=$(CURDIR)/.ci/lsan.supp \
	  ./build/asan/tests/test_content --gtest_filter='Soak.*'

# Every fuzz target for FUZZ_SECONDS (default 60) each, over instrumented libraries.
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$${FUZZ_SECONDS:-60} ./scripts/fuzz

bench: build
	for b in build/release/bench/bench_*; do $$b; done

# The page for browsers and phones, into build/web/: the libraries built for the web from
# Debian's sources the first time (a few minutes, then cached outside the clone).
# The catalogues are compiled by the native build's tool.
web: deps
	@cmake --preset release >/dev/null && cmake --build --preset release --target hp-l10n -j $(JOBS)
	@prefix=$$(./scripts/web-deps) && . ./scripts/web-env && \
	  HP_WEB_DEPS=$$prefix cmake --preset web -DHP_L10N_TOOL=$(CURDIR)/build/release/hp-l10n \
	    >/dev/null && \
	  cmake --build --preset web -j $(JOBS)

# The page played in headless Chromium: a phone's and a tablet's screen, touch, the bot,
# saves across a reload, a hidden tab; prints the page's weight and first frame.
test-web: web build
	/usr/bin/python3 tests/web/test_page.py build/web

clean:
	rm -rf build
