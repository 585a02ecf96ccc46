#!/usr/bin/env bash
# Runs every fuzz target built in the given folder for a few seconds on its seed corpus,
# FUZZ_JOBS of them at a time (default: one a core).
set -euo pipefail
dir=${1:-build/fuzz}
export FUZZ_SECONDS=${FUZZ_SECONDS:-5}
export FUZZ_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
jobs=${FUZZ_JOBS:-$(nproc)}

fuzz_one() {
  local bin=$1 name corpus work
  name=$(basename "$bin")
  corpus="$FUZZ_ROOT/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  if ! "$bin" -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 "$work" >"$work.log" 2>&1; then
    echo "== $name FAILED"
    tail -n 60 "$work.log"
    return 1
  fi
  echo "== $name (${FUZZ_SECONDS}s)"
  rm -rf "$work" "$work.log"
}
export -f fuzz_one

shopt -s nullglob
bins=()
for bin in "$dir"/fuzz/fuzz_*; do
  [ -x "$bin" ] && bins+=("$bin")
done
[ ${#bins[@]} -gt 0 ] || exit 0
# xargs exits non-zero when any target failed; each failure has printed its log.
printf '%s\n' "${bins[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1"' _ {}
