#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# With --sanitize the build and the tests run under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh
preset=release
[ "${1:-}" = "--sanitize" ] && preset=sanitize
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
