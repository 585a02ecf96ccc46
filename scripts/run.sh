#!/usr/bin/env bash
# Sets up the machine, builds the dev configuration and starts the game the
# way the phone does: the Java shell loads libgame.so and starts its
# renderer. Until the login screens exist the run is headless: a short
# script lets start-up finish, saves a screenshot and prints the scene tree.
# Extra arguments go to the shell (for example --size 720x1280).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"

out="${RUN_OUT:-build/dev/run}"
mkdir -p "$out/writable"
out="$(cd "$out" && pwd)"
cat >"$out/start.script" <<SCRIPT
# Start-up, a second of frames, then what is on screen.
wait 1
screenshot $out/start.png
dump $out/scene.txt
quit
SCRIPT
./build/dev/shell/run-shell.sh --headless --script "$out/start.script" --writable "$out/writable" "$@"
echo "--- scene tree (screenshot: $out/start.png) ---"
cat "$out/scene.txt"
