#!/usr/bin/env bash
# Installs what is missing, builds, bakes and runs every test through CTest.
#   ./test.sh              the release build
#   ./test.sh --sanitize   the same under AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")"
preset=release
for arg in "$@"; do
  case "$arg" in
    --sanitize) preset=sanitize ;;
    *) echo "usage: ./test.sh [--sanitize]" >&2; exit 2 ;;
  esac
done
tools/setup/install-packages.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# Both builds draw the same content. When the release build is there as well, its baker (brought
# up to date) bakes the packages for both, so that the content is baked once and not a second
# time by the far slower sanitized baker; alone, the sanitized build bakes its own.
packages="build/$preset/packages"
baker="build/$preset/bin/aerivale-bake"
if [ "$preset" = sanitize ] && [ -f build/release/build.ninja ]; then
  cmake --build --preset release --target aerivale-bake
  baker=build/release/bin/aerivale-bake
  [ -L "$packages" ] || rm -rf "$packages"
  ln -sfn ../release/packages "$packages"
  packages=build/release/packages
elif [ -L "$packages" ]; then
  rm "$packages"
fi
if [ -x "$baker" ]; then
  "$baker" --content content --out "$packages" --progress
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/setup/lsan.supp
ctest --preset "$preset"
