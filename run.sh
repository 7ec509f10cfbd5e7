#!/usr/bin/env bash
# Installs what the build needs, builds, and starts the application.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps
cmake --preset default
cmake --build --preset default --parallel "$(nproc)"
exec build/default/app/vyn "$@"
