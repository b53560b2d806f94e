# Thin wrapper over scripts/: `make run` builds and starts the program,
# `make test` builds and runs every test.
.PHONY: run test build bench deps clean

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

clean:
	rm -rf build
