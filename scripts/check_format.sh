#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what clang-format makes
# of it with the root .clang-format, naming each such file. Only our own
# folders are read: build trees and generated sources stay out. Fix with
# `clang-format -i <file>`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$format" >/dev/null 2>&1; then
  echo "check_format: $format not found (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
if [ ! -f .clang-format ]; then
  echo "check_format: no .clang-format in $root" >&2
  exit 2
fi

folders=(platform foundation raster brushes document tools vector widgets panels psd app tests
  bench scripts)
present=()
for folder in "${folders[@]}"; do
  [ -d "$folder" ] && present+=("$folder")
done

# Each batch prints the files clang-format would change (one process per
# batch: starting clang-format costs more than formatting a file). A batch
# that fails without naming a file prints its error and a marker line.
unformatted="$(
  find "${present[@]}" \( -type d \( -name 'build*' -o -name generated \) -prune \) -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' -o -name '*.inc' \) \
    -print0 |
    xargs -0 -r -n 40 -P "$(nproc)" sh -c '
      format="$1"; shift
      out="$("$format" --style=file --dry-run --Werror "$@" 2>&1)" && exit 0
      names="$(printf "%s\n" "$out" |
        sed -n "s/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p" |
        sort -u)"
      if [ -n "$names" ]; then
        printf "%s\n" "$names"
      else
        [ -z "$out" ] || printf "%s\n" "$out" >&2
        echo "(clang-format failed on: $*)"
      fi' sh "$format" |
    sort
)"

if [ -n "$unformatted" ]; then
  count="$(printf '%s\n' "$unformatted" | wc -l)"
  echo "check_format: $count file(s) not formatted as .clang-format asks:" >&2
  printf '%s\n' "$unformatted" | sed 's/^/  /' >&2
  echo "check_format: run clang-format -i on them" >&2
  exit 1
fi
echo "check_format: every source is formatted"
