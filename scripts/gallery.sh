#!/usr/bin/env bash
# Builds, then runs the widget gallery: every own widget in an offscreen
# window, checked against its pixmaps and written as a PNG to build/gallery/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
mkdir -p "$build/gallery"
# On a screen the largest windows lie on whole, as the tests have it.
screen="offscreen:configfile=$root/tests/fixtures/platform/screen_1920x1200.json"
QT_QPA_PLATFORM="$screen" QUILLORA_GALLERY_DIR="$build/gallery" \
  "$build/widgets_tests" --gtest_filter='Gallery*'
# The Elements window and the dialogs.
QT_QPA_PLATFORM="$screen" QUILLORA_GALLERY_DIR="$build/gallery" \
  "$build/panels_tests" --gtest_filter='Gallery*'
echo "Gallery written to $build/gallery/"
