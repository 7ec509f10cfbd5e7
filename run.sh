#!/usr/bin/env bash
# Installs what the build needs, builds, and starts the application.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps
cmake --preset default
cmake --build --preset default --parallel "$(nproc)"
if [ -x build/default/app/vyn ]; then
  exec build/default/app/vyn "$@"
fi
echo "run.sh: built; the launcher is not part of the build yet" >&2
