#!/usr/bin/env bash
# Runs every fuzz target built in the given folder for a few seconds on its seed corpus.
set -euo pipefail
dir=${1:-build/fuzz}
secs=${FUZZ_SECONDS:-5}
root="$(cd "$(dirname "$0")/.." && pwd)"
shopt -s nullglob
for bin in "$dir"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  corpus="$root/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  echo "== $name (${secs}s)"
  "$bin" -max_total_time="$secs" -print_final_stats=0 "$work" >"$work.log" 2>&1 || { tail -n 60 "$work.log"; exit 1; }
  rm -rf "$work" "$work.log"
done
