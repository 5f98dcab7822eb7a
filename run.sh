#!/usr/bin/env bash
# Installs what is missing, builds, bakes the content and starts Aerivale. Options go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup/install-packages.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ -x build/release/bin/aerivale-bake ]; then
  build/release/bin/aerivale-bake --content content --out build/release/packages --progress
fi
exec build/release/bin/aerivale "$@"
