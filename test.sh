#!/usr/bin/env bash
# Installs what the build needs, builds with ASan and UBSan, runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps
jobs=$(nproc)

# The parsers of outside input, fuzzed for a bounded time each.
cmake --preset fuzz
cmake --build --preset fuzz --parallel "$jobs"
ctest --preset fuzz --parallel "$jobs" --no-tests=ignore

cmake --preset asan
cmake --build --preset asan --parallel "$jobs"
ctest --preset asan --parallel "$jobs"
