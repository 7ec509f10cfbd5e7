#!/usr/bin/env bash
# Installs what the build needs, checks the layout, builds the tree for fuzzing and fuzzes
# the parsers of outside input for a bounded time, builds the optimised tree with GCC (each
# header also compiled alone) and runs each benchmark once for a moment and every test, then
# builds with ASan and UBSan and runs every test. Both test builds also run each test program
# whole, as one process. The build treats warnings as errors. Each phase prints its time.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)
started=$SECONDS

# phase <name> <command...>: runs the command and prints how long it took.
phase() {
    local name=$1 start=$SECONDS
    shift
    echo "=== $name"
    "$@"
    echo "=== $name: $((SECONDS - start)) s (all so far: $((SECONDS - started)) s)"
}

phase "packages" scripts/install-deps

# One layout for the whole tree.
layout() { git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format-14 --dry-run -Werror; }
phase "layout" layout

# The whole tree with clang and the fuzzers' instrumentation; the parsers of outside input
# fuzzed for a bounded time each (vyn_add_fuzzer), several at once.
phase "fuzz: configure" cmake --preset fuzz
phase "fuzz: build" cmake --build --preset fuzz --parallel "$jobs"
phase "fuzz: runs" ctest --preset fuzz --parallel "$jobs" --no-tests=ignore

# The optimised build with GCC: faults that show only under this optimiser fail here. The
# benchmarks run once for a moment so that a broken one fails; they are measured by hand.
phase "release: configure" cmake --preset release
phase "release: build" cmake --build --preset release --parallel "$jobs"
phase "release: benchmarks" ctest --preset bench --no-tests=error
phase "release: tests" ctest --preset release --parallel "$jobs" --no-tests=error
phase "release: whole programs" ctest --preset release-programs --parallel "$jobs" --no-tests=error

phase "asan: configure" cmake --preset asan
phase "asan: build" cmake --build --preset asan --parallel "$jobs"
phase "asan: tests" ctest --preset asan --parallel "$jobs" --no-tests=error
phase "asan: whole programs" ctest --preset asan-programs --parallel "$jobs" --no-tests=error

echo "=== all: $((SECONDS - started)) s"
