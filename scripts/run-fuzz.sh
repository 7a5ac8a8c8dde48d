#!/usr/bin/env bash
# Runs every fuzz target of BUILD_DIR (configured with -DKORVANE_FUZZ=ON) for
# SECONDS each, or only the targets named after it. New inputs go to
# BUILD_DIR/fuzz-corpus/<name>/ (the seeds in fuzz/corpus/ stay untouched),
# crashes to BUILD_DIR/fuzz-crashes/<name>/. Exits non-zero on the first
# target that finds a crash, a leak or undefined behaviour.
set -euo pipefail
BUILD_DIR=${1:?usage: run-fuzz.sh BUILD_DIR SECONDS [NAME...]}
SECONDS_EACH=${2:?usage: run-fuzz.sh BUILD_DIR SECONDS [NAME...]}
shift 2
LIST="$BUILD_DIR/fuzz/targets.txt"
[ -f "$LIST" ] || { echo "run-fuzz: no $LIST (configure with -DKORVANE_FUZZ=ON)" >&2; exit 2; }

ran=0
while read -r name exe seeds; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  work="$BUILD_DIR/fuzz-corpus/$name"
  crashes="$BUILD_DIR/fuzz-crashes/$name"
  log="$BUILD_DIR/fuzz-logs/$name.log"
  mkdir -p "$work" "$crashes" "$(dirname "$log")"
  echo "fuzz: $name for ${SECONDS_EACH}s"
  if ! "$exe" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "$seeds" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "fuzz: $name FAILED; input kept in $crashes, log in $log" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/fuzz: $name /" || true
  ran=$((ran + 1))
done <"$LIST"

if [ "$ran" -eq 0 ]; then
  echo "run-fuzz: no fuzz target ran" >&2
  exit 1
fi
echo "fuzz: $ran targets ran without a finding"
