#!/usr/bin/env bash
# Runs every benchmark binary of a build.
# usage: scripts/run-bench.sh BUILD_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
dir="$1/bench"
found=0
failed=0
for bin in "$dir"/*; do
  [ -f "$bin" ] && [ -x "$bin" ] || continue
  found=1
  echo "== $(basename "$bin")"
  "$bin" || failed=1
done
if [ "$found" -eq 0 ]; then
  echo "run-bench: no benchmarks in $dir (is Google Benchmark installed, and the build without sanitizers?)" >&2
  exit 1
fi
exit "$failed"
