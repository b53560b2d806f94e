# Thin wrapper over scripts/: `make run` builds and starts the program,
# `make test` builds and runs every test, `make gallery` writes the widget
# screenshots to build/gallery/.
.PHONY: run test build bench gallery deps clean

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

gallery: deps
	@scripts/gallery.sh

clean:
	rm -rf build
