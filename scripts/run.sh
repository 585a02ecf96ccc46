#!/usr/bin/env bash
# Sets up the machine, builds the dev configuration and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
exec ./build/dev/engine_demo "$@"
