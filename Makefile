# Thin wrapper over scripts/: `make run` builds and starts the program,
# `make test` builds and runs every test, `make fuzz` runs every fuzz target
# for FUZZ_SECONDS each (default 60).
.PHONY: run test build bench fuzz deps clean

deps:
	@scripts/install-deps.sh

build: deps
	@scripts/build.sh

run: deps
	@scripts/run.sh

test: deps
	@scripts/test.sh

bench: deps
	@scripts/bench.sh

FUZZ_SECONDS ?= 60
fuzz: deps
	@scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf build build-fuzz
