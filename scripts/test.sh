#!/usr/bin/env bash
# Sets up the machine, builds every configuration the project checks, and runs
# every test: the dev build, the sanitizer build and a short fuzz run.
#
# The phases overlap so that every core stays busy: a configuration's tests
# run while the next configuration builds (at a lower priority, so the tests
# keep their pace), and the fuzz targets run side by side. Compilers go
# through ccache where it is installed; its folder is ccache's own (under the
# home folder, or CCACHE_DIR), outside the clone. Each phase's time is printed
# at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=$(nproc)
WERROR=OFF
if [ "${CI:-}" = "true" ]; then WERROR=ON; fi

# Besides one process a test, each test binary also runs whole, in shuffled
# order, once for each of these seeds (tests labelled "shuffled").
SHUFFLE_SEEDS="7;1234;90125"

LOGS=build/test-logs
mkdir -p "$LOGS"
TIMES="$LOGS/phases"
: >"$TIMES"
START=$(date +%s)

# timed NAME COMMAND...: runs the command and notes when it started and ended.
timed() {
  local name=$1 began rc=0
  shift
  began=$(date +%s)
  "$@" || rc=$?
  echo "$name $((began - START)) $(($(date +%s) - began)) $rc" >>"$TIMES"
  return $rc
}

print_phases() {
  echo
  echo "phase              starts at  took"
  while read -r name at took rc; do
    printf '%-18s %8ss %5ss%s\n' "${name//_/ }" "$at" "$took" "$([ "$rc" = 0 ] || echo "  (failed: $rc)")"
  done <"$TIMES"
  printf '%-18s %8s  %5ss\n' "total" "" "$(($(date +%s) - START))"
  if [ -n "${CCACHE_BEFORE:-}" ]; then
    echo "ccache: $(ccache_hits "$CCACHE_BEFORE" "$(ccache --print-stats)")"
  fi
  df -h . | tail -n 1 | awk '{print "disk free: " $4}'
}
# On a failure, the tests still running in the background end first.
trap 'wait; print_phases' EXIT

timed install ./scripts/install-deps.sh

LAUNCHER=()
if command -v ccache >/dev/null; then
  # The precompiled headers are made just before the sources that use them;
  # these let ccache keep both.
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
  LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  CCACHE_BEFORE=$(ccache --print-stats)
fi
# Hits and misses between two "ccache --print-stats".
ccache_hits() {
  awk -F'\t' 'NR == FNR { was[$1] = $2; next }
    { now[$1] = $2 - was[$1] }
    END { printf "%d hits, %d misses\n", now["direct_cache_hit"] + now["preprocessed_cache_hit"], now["cache_miss"] }' \
    <(echo "$1") <(echo "$2")
}

# CI's disk is shared and can run low: say what is free, and there drop a
# configuration's object files and precompiled headers once its tests have
# passed (binaries stay).
df -h . | tail -n 1 | awk '{print "disk free: " $4}'
drop_objects() {
  if [ "${CI:-}" = "true" ]; then find "build/$1" \( -name '*.o' -o -name '*.gch' -o -name '*.pch' \) -delete; fi
}

configure() {
  # clang builds only the fuzzers; its warnings are not gating.
  local werror=$WERROR
  [ "$1" != fuzz ] || werror=OFF
  cmake --preset "$1" -DGAME_WERROR=$werror "-DGAME_SHUFFLE_SEEDS=$SHUFFLE_SEEDS" "${LAUNCHER[@]}" >"$LOGS/configure-$1.log" 2>&1 ||
    { cat "$LOGS/configure-$1.log"; return 1; }
}
configure_all() {
  local pids=() rc=0
  for preset in dev asan fuzz; do
    configure "$preset" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || rc=1; done
  return $rc
}
build() { nice -n "${2:-0}" cmake --build --preset "$1" -j "$JOBS"; }
# The tests write to a log of their own while the next build runs; the log is
# shown once they end.
run_tests() { ctest --preset "$1" -j "$JOBS" --output-on-failure >"$LOGS/tests-$1.log" 2>&1; }
# A configuration whose tests failed keeps its objects; the run goes on to
# the other configurations and fails at the end.
FAILED=()
wait_tests() {
  local rc=0
  wait "$2" || rc=$?
  echo "==== $1 tests"
  cat "$LOGS/tests-$1.log"
  if [ $rc -eq 0 ]; then drop_objects "$1"; else FAILED+=("$1 tests"); fi
}

timed configure configure_all
timed dev_build build dev

timed dev_tests run_tests dev &
DEV_TESTS=$!
timed asan_build build asan 10
wait_tests dev $DEV_TESTS

timed asan_tests run_tests asan &
ASAN_TESTS=$!
# Fuzzers: a few seconds each on the seed corpus.
timed fuzz_build build fuzz 10
if timed fuzz_runs ./scripts/fuzz-short.sh build/fuzz; then drop_objects fuzz; else FAILED+=("fuzz runs"); fi
wait_tests asan $ASAN_TESTS

if [ ${#FAILED[@]} -gt 0 ]; then
  echo "FAILED: ${FAILED[*]}"
  exit 1
fi
