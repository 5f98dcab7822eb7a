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
if [ -x "build/$preset/bin/aerivale-bake" ]; then
  "build/$preset/bin/aerivale-bake" --content content --out "build/$preset/packages" --progress
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/setup/lsan.supp
ctest --preset "$preset"
