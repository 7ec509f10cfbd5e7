#!/usr/bin/env bash
# Installs what the build needs, builds with ASan and UBSan, runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps
jobs=$(nproc)
cmake --preset asan
cmake --build --preset asan --parallel "$jobs"
ctest --preset asan --parallel "$jobs"
