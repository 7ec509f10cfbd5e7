#!/usr/bin/env bash
# Installs what the build needs, fuzzes the parsers of outside input for a bounded time,
# builds the benchmarks, builds with ASan and UBSan and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps
jobs=$(nproc)

# One layout for the whole tree.
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format-14 --dry-run -Werror

# The parsers of outside input, fuzzed for a bounded time each.
cmake --preset fuzz
cmake --build --preset fuzz --parallel "$jobs"
ctest --preset fuzz --parallel "$jobs" --no-tests=ignore

# The benchmarks build with the release preset; they are run by hand.
cmake --preset release
cmake --build --preset release --parallel "$jobs"

cmake --preset asan
cmake --build --preset asan --parallel "$jobs"
ctest --preset asan --parallel "$jobs"
