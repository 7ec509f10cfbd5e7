#!/usr/bin/env bash
# Installs what the build needs, checks the layout, builds the tree for fuzzing and fuzzes
# the parsers of outside input for a bounded time, builds the benchmarks and runs each
# once for a moment, builds with ASan and UBSan and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps
jobs=$(nproc)

# One layout for the whole tree.
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format-14 --dry-run -Werror

# The whole tree with clang and the fuzzers' instrumentation; the parsers of outside input
# fuzzed for a bounded time each.
cmake --preset fuzz
cmake --build --preset fuzz --parallel "$jobs"
ctest --preset fuzz --parallel "$jobs" --no-tests=ignore

# The benchmarks, each run once for a moment so that a broken one fails; measured by hand.
cmake --preset release
cmake --build --preset release --parallel "$jobs"
ctest --preset bench --no-tests=error

cmake --preset asan
cmake --build --preset asan --parallel "$jobs"
ctest --preset asan --parallel "$jobs"
