# make run   - install what is missing, build, start Tessrix on the data
#              folder RUN_DIR (run/ beside the sources; no build or clean
#              command touches it)
# make test  - install what is missing, build, run every test (also under ASan/UBSan)
PRODUCT_TYPE ?= 300
JOBS ?= $(shell nproc)
BUILD ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 60
RUN_DIR ?= $(CURDIR)/run

.PHONY: all deps configure configure-asan configure-fuzz build build-asan run test test-plain test-asan bench fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

# A build folder follows PRODUCT_TYPE: another type than the one it was
# configured for configures it again.
configure:
	bash scripts/configure-build.sh $(BUILD) $(PRODUCT_TYPE) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure-asan:
	bash scripts/configure-build.sh $(BUILD_ASAN) $(PRODUCT_TYPE) -DCMAKE_BUILD_TYPE=Debug -DTESSRIX_SANITIZE=ON -DTESSRIX_BENCH=OFF

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps configure-asan
	cmake --build $(BUILD_ASAN) -j $(JOBS)

run: build
	mkdir -p "$(RUN_DIR)"
	TESSRIX_BASE_DIR="$(RUN_DIR)" $(BUILD)/bin/tessrix

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS)

test: test-plain test-asan

bench: build
	@for b in $(BUILD)/bin/bench_*; do \
	  case $$b in *bench_startup_window) continue;; esac; \
	  echo "== $$b"; $$b; done

# The libFuzzer targets (clang, ASan + UBSan), each run FUZZ_SECONDS.
configure-fuzz:
	CC=clang CXX=clang++ bash scripts/configure-build.sh $(BUILD_FUZZ) $(PRODUCT_TYPE) -DCMAKE_BUILD_TYPE=Debug -DTESSRIX_FUZZ=ON -DTESSRIX_BENCH=OFF

fuzz:
	@bash scripts/install-deps.sh fuzz
	$(MAKE) configure-fuzz
	cmake --build $(BUILD_FUZZ) --target fuzz_all -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/run-fuzz.sh $(BUILD_FUZZ)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
