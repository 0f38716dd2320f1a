# The two quick-start commands: `make run` and `make test`. Each installs what is missing,
# configures and builds first. `make test` runs every test: the native ones (`make test-native`)
# and the browser build's in headless chromium (`make test-web`).
BUILD_DIR ?= build
SAN_DIR ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# `make install` and `make package` share one build folder with no tests and no source-tree
# data (ORBEL_DEV_ASSETS off), the binary stripped and its debug information split off.
PKG_DIR ?= build-package
PREFIX ?= /usr/local
PKG_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBEL_DEV_ASSETS=OFF -DORBEL_SPLIT_DEBUG=ON \
  -DORBEL_BUILD_TESTS=OFF -DORBEL_BUILD_BENCH=OFF

.PHONY: run test test-native test-sanitize soak fuzz bench deps configure build clean format \
  install package package-test web serve-web test-web test-web-harness

deps:
	@bash scripts/install-deps

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/CMakeCache.txt

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/orbel $(ARGS)

test: test-native test-web

test-native: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DORBEL_SANITIZE=ON -DORBEL_BUILD_BENCH=OFF
	cmake --build $(SAN_DIR) -j $(JOBS)
	cd $(SAN_DIR) && ctest --output-on-failure -j $(JOBS)

# The bot and the monkey on the sanitizer build; SOAK_FRAMES of game time (default an hour).
SOAK_FRAMES ?= 216000
soak: deps
	cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DORBEL_SANITIZE=ON -DORBEL_BUILD_BENCH=OFF
	cmake --build $(SAN_DIR) -j $(JOBS) --target orbel
	bash scripts/soak ./$(SAN_DIR)/orbel $(SOAK_FRAMES)

# The libFuzzer harnesses of fuzz/, built with clang in FUZZ_DIR and run FUZZ_SECONDS each from
# copies of tests/data/fuzz/; fails naming each harness that found a crash, leak or hang.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	FUZZ_BUILD_DIR=$(FUZZ_DIR) FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash scripts/run-fuzz

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

# DESTDIR, when set, is put before PREFIX (staged installs). The prefix is also compiled in,
# as the last place the game looks for its data.
install: deps
	cmake -S . -B $(PKG_DIR) $(PKG_FLAGS) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(PKG_DIR) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(PKG_DIR)

# orbel_<version>_<arch>.deb, orbel-<version>-Linux-<cpu>.tar.gz and its -dbgsym.tar.gz, in
# $(PKG_DIR).
package: deps
	cmake -S . -B $(PKG_DIR) $(PKG_FLAGS) -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(PKG_DIR) -j $(JOBS)
	rm -f $(PKG_DIR)/orbel_*.deb* $(PKG_DIR)/orbel-*.tar.gz*
	cd $(PKG_DIR) && cpack

# Unpacks the packages into a scratch folder and plays the unpacked game from there.
package-test: package
	bash tests/package/check-packages.sh $(PKG_DIR)

# The browser build in WEB_DIR (index.html, orbel.js, orbel.wasm, orbel.data, the manifest and
# icons), compiled by Debian's emscripten. Its system libraries are built once into EM_CACHE
# (Debian's own cache is read-only); the first build takes some minutes for that.
WEB_DIR ?= build-web
WEB_PORT ?= 8080
EM_CACHE ?= $(HOME)/.cache/orbel-emscripten
WEB_ENV = NODE_PATH=/usr/share/nodejs EM_FROZEN_CACHE= EM_CACHE="$(EM_CACHE)"

web:
	@bash scripts/install-deps web
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release
	$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS) --target orbel

# Serves WEB_DIR on http://127.0.0.1:WEB_PORT/ (this machine only) until Ctrl+C.
serve-web: web
	python3 web/serve.py --port $(WEB_PORT) $(WEB_DIR)

# The web build played in Debian's headless chromium (tests/web): the launch warning drawn, a
# phone's taps and two thumbs, a setting kept over a reload and a crash, pausing while hidden,
# keys and mouse. WEB_TEST_ARGS="--only phone" picks cases; failures leave screenshots and logs
# in tests/web/artifacts.
WEB_TEST_ARGS ?=
test-web: web
	@bash scripts/install-deps web-test
	sh tests/web/run.sh $(WEB_DIR) $(WEB_TEST_ARGS)

# The browser tests' own checks against their stand-in page; needs no web build.
test-web-harness:
	@bash scripts/install-deps web-test
	sh tests/web/run.sh --harness

format:
	find src tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) $(PKG_DIR) $(FUZZ_DIR) $(WEB_DIR)
