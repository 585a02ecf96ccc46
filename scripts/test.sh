#!/usr/bin/env bash
# Sets up the machine, builds every configuration the project checks, and runs
# every test: the dev build, the sanitizer build and a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

JOBS=$(nproc)
WERROR=OFF
if [ "${CI:-}" = "true" ]; then WERROR=ON; fi

# Besides one process a test, each test binary also runs whole, in shuffled
# order, once for each of these seeds (tests labelled "shuffled").
SHUFFLE_SEEDS="7;1234;90125"

# CI's disk is shared and can run low: say what is free, and there drop a
# configuration's object files once its tests have passed (binaries stay).
df -h . | tail -n 1 | awk '{print "disk free: " $4}'
drop_objects() { if [ "${CI:-}" = "true" ]; then find "build/$1" -name '*.o' -delete; fi; }

run_preset() {
  local preset=$1
  cmake --preset "$preset" -DGAME_WERROR=$WERROR "-DGAME_SHUFFLE_SEEDS=$SHUFFLE_SEEDS" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
  ctest --preset "$preset" -j "$JOBS" --output-on-failure
  drop_objects "$preset"
}

run_preset dev
run_preset asan

# Fuzzers: a few seconds each on the seed corpus.
# clang builds only the fuzzers; its warnings are not gating.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS"
./scripts/fuzz-short.sh build/fuzz
drop_objects fuzz
